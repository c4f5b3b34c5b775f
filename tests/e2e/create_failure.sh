#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Memory runs out while the create handler reads td.ini (a preloaded library fails the first
# allocation after td.ini is opened). The error box shows, no tick runs on the half-made
# window, and once the box is closed the program ends with status 1, no crash, td.ini as it was.
set -euo pipefail
here=$(dirname "$0")
source "$here/window_tools.sh"
# grep reads all of ldd's list: with -q it could stop early and fail the pipe (pipefail).
if ldd "$QUORVEL" | grep libasan >/dev/null; then
  echo "skipped: AddressSanitizer keeps allocation to itself"
  exit 77
fi
begin_session
export XDG_RUNTIME_DIR=$work

printf '250 330 0 7 0\r\nHello\r\n' >td.ini
LD_PRELOAD=$QUORVEL_FAIL_ALLOCATION TZ=$(steady_time_zone) "$QUORVEL" 2>stderr.txt &
clock=$!
box_shown() { box=$(xdotool search --onlyvisible --name '^Quorvel$' | head -n1) && [ -n "$box" ]; }
wait_until box_shown || fail "no error box ($(cat stderr.txt))"
box_shown
# The window manager takes windows on in the order the program maps them, so a half-made
# window mapped before the box would be on its list, and shown, by the time the box is.
for id in $(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*'); do
  [ "$(xdotool getwindowname "$id" 2>/dev/null)" != Tindara ] || fail "the window manager holds the half-made window"
done
! xdotool search --onlyvisible --name '^Tindara$' >/dev/null 2>&1 || fail "the half-made window is shown"
xdotool windowfocus "$box" key Return
status=0
wait "$clock" || status=$?
[ "$status" -eq 1 ] || fail "exit status $status, not 1 ($(cat stderr.txt))"
file_is "after the error" $'250 330 0 7 0\r\nHello\r\n'
echo "ok: the error box showed and the program ended with status 1"
