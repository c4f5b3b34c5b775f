#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# The clock as a layer of a labwc desktop (headless) under a maximized terminal, as its user
# meets it: it opens at the place in td.ini above the terminal; a drag moves it; the menu opens
# at a right click, and at the Menu key and Shift+F10 once the clock is clicked, and closes on
# Escape; 隠す leaves a window named Tindara (labwc minimizes nothing) that turns back into the
# clock once, when clicked and when activated as a taskbar does; with 常に手前に表示 off it
# goes under the terminal, and SIGTERM saves that; started so, it is under the terminal, and
# 終了 saves its new place.
set -euo pipefail
source "$(dirname "$0")/wayland_tools.sh"
[ -n "${QUORVEL_WAYLAND_POINTER:-}" ] || skip "no virtual pointer tool (QUORVEL_WAYLAND_POINTER)"
command -v labwc >/dev/null || skip "labwc is not installed (Debian packages it from 13 on)"
command -v wtype >/dev/null || skip "wtype is not installed"
start_labwc
width=1280
height=720
cover_with_terminal
start_pointer
start_keyboard
grab "0,0 ${width}x$height" "$work/output.png"
[ "$(identify -format '%wx%h' "$work/output.png")" = "${width}x$height" ] ||
  fail "the output is not ${width}x$height"

clock_ended() { ! kill -0 "$clock" 2>/dev/null; }
# Labwc draws the pointer into screenshots: out of the way, at the bottom right corner.
park_pointer() { pointer to $((width - 1)) $((height - 1)) "$width" "$height"; }
# An item of the menu by the keyboard: 1 常に手前に表示, 3 隠す, 4 終了.
choose() {
  local -a downs=()
  for _ in $(seq "$2"); do downs+=(-k Down); done
  open_menu "$1"
  as_user wtype "${downs[@]}" -k Return
}

start_placed_clock
drag_to_menu_place
menu_by_mouse_and_keys

# The window named Tindara shows at the middle of the output, clear of the clock. Each way back
# brings the clock to its place and leaves no window behind, once.
middle="440,160 400x400"
hide() {
  choose "$1" 3
  park_pointer
  wait_until toplevel_of title:Tindara || fail "$1: 隠す left no window named Tindara"
  wait_until all_white "210,140 199x199" || fail "$1: 隠す left the clock on its layer"
  wait_until clock_shows "$middle" || fail "$1: the window named Tindara shows no clock"
}
came_back() {
  wait_until no_toplevel_of title:Tindara || fail "$1: the window named Tindara stayed"
  wait_until clock_shows "210,140 199x199" || fail "$1: the clock did not come back"
  wait_until all_white "$middle" || fail "$1: something is left at the middle"
}
hide "clicked"
pointer to $((width / 2)) $((height / 2)) "$width" "$height"
pointer press left
pointer release left
park_pointer
came_back "clicked"
# Activated from the window list once the user has been elsewhere (labwc focuses a new
# window, which is not the user's activation).
hide "activated"
as_user wlrctl toplevel focus app_id:foot
wait_until toplevel_of app_id:foot state:active || fail "the terminal was not activated"
# wlrctl 0.2 may crash when the window it activated closes before it ends (the clock coming
# back closes it at once): what counts is what the desktop shows next.
as_user wlrctl toplevel focus title:Tindara || true
came_back "activated"

# 常に手前に表示, the first item, off (with the mouse: the menu lies above the sheet that catches
# clicks outside it): the clock goes under the terminal, still there once the terminal is
# minimized; SIGTERM saves the place and the option.
open_menu "stay-on-top"
pointer to 350 250 "$width" "$height"
pointer press left
pointer release left
park_pointer
wait_until all_white "210,140 199x199" || fail "with stay-on-top off the clock is still above"
as_user wlrctl toplevel minimize app_id:foot
wait_until clock_shows "210,140 199x199" || fail "under a minimized terminal, no clock at 210,140"
kill -TERM "$clock"
wait_until clock_ended || fail "the clock did not end on SIGTERM, so td.ini is not yet saved"
line=$(head -n1 "$work/clock/td.ini")
[[ $line == "140 210 0 1 1"* ]] || fail "after SIGTERM td.ini begins '$line', not '140 210 0 1 1'"

# Started so, it is under the terminal brought back; dragged 40 left and 終了, the last item,
# saves the new place.
launch_wayland_clock
wait_until clock_shows "210,140 199x199" || fail "started again, no clock at 210,140"
as_user wlrctl toplevel focus app_id:foot
wait_until toplevel_of app_id:foot state:unminimized || fail "the terminal did not come back"
wait_until all_white "210,140 199x199" || fail "started with stay-on-top off, the clock is above"
as_user wlrctl toplevel minimize app_id:foot
wait_until clock_shows "210,140 199x199" || fail "the terminal minimized again, no clock"
pointer to 310 240 "$width" "$height"
pointer press left
pointer by -40 0
pointer release left
wait_until clock_shows "170,140 199x199" || fail "the clock is not at 170,140 after the drag"
# Left of it lies labwc's black desktop: no channel of any pixel is above nothing.
all_black() {
  grab "$1" "$work/box.png" && [ "$(convert "$work/box.png" -format '%[fx:maxima]' info:)" = 0 ]
}
wait_until all_black "169,140 1x199" || fail "the drag did not land at x 170"
choose "quit" 4
wait_until clock_ended || fail "終了 did not end the clock"
# The hour counter has gone up at each start's first tick.
line=$(head -n1 "$work/clock/td.ini")
[[ $line == "140 170 0 2 1"* ]] || fail "after 終了 td.ini begins '$line', not '140 170 0 2 1'"
echo "ok: placed, on top, dragged, menu, hidden and back twice, under, saved at SIGTERM and 終了"
