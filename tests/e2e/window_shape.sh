#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# The window as the desktop sees it: 199 x 199, no frame, above other windows, titled
# "Tindara", showing the clock face.
set -euo pipefail
source "$(dirname "$0")/window_tools.sh"
begin_session

launch_clock
wait_until position_is "$window" 100,100 || fail "not at 100,100 but $(window_position "$window")"

info=$(xwininfo -id "$window")
grep -q 'Width: 199$' <<<"$info" || fail "width: $(grep Width <<<"$info")"
grep -q 'Height: 199$' <<<"$info" || fail "height: $(grep Height <<<"$info")"

# No decorations: the window manager adds no frame around it and the window asks for none.
no_frame() { xprop -id "$window" _NET_FRAME_EXTENTS | grep -q '= 0, 0, 0, 0$'; }
wait_until no_frame || fail "frame: $(xprop -id "$window" _NET_FRAME_EXTENTS)"
xprop -id "$window" _MOTIF_WM_HINTS | grep -Eq '= 0x[0-9a-f]*[2367abef], 0x[0-9a-f]+, 0x0,' ||
  fail "decorations asked for: $(xprop -id "$window" _MOTIF_WM_HINTS)"
frame=$(xwininfo -id "$window" -tree | awk '/Parent window id/ { print $4 }')
frame_info=$(xwininfo -id "$frame")
grep -q 'Width: 199$' <<<"$frame_info" && grep -q 'Height: 199$' <<<"$frame_info" ||
  fail "the window manager's frame is larger: $(grep -E 'Width|Height' <<<"$frame_info")"

wait_until state_has "$window" _NET_WM_STATE_ABOVE || fail "not above other windows"
xprop -id "$window" WM_NAME | grep -q '= "Tindara"$' || fail "title: $(xprop -id "$window" WM_NAME)"
xprop -id "$window" _NET_WM_NAME | grep -q '= "Tindara"$' || fail "title: $(xprop -id "$window" _NET_WM_NAME)"

# The face: blue numerals on black. Some quarters may hold photograph pieces, but the face
# shows where the hands are.
shows_face() {
  capture_screen "$work/screen.png"
  local blue
  blue=$(convert "$work/screen.png" -crop 199x199+100+100 +repage txt:- | grep -c '#0000FF')
  [ "$blue" -ge 50 ]
}
wait_until shows_face || fail "no blue numerals on the screen"

stop_clock
echo "ok: 199 x 199, no frame, above, titled Tindara, face shown"
