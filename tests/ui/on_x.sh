#!/bin/bash
# Runs a test program on a virtual X display of its own (Qt's X platform, not the offscreen one); skipped
# where Xvfb is missing or does not start.
#
#   on_x.sh PROGRAM [ARGS...]
set -uo pipefail
command -v Xvfb >/dev/null || { echo "SKIP: no Xvfb"; exit 77; }
named=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$named" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$named"' EXIT
for _ in $(seq 100); do [[ -s $named ]] && break; sleep 0.05; done
[[ -s $named ]] || { echo "SKIP: Xvfb did not start"; exit 77; }
export DISPLAY=":$(head -n 1 "$named")" QT_QPA_PLATFORM=xcb
"$@"
