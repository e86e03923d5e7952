#!/bin/bash
# Measures what one frame of dragging a card costs on a real X server: the program runs under Xvfb, a card
# of the waste is picked up and moved in N small steps (one pointer motion each, 10 ms apart, so that none
# is folded into the next), and the CPU time the program and the X server spent meanwhile is divided by N.
# The same N pointer events with nothing held are measured first: what the event delivery costs alone.
# At SCALE 2 the screen is 3840 x 2160, so the classic table opens unscaled at device pixel ratio 2.
#
#   bench/xvfb/dragframe.sh [BUILD_DIR] [N] [SCALE]   (defaults: build, 1000 steps, QT_SCALE_FACTOR 1)
#
# Needs Xvfb and xdotool (Debian packages xvfb and xdotool); KESTREL_SHOT=FILE.png saves the screen while
# the card is held (ImageMagick's import).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
steps=${2:-1000}
scale=${3:-1}
source "$here/common.sh"
# Without the toolbar: the table area starts right below the menu bar.
bench_start "$scale" Toolbar=0
trap 'kill $apid $xpid 2>/dev/null; rm -rf "$dir"' EXIT
bench_run
sleep 3

# Nanoseconds a process (all its threads) has run so far.
ticks() { local sum=0 t; for t in /proc/$1/task/*/schedstat; do sum=$(( sum + $(cut -d' ' -f1 "$t") )); done; echo $sum; }
hz=1000000000

# The table window and where its waste card lies: the table area starts below the menu bar, the waste
# card's middle is at (x(10, 2) + 35, 3 + 48) table units (Forty Thieves' classic layout scaled by the factor).
wid=$(bench_window)
eval "$(xdotool getwindowgeometry --shell "$wid")"
menu=$(( 19 * scale ))
px=$(( X + (152 + 35) * scale )); py=$(( Y + menu + (3 + 48) * scale ))

motions() {  # the xdotool words for N motions of 2 pixels, 10 ms apart
  local i words=""
  for ((i = 1; i <= steps; i++)); do words+=" mousemove $(( px + 2 * (i % 150) )) $(( py + i % 100 )) sleep 0.01"; done
  echo "$words"
}
still() {  # the same motions over the bare table below the piles, with nothing held
  local i words=""
  for ((i = 1; i <= steps; i++)); do words+=" mousemove $(( px + 2 * (i % 150) )) $(( py + 400 * scale + i % 100 )) sleep 0.01"; done
  echo "$words"
}
sleep 0.5
a0=$(ticks $apid); x0=$(ticks $xpid)
xdotool $(still)
a1=$(ticks $apid); x1=$(ticks $xpid)
xdotool mousemove "$px" "$py"
sleep 0.2
xdotool mousedown 1
xdotool $(motions)
a2=$(ticks $apid); x2=$(ticks $xpid)
if [[ -n ${KESTREL_SHOT:-} ]]; then xdotool mousemove $(( px + 250 )) $(( py + 180 )); sleep 0.3; import -window root "$KESTREL_SHOT"; fi
xdotool mouseup 1
awk -v s="$steps" -v hz="$hz" -v a0="$a0" -v a1="$a1" -v a2="$a2" -v x0="$x0" -v x1="$x1" -v x2="$x2" -v sc="$scale" 'BEGIN {
  idleA = (a1 - a0) / hz * 1000 / s; idleX = (x1 - x0) / hz * 1000 / s
  dragA = (a2 - a1) / hz * 1000 / s; dragX = (x2 - x1) / hz * 1000 / s
  printf "scale %s, %d frames: program %.3f ms a drag frame (%.3f a pointer event with nothing held), X server %.3f ms (%.3f)\n", sc, s, dragA, idleA, dragX, idleX
}'
