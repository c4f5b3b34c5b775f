#!/usr/bin/env bash
# The real program starts, shows one top-level window and ends cleanly on SIGTERM.
set -euo pipefail
source "$(dirname "$0")/xsession.sh"
start_x_session
trap stop_x_session EXIT
work=$(mktemp -d)
cd "$work"

"$QUORVEL" &
clock=$!
window=$(wait_for_window Tindara) || { echo "no window titled Tindara"; exit 1; }

windows=$(xdotool search --onlyvisible --pid "$clock" | wc -l)
[ "$windows" -eq 1 ] || { echo "expected one visible window, found $windows"; exit 1; }

kill -TERM "$clock"
status=0
wait "$clock" || status=$?
[ "$status" -eq 0 ] || { echo "exit status $status after SIGTERM"; exit 1; }
[ -f td.ini ] || { echo "no settings file written at exit"; exit 1; }
echo "ok: window $window, exit 0, settings written"
