#!/bin/bash
# Measures what New Game costs the table window's thread on a real X server: the program runs under Xvfb
# with a Forty Thieves table, Ctrl+N is pressed N times (each deal given time to glide onto the table), and
# the CPU time of the window's thread, and of the painter's helper threads, is divided by N. The table's
# background search of each deal runs on a thread of its own and is not counted. At SCALE 2 the screen is
# 3840 x 2160 and the table opens at device pixel ratio 2. ANIMATE=0 measures with Animate Cards off;
# OPENED=1 at the size a first table opens at instead of the classic one (bench/xvfb/common.sh).
#
#   bench/xvfb/newgame.sh [BUILD_DIR] [N] [SCALE]   (defaults: build, 20 deals, QT_SCALE_FACTOR 1)
#
# Needs Xvfb, xdotool and xdpyinfo (Debian packages xvfb, xdotool and x11-utils).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
deals=${2:-20}
scale=${3:-1}
source "$here/common.sh"
bench_start "$scale" $([[ ${ANIMATE:-1} == 0 ]] && echo AnimateCards=0)
trap 'kill $apid $xpid 2>/dev/null; rm -rf "$dir"' EXIT
bench_run
sleep 3

# Nanoseconds of CPU so far: of the window's thread, and of the threads the painter and the card pictures
# use (Qt's thread pool and the card-art workers, which Qt names Thread (pooled)).
window() { cut -d' ' -f1 "/proc/$apid/task/$apid/schedstat"; }
# "tid nanoseconds" of each pooled thread so far.
helpers() {
  local t
  for t in /proc/$apid/task/*; do
    [[ $(cat "$t/comm" 2>/dev/null) == "Thread (pooled)" ]] && echo "${t##*/} $(cut -d' ' -f1 "$t/schedstat" 2>/dev/null || echo 0)"
  done
  true
}
# What the pooled threads spent between two snapshots: those alive at both ends their difference, a thread
# that began meanwhile all of its time (one that ended meanwhile is lost, with what it spent).
spent() { awk 'NR == FNR { t[$1] = $2; next } { d += $2 - ($1 in t ? t[$1] : 0) } END { printf "%d\n", d }' <(echo "$1") <(echo "$2"); }
wid=$(bench_window)
xdotool windowfocus --sync "$wid" 2>/dev/null || true
w0=$(window); h0=$(helpers)
for ((i = 0; i < deals; i++)); do
  xdotool key --window "$wid" ctrl+n
  sleep 1.5
done
w1=$(window); h1=$(helpers)
awk -v n="$deals" -v w="$(( w1 - w0 ))" -v h="$(spent "$h0" "$h1")" -v sc="$scale" 'BEGIN {
  printf "scale %s, %d deals: window thread %.2f ms a New Game, pooled helper threads %.2f ms\n", sc, n, w / 1e6 / n, h / 1e6 / n
}'
