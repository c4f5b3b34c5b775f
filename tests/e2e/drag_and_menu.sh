#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# The real program driven with the mouse and the keyboard: a left drag released outside
# the window moves it by the distance; a right click opens the menu with its four items
# and check marks; the items switch staying on top, hide the window and end the program,
# which leaves the new place and options in td.ini.
set -euo pipefail
source "$(dirname "$0")/window_tools.sh"
begin_session

launch_clock
wait_until position_is "$window" 100,100 || fail "not at 100,100 but $(window_position "$window")"

# Pressed near the middle of the window, where no label ever passes (they travel 70 and 80
# pixels out), and released 180 right and 260 down, well outside the window.
xdotool mousemove 200 195 mousedown 1 mousemove 290 325 mousemove 380 455
position_is "$window" 100,100 || fail "the window followed the pointer while held"
xdotool mouseup 1
wait_until position_is "$window" 280,360 || fail "dragged to $(window_position "$window"), not 280,360"

menu_shown() {
  menu=$(popup_windows "$clock" "$window" | head -n1)
  [ -n "$menu" ] || return 1
  capture_window "$menu" "$work/menu.png"
  [ "$(menu_items "$work/menu.png" | wc -l)" -eq 4 ]
}

# Right click on the window; waits for the menu at the pointer and prints its items (see
# menu_items).
open_menu() {
  xdotool mousemove 380 455 click 3
  wait_until menu_shown || fail "no menu of four items after a right click"
  local at
  at=$(xwininfo -id "$menu" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
                                   END { print x "," y }')
  [ "$at" = 380,455 ] || fail "the menu opened at $at, not at the pointer"
  menu_items "$work/menu.png"
}

# The captions are there, in order: widths in proportion to 7, 8, 2 and 2 characters of
# the same width, and the last two differ (two different words, not two missing glyphs).
check_captions() {
  local -a width
  local i=0 marked left right top bottom
  while read -r marked left right top bottom; do
    width[i]=$((right - left + 1))
    crop_caption "$work/menu.png" "$work/caption$i.png" "$left" "$right" "$top" "$bottom"
    i=$((i + 1))
  done <<<"$1"
  local chars=(7 8 2 2) per_char=$((width[1] / 8))
  for i in 0 1 2 3; do
    local want=$((chars[i] * per_char))
    [ "${width[i]}" -ge $((want * 8 / 10)) ] && [ "${width[i]}" -le $((want * 12 / 10)) ] ||
      fail "caption $((i + 1)) is ${width[i]} pixels wide, expected about $want"
  done
  [ "$per_char" -ge 8 ] || fail "characters of $per_char pixels"
  local differ
  differ=$(compare -metric AE "$work/caption2.png" "$work/caption3.png" null: 2>&1) || true
  [ "$differ" != 0 ] || fail "the third and fourth captions look the same"
}

marks_are() {
  local got
  got=$(awk '{ printf "%s", $1 }' <<<"$1")
  [ "$got" = "$2" ] || fail "check marks $got, expected $2"
}

items=$(open_menu)
check_captions "$items"
marks_are "$items" 1100
position_is "$window" 280,360 || fail "a right click moved the window to $(window_position "$window")"

# The first item: no longer above other windows, and still in the same place.
state_has "$window" _NET_WM_STATE_ABOVE || fail "not above before the first item"
xdotool key Down Return
wait_until state_lacks "$window" _NET_WM_STATE_ABOVE || fail "still above after the first item"
position_is "$window" 280,360 || fail "moved to $(window_position "$window") with the stacking"

items=$(open_menu)
marks_are "$items" 0100

# "隠す" iconifies the window; the desktop's means restore it.
xdotool key Down Down Down Return
wait_until iconic "$window" || fail "not iconified by the third item"
wait_until state_has "$window" _NET_WM_STATE_HIDDEN || fail "no _NET_WM_STATE_HIDDEN"
xdotool windowactivate "$window" 2>/dev/null || true
wait_until not_iconic "$window" || fail "the window manager could not restore the window"
wait_until position_is "$window" 280,360 || fail "restored at $(window_position "$window")"

# "終了" ends the program, which saves its place and options.
open_menu >/dev/null
xdotool key Down Down Down Down Return
await_exit "exit item"
file_is "exit item" $'360 280 0 1 1\r\n\r\n'
echo "ok: dragged, menu of four with marks, on-top off, hidden, restored, exit 0, saved"
