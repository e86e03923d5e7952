# Shared by the measurements on a real X server (sourced, not run): a settings file in a fresh folder with
# one player, who saves and counts nothing (so no question waits), the table window at its classic size
# (the classic table area below the menu bar, the toolbar and the status bar: a size kept from an earlier
# game, as a player's window would be, so that the figures of one build compare with another's; OPENED=1
# lets the program choose the size a first table opens at instead), and Xvfb on a free display.
#
#   bench_start SCALE [SETTINGS...]   sets dir, xpid and DISPLAY; SETTINGS are more lines of [Global]
#   bench_run ARGS...                 starts the program on the table of Forty Thieves; sets apid

for tool in Xvfb xdotool xdpyinfo; do
  command -v $tool >/dev/null || { echo "missing $tool: apt-get install xvfb xdotool x11-utils" >&2; exit 2; }
done

bench_start() {
  local scale=$1 line
  shift
  dir=$(mktemp -d)
  printf '[Global]\nPlayers=1\nPlayer1=Bench\nCurrent=1\nBenchSaving=0\nBenchStats=0\n' >"$dir/Kestri.ini"
  # 840 x 691 pixels (in twips): 640 for the menu bar and the table, 51 for the toolbar and the status bar.
  [[ ${OPENED:-0} == 1 ]] || printf 'Width=12600\nHeight=10365\n' >>"$dir/Kestri.ini"
  for line in "$@"; do printf '%s\n' "$line" >>"$dir/Kestri.ini"; done
  # The server picks a free display and names it once it listens, so that measurements may run side by side.
  local named
  named=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$(( 1920 * scale ))x$(( 1080 * scale ))x24" -nolisten tcp 3>"$named" >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 100); do [[ -s $named ]] && break; sleep 0.05; done
  export DISPLAY=":$(tr -d '\n' <"$named")"
  rm -f "$named"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  unset QT_QPA_PLATFORM
}

bench_run() {
  QT_SCALE_FACTOR=${scale:-1} "$build/kestrel" --dir "$dir" --game 1 "$@" >/dev/null 2>&1 & apid=$!
}

# The table window's id: the program's top-level window of that name (the status bar's clock is a window
# of its own inside it).
bench_window() {
  local wid
  for _ in $(seq 50); do
    wid=$(xdotool search --onlyvisible --pid "$apid" --name "Forty Thieves" 2>/dev/null | head -n 1)
    [[ -n $wid ]] && { echo "$wid"; return; }
    sleep 0.1
  done
  echo "no table window" >&2
  return 1
}
