#!/bin/bash
# Measures what a step of resizing the table window costs on a real X server: the program runs under Xvfb
# with a Forty Thieves table, the window is made larger in N steps of 8 pixels each way, 25 ms apart (as a
# window edge dragged by a player), and the CPU time of the window's thread and of all the program's
# threads together (the card pictures' workers too) is divided by N. The time the pictures of the final
# size take once the window stays put is counted too, as the last second. At SCALE 2 the screen is
# 3840 x 2160 and the table opens at device pixel ratio 2.
#
#   bench/xvfb/resize.sh [BUILD_DIR] [N] [SCALE]   (defaults: build, 40 steps, QT_SCALE_FACTOR 1)
#
# Needs Xvfb, xdotool and xdpyinfo (Debian packages xvfb, xdotool and x11-utils).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
steps=${2:-40}
scale=${3:-1}
source "$here/common.sh"
bench_start "$scale"
trap 'kill $apid $xpid 2>/dev/null; rm -rf "$dir"' EXIT
bench_run
sleep 4

# "tid nanoseconds" of each thread so far; the table's background search is left out (it runs whatever
# the window does).
snapshot() {
  local t
  for t in /proc/$apid/task/*; do
    [[ $(cat "$t/comm" 2>/dev/null) == kestrel && ${t##*/} != "$apid" ]] && continue
    echo "${t##*/} $(cut -d' ' -f1 "$t/schedstat" 2>/dev/null || echo 0)"
  done
}
# Nanoseconds spent between two snapshots: by the threads of both, and all of a thread that began since.
spent() { awk 'NR == FNR { t[$1] = $2; next } { d += $2 - ($1 in t ? t[$1] : 0) } END { printf "%d\n", d }' <(echo "$1") <(echo "$2"); }
window() { cut -d' ' -f1 "/proc/$apid/task/$apid/schedstat"; }

wid=$(bench_window)
eval "$(xdotool getwindowgeometry --shell "$wid")"
w=$WIDTH h=$HEIGHT
s0=$(snapshot); w0=$(window)
for ((i = 1; i <= steps; i++)); do
  xdotool windowsize "$wid" $(( w + 8 * i * scale )) $(( h + 8 * i * scale ))
  sleep 0.025
done
s1=$(snapshot); w1=$(window)
sleep 1
s2=$(snapshot); w2=$(window)
awk -v n="$steps" -v sc="$scale" -v w="$(( w1 - w0 ))" -v a="$(spent "$s0" "$s1")" -v ww="$(( w2 - w1 ))" -v aa="$(spent "$s1" "$s2")" 'BEGIN {
  printf "scale %s, %d steps: window thread %.2f ms a step, all threads %.2f ms; once it stays put: %.1f ms, all threads %.1f ms\n", sc, n, w / 1e6 / n, a / 1e6 / n, ww / 1e6, aa / 1e6
}'
