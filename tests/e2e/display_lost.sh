#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# The X server ends under a clock that was dragged (as at logout on many desktops, by SIGTERM
# or SIGKILL): the clock says so in one line of its own, ends with status 1, and td.ini holds
# the new place with the options, the hour counter and the caption.
set -euo pipefail
here=$(dirname "$0")
source "$here/window_tools.sh"
work=$(mktemp -d)
trap 'kill "${clock:-}" 2>/dev/null || true; stop_x_session; rm -rf "$work"' EXIT
cd "$work"
export XDG_RUNTIME_DIR=$work
# Qt ends the process from inside the event loop, where every object is still in use;
# LeakSanitizer cannot tell that from a leak.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

for signal in TERM KILL; do
  start_x_session
  printf '100 100 0 7 0\r\nHello\r\n' >td.ini
  launch_clock "SIG$signal" 2>stderr.txt
  wait_until ticked "$window" || fail "the clock never ticked"
  # Pressed where no label passes, released 100 right and 105 down.
  xdotool mousemove 200 195 mousedown 1 mousemove 300 300 mouseup 1
  wait_until position_is "$window" 200,205 || fail "dragged to $(window_position "$window")"

  kill -"$signal" "$XVFB_PID"
  status=0
  wait "$clock" || status=$?
  stop_x_session
  [ "$status" -eq 1 ] || fail "SIG$signal of the X server: exit status $status, not 1"
  file_is "SIG$signal of the X server" $'205 200 0 8 0\r\nHello\r\n'
  [ "$(wc -l <stderr.txt)" -eq 1 ] && grep -qx 'quorvel: the connection to the X display broke' stderr.txt ||
    fail "SIG$signal of the X server: stderr was: $(cat stderr.txt)"
done
echo "ok: the settings survived the end of the X server (SIGTERM and SIGKILL)"
