#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# The grabbed point lands where the button is released when a drag goes from a monitor at 100 %
# onto one at 200 % and back. One 2560 x 1024 screen is split into two 1280 x 1024 RandR
# monitors, L at 100 % and R at 200 % (QT_SCREEN_SCALE_FACTORS). On R the window shows at
# twice the size, 398 x 398 screen pixels, and each of its pixels is two screen pixels across.
# The window never shows at its new size in the old place, nor anywhere on the way: without a
# window manager it moves in one step; a manager may first move it at its old size.
# i3 opens the window a little off its saved place (opening_offset), as it does any window, and
# from then on puts it where it asks: the first press is as far into the window as elsewhere,
# and the window lands where released all the same.
# Usage: drag_across_monitors.sh MANAGER (openbox, fluxbox, xfwm4, i3, kwin, kwin-plain,
# mutter, or none).
set -euo pipefail
source "$(dirname "$0")/window_tools.sh"
manager=${1:?usage: drag_across_monitors.sh MANAGER}
# The watcher of the window's places, built beside the program.
: "${QUORVEL_WINDOW_PLACES:=$(dirname "$QUORVEL")/tests/e2e/quorvel_window_places}"
begin_session 2560x1024x24 "$manager"
split_into_left_and_right
export QT_SCREEN_SCALE_FACTORS="L=1;R=2"

printf '100 100 1 0 1\r\n\r\n' >td.ini
launch_clock
IFS=, read -r right down <<<"$(opening_offset "$manager")"
opened=$((100 + right)),$((100 + down)),199x199
wait_until geometry_is "$window" "$opened" ||
  fail "opened at $(window_geometry "$window"), not at $opened"
wait_until ticked "$window" || fail "the clock never ticked"

# Presses at screen point $1,$2 and releases at $3,$4; the window must go from where it is, $5
# ("x,y,WIDTHxHEIGHT"), to $6, showing nowhere else on the way, as the X server reports every
# place and size of the window and of a manager's frame around it (one line each time, as
# "x,y,WIDTHxHEIGHT frame x,y,WIDTHxHEIGHT"). A manager that holds the window to the fixed size it
# had may move it at that size and resize it in the new place; the new size in the old place, and
# so a moment's window twice or half as big where the drag started, is what must not show.
# Fluxbox moves and resizes its frame first and the window inside it just after, as it does for
# any window it resizes: the window shows at its old size in its new place for a moment. So do
# xfwm4, i3, KWin and mutter.
drag() {
  local from=$5 to=$6 what=$7 arrived shown part
  arrived="${to%,*},${from##*,}"
  "$QUORVEL_WINDOW_PLACES" "$window" >"$work/places" &
  watcher=$!
  wait_until test -s "$work/places" || fail "$what: the window's places cannot be watched"
  xdotool mousemove "$1" "$2" mousedown 1 mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)) \
    mousemove "$3" "$4" mouseup 1
  wait_until geometry_is "$window" "$to" ||
    fail "$what: ended at $(window_geometry "$window"), not at $to: the point grabbed at $1,$2" \
      "is not where the button was released, $3,$4"
  wait_until settled "$to" ||
    fail "$what: the window did not settle at $to: $(tail -n1 "$work/places")"
  kill "$watcher"
  wait "$watcher" 2>/dev/null || true
  while read -r shown; do
    for part in ${shown/ frame / }; do
      case $part in
        "$from" | "$to") ;;
        "$arrived")
          case $manager in
            openbox | fluxbox | xfwm4 | i3 | kwin | kwin-plain | mutter) ;;
            *) fail "$what: the window showed at $part on the way" ;;
          esac
          ;;
        *) fail "$what: the window showed at $part on the way ($(tr '\n' '|' <"$work/places"))" ;;
      esac
    done
  done <"$work/places"
}

# The window, and a manager's frame, show at $1 in the last place reported.
settled() {
  local last
  last=$(tail -n1 "$work/places")
  [ "$last" = "$1" ] || [ "$last" = "$1 frame $1" ]
}

# The press is 100, 95 pixels into the window, near its middle where no label passes.
drag $((200 + right)) $((195 + down)) 1800 400 "$opened" 1600,210,398x398 "onto R"
drag 1800 400 300 600 1600,210,398x398 200,505,199x199 "back onto L"

# The place is saved in logical pixels, which on L at 100 % are the screen's: 200, 505, less
# i3's offset, so that the next start opens the window where it is.
stop_clock
saved="$((505 - down)) $((200 - right))"
file_is "saved place" "$saved 1 0 1"$'\r\n\r\n' "$saved 1 1 1"$'\r\n\r\n'
echo "ok ($manager): dragged onto the monitor at 200 % and back, landing where released"
