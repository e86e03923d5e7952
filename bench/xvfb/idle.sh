#!/bin/bash
# Measures what an idle table costs on a real X server: the program runs under Xvfb with a fresh Forty
# Thieves table, is left alone, and for SECONDS the times its threads woke (context switches) and the CPU
# they used are counted; then the same with the window minimised. Nothing moves on an idle table but the
# status bar's clock, so a shown table should wake about once a second and a minimised one not at all.
# The count starts once the table's background search of the deal has ended.
#
#   bench/xvfb/idle.sh [BUILD_DIR] [SECONDS]   (defaults: build, 10)
#
# Needs Xvfb, xdotool and xdpyinfo (Debian packages xvfb, xdotool and x11-utils), and a window manager to
# minimise the window (openbox).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
seconds=${2:-10}
command -v openbox >/dev/null || { echo "missing openbox: apt-get install openbox" >&2; exit 2; }
source "$here/common.sh"
bench_start 1
trap 'kill $apid $wpid $xpid 2>/dev/null; rm -rf "$dir"' EXIT
openbox >/dev/null 2>&1 & wpid=$!
sleep 0.5
bench_run
sleep 3

# "tid switches nanoseconds" of each of the program's threads so far: context switches and CPU time.
snapshot() {
  local t tid
  for t in /proc/$apid/task/*; do
    tid=${t##*/}
    echo "$tid $(awk '/ctxt_switches/ { s += $2 } END { print s }' "$t/status" 2>/dev/null || echo 0) $(cut -d' ' -f1 "$t/schedstat" 2>/dev/null || echo 0) $(tr -c '[:alnum:]\n' _ <"$t/comm" 2>/dev/null)"
  done
}
# The CPU time of all threads so far (threads that end meanwhile make it drop: the loop below waits on).
ticks() { snapshot | awk '{ s += $3 } END { printf "%d\n", s }'; }
measure() {  # prints what the threads alive at both ends spent meanwhile, a second
  local before after
  before=$(snapshot)
  sleep "$seconds"
  after=$(snapshot)
  awk -v n="$seconds" 'NR == FNR { s[$1] = $2; t[$1] = $3; next }
    ($1 in s) { ds += $2 - s[$1]; dt += $3 - t[$1]; if ($2 > s[$1]) by = by sprintf(" %s %.1f", $4, ($2 - s[$1]) / n) }
    END { printf "%.2f wakeups a second, %.3f ms of CPU a second (by thread:%s)", ds / n, dt / 1e6 / n, by }' \
    <(echo "$before") <(echo "$after")
}
# The table's background search of the new deal may take up to its allowance (20 s): the table is idle
# once it has ended.
quiet=0
for _ in $(seq 60); do
  t0=$(ticks); sleep 1; t1=$(ticks)
  if (( t1 - t0 >= 0 && t1 - t0 < 20000000 )); then ((++quiet)); else quiet=0; fi
  ((quiet < 5)) || break
done
wid=$(bench_window)
echo "shown:     $(measure)"
xdotool windowminimize "$wid"
sleep 1
echo "minimised: $(measure)"
