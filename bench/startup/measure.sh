#!/bin/bash
# Times the program's start-up against a bare Qt window with a menu bar: both run N times, one after the
# other in turn, on Qt's offscreen platform, each quitting as soon as its window has been shown. Prints the
# median wall time of each and their ratio, and the median peak memory (resident set) of each and their
# difference.
#
#   bench/startup/measure.sh [BUILD_DIR] [N]      (defaults: the build folder of ./play and ./run-tests, 30)
#
# The program starts in a folder whose settings file already holds a player, so no input box waits for a
# name. Needs /usr/bin/time (Debian package "time").
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${1:-$repo/build}
runs=${2:-30}
kestrel=$build/kestrel
bare=$build/bare_window
for exe in "$kestrel" "$bare"; do
  [[ -x $exe ]] || { echo "missing $exe: build the targets kestrel and bare_window first" >&2; exit 2; }
done
if [[ ! -x /usr/bin/time ]]; then
  if [[ $(id -u) == 0 ]]; then apt-get install -y time >/dev/null 2>&1 || { apt-get update >/dev/null && apt-get install -y time >/dev/null; }
  else echo "missing /usr/bin/time: sudo apt-get install time" >&2; exit 2; fi
fi

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/files"
printf '[Global]\nPlayers=1\nPlayer1=Bench\nCurrent=1\n' >"$dir/files/Kestri.ini"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$dir}

# One run: prints "milliseconds kilobytes".
run_once() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f %M -o "$dir/mem" "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000 )) $(cat "$dir/mem")"
}

# A warm-up run of each, so both find the libraries in the page cache.
run_once "$bare" >/dev/null
run_once "$kestrel" --dir "$dir/files" --quit-when-shown >/dev/null
: >"$dir/bare.txt"
: >"$dir/kestrel.txt"
for ((i = 0; i < runs; i++)); do
  run_once "$bare" >>"$dir/bare.txt"
  run_once "$kestrel" --dir "$dir/files" --quit-when-shown >>"$dir/kestrel.txt"
done

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
bare_us=$(cut -d' ' -f1 "$dir/bare.txt" | median)
kest_us=$(cut -d' ' -f1 "$dir/kestrel.txt" | median)
bare_kb=$(cut -d' ' -f2 "$dir/bare.txt" | median)
kest_kb=$(cut -d' ' -f2 "$dir/kestrel.txt" | median)

awk -v n="$runs" -v bu="$bare_us" -v ku="$kest_us" -v bk="$bare_kb" -v kk="$kest_kb" 'BEGIN {
  printf "runs                  %d each, offscreen\n", n
  printf "median wall time      bare window %.1f ms   kestrel %.1f ms   ratio %.2f (target 1.25 at most)\n", bu / 1000, ku / 1000, ku / bu
  printf "median peak memory    bare window %.1f MB   kestrel %.1f MB   difference %.1f MB (target 10 MB at most)\n", bk / 1024, kk / 1024, (kk - bk) / 1024
}'
