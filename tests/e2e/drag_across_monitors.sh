#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# The grabbed point lands where the button is released when a drag goes from a monitor at 100 %
# onto one at 200 % and back. One 2560 x 1024 screen is split into two 1280 x 1024 RandR
# monitors, L at 100 % and R at 200 % (QT_SCREEN_SCALE_FACTORS). On R the window shows at
# twice the size, 398 x 398 screen pixels, and each of its pixels is two screen pixels across.
# The window moves in one step, never showing at its new size in a place on the way (checked
# without a window manager).
# Usage: drag_across_monitors.sh openbox|none (the window manager, or none at all).
set -euo pipefail
source "$(dirname "$0")/window_tools.sh"
manager=${1:?usage: drag_across_monitors.sh openbox\|none}
begin_session 2560x1024x24 "$manager"
split_into_left_and_right
export QT_SCREEN_SCALE_FACTORS="L=1;R=2"

printf '100 100 1 0 1\r\n\r\n' >td.ini
launch_clock
wait_until geometry_is "$window" 100,100,199x199 ||
  fail "opened at $(window_geometry "$window"), not at 100,100 as 199x199"
wait_until ticked "$window" || fail "the clock never ticked"

# Every place and size the window takes from here on, as the X server reports them. Without a
# window manager only: Qt gives the window its new fixed size as a hint before it asks to move
# it, and openbox applies the hint at once, in the old place.
if [ "$manager" = none ]; then
  xev -id "$window" -event structure >"$work/configures" 2>/dev/null &
  watcher=$!
  trap 'kill "$watcher" 2>/dev/null || true; kill "${clock:-}" 2>/dev/null || true; stop_x_session; rm -rf "$work"' EXIT
fi

# Presses at screen point $1,$2 and releases at $3,$4; the window must end at $5 with size $6.
drag() {
  xdotool mousemove "$1" "$2" mousedown 1 mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)) \
    mousemove "$3" "$4" mouseup 1
  wait_until geometry_is "$window" "$5,$6" ||
    fail "$7: ended at $(window_geometry "$window"), not at $5,$6: the point grabbed at $1,$2" \
      "is not where the button was released, $3,$4"
}

# The press is 100, 95 pixels into the window, near its middle where no label passes.
drag 200 195 1800 400 1600,210 398x398 "onto R"
drag 1800 400 300 600 200,505 199x199 "back onto L"

# The window showed only in the three places above, each at its own size: never at its new size
# in a place on the way.
if [ "$manager" = none ]; then
  kill "$watcher"
  sed -n 's/.*(\(-\?[0-9]*,-\?[0-9]*\)), width \([0-9]*\), height \([0-9]*\).*/\1,\2x\3/p' \
    "$work/configures" | sort -u >"$work/shown"
  [ -s "$work/shown" ] || fail "no place of the window was reported"
  while read -r shown; do
    case $shown in
      100,100,199x199 | 1600,210,398x398 | 200,505,199x199) ;;
      *) fail "the window showed at $shown on the way" ;;
    esac
  done <"$work/shown"
fi

# The place is saved in logical pixels, which on L at 100 % are the screen's: 200, 505.
stop_clock
file_is "saved place" $'505 200 1 0 1\r\n\r\n' $'505 200 1 1 1\r\n\r\n'
echo "ok ($manager): dragged onto the monitor at 200 % and back, landing where released"
