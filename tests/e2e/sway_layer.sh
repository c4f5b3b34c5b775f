#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# The clock as a layer of a sway desktop (headless), at the output scale given (1 unless
# given), under a terminal that covers the output: it opens at the place in td.ini and stays
# above the terminal; a drag moves it by the pointer's travel; the menu opens at the pointer
# and closes on Escape and on a click outside it; 隠す leaves a window that brings it back
# when clicked or activated; clicked, it takes the keyboard for its menu (the Menu key and
# Shift+F10), and leaves it to the terminal otherwise; a drag pushed against the edge stops
# with the pointer; with stay-on-top off it lies under the terminal; the exit saves the place.
set -euo pipefail
source "$(dirname "$0")/wayland_tools.sh"
scale=${1:-1}
[ -n "${QUORVEL_WAYLAND_POINTER:-}" ] || skip "no virtual pointer tool (QUORVEL_WAYLAND_POINTER)"
command -v wtype >/dev/null || skip "wtype is not installed"
start_sway "$scale"
# The output in logical pixels: the pointer and the boxes below are in those.
width=$((1024 / scale))
height=$((768 / scale))
cover_with_terminal
start_pointer
start_keyboard

# An X display beside, as Xwayland would give: the layer is still the better choice.
start_placed_clock DISPLAY=:97
# The terminal keeps the keyboard (a layer holding it is focus 0).
terminal_has_keyboard() { as_user swaymsg -t get_seats | grep -q '"focus": [1-9]'; }
wait_until terminal_has_keyboard || fail "the clock took the keyboard from the terminal"
drag_to_menu_place
menu_by_mouse_and_keys

open_menu "second"
# A click on the terminal far from the menu and the clock.
pointer to 700 600 "$width" "$height"
pointer press left
pointer release left
wait_until menu_closed || fail "a click outside left the menu open"
clock_shows "210,140 199x199" || fail "the clock went with the menu"

# 隠す, the third item, by the keyboard. Sway minimizes nothing: the window left in the clock's
# stead floats at the middle of the output, clear of the clock's right-hand strip.
strip="356,140 50x199"
showing() { ! all_white "$1"; }
open_menu "third"
as_user wtype -k Down -k Down -k Down -k Return
wait_until sway_has_window_titled Tindara || fail "隠す left no window named Tindara"
wait_until all_white "$strip" || fail "隠す left the clock on its layer"
# Clicked, that window brings the clock back to its place.
read -r x y w h < <(sway_window_rect Tindara)
pointer to $((x + w / 2)) $((y + h / 2)) "$width" "$height"
pointer press left
pointer release left
wait_until sway_lacks_window_titled Tindara || fail "the window named Tindara stayed"
wait_until showing "$strip" || fail "the clock did not come back to 210,140"
wait_until clock_shows "210,140 199x199" || fail "the clock came back without its picture"
# The window named Tindara has shown a second picture of the ticking clock, painted after the
# clock heard what sway said of the window as it appeared (the focus a new window gets).
stand_in_settled() {
  local box
  read -r x y w h < <(sway_window_rect Tindara) || fail "$1: no window named Tindara"
  box="$x,$y ${w}x$h"
  wait_until clock_shows "$box" || fail "$1: the window named Tindara shows no clock"
  mv "$work/box.png" "$work/first.png"
  another_picture() { grab "$box" "$work/now.png" && ! cmp -s "$work/first.png" "$work/now.png"; }
  wait_until another_picture || fail "$1: the window named Tindara shows a still picture"
}
# Hidden again, the window is brought back by an activation from the window list, once the
# user has been elsewhere.
open_menu "hidden again"
as_user wtype -k Down -k Down -k Down -k Return
wait_until sway_has_window_titled Tindara || fail "隠す again left no window named Tindara"
wait_until all_white "$strip" || fail "隠す again left the clock on its layer"
stand_in_settled "hidden again"
as_user swaymsg -q '[app_id=foot] focus'
as_user swaymsg -q '[title=Tindara] focus'
wait_until sway_lacks_window_titled Tindara || fail "activated, the window named Tindara stayed"
wait_until clock_shows "210,140 199x199" || fail "activated, the clock did not come back"
# A window the desktop does not focus as it appears (as one minimized then) comes back at its
# first activation.
as_user swaymsg -q 'no_focus [title="^Tindara$"]'
open_menu "hidden unfocused"
as_user wtype -k Down -k Down -k Down -k Return
wait_until sway_has_window_titled Tindara || fail "隠す unfocused left no window named Tindara"
stand_in_settled "hidden unfocused"
as_user swaymsg -q '[title=Tindara] focus'
wait_until sway_lacks_window_titled Tindara || fail "first activated, the window named Tindara stayed"
wait_until clock_shows "210,140 199x199" || fail "first activated, the clock did not come back"

# Pushed against the top edge, the pointer stops there while the device goes on: the clock
# follows the pointer, 150 below the edge after coming back 150, less 95 from its press. Each
# press is at the clock's centre, where no label passes (a press on a label drags nothing).
pointer to 310 235 "$width" "$height"
pointer press left
pointer by 0 -150
pointer by 0 -150
pointer by 0 150
pointer release left
wait_until clock_shows "210,55 199x199" || fail "pushed against the edge, the clock is not at 210,55"
wait_until all_white "210,54 199x1" || fail "pushed against the edge, the clock overshot above y 55"
pointer to 310 150 "$width" "$height"
pointer press left
pointer by 0 40
pointer by 0 45
pointer release left
wait_until clock_shows "210,140 199x199" || fail "the clock did not come back to 210,140"
wait_until all_white "210,139 199x1" || fail "the clock did not come back to y 140"

# 常に手前に表示, the first item, off: the clock goes under the terminal; the end saves the
# place and the option.
# Chosen with the mouse: the menu lies above the sheet that catches clicks outside it.
open_menu "fourth"
pointer to 350 250 "$width" "$height"
pointer press left
pointer release left
wait_until all_white "210,140 199x199" || fail "with stay-on-top off the clock is still above"
kill -TERM "$clock"
clock_ended() { ! kill -0 "$clock" 2>/dev/null; }
wait_until clock_ended || fail "the clock did not end on SIGTERM, so td.ini is not yet saved"
line=$(head -n1 "$work/clock/td.ini")
[[ $line == "140 210 0 1 1"* ]] || fail "td.ini begins '$line', not '140 210 0 1 1'"
# The user's choice of platform stands: X11 here, and there is no X server.
status=0
as_user env QT_QPA_PLATFORM=xcb DISPLAY=:97 "$QUORVEL" 2>"$work/xcb.err" || status=$?
[ "$status" -eq 1 ] && grep -q 'cannot open the X display' "$work/xcb.err" ||
  fail "QT_QPA_PLATFORM=xcb was not obeyed: status $status, $(cat "$work/xcb.err")"
echo "ok: placed, on top, dragged, menu, hidden and back, under the terminal, saved (scale $scale)"
