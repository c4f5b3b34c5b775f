#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# A start at a saved place saves that same place when nothing moved the clock, even under a
# manager that puts a window a little off the place it asks for (i3 puts it 2 px right and
# 18 px down): three starts in a row leave td.ini as it was. Moved by someone else (here by
# asking the window manager, as a user's drag through it does), it saves where it went.
# Usage: saved_place_kept.sh MANAGER (i3, openbox, fluxbox, xfwm4, or none at all).
set -euo pipefail
source "$(dirname "$0")/window_tools.sh"
manager=${1:?usage: saved_place_kept.sh MANAGER}
begin_session 1280x1024x24 "$manager"

# Ends the clock and checks that td.ini holds the place "x,y" (top first); the hours it counts
# go on from start to start.
stop_and_check_saved_place() {
  local x y saved
  IFS=, read -r x y <<<"$2"
  stop_clock "$1"
  saved=$(head -n1 td.ini | cut -d' ' -f1,2)
  [ "$saved" = "$y $x" ] || fail "$1: td.ini holds the place $saved (top left), expected $y $x"
}

printf '100 100 1 0 1\r\n\r\n' >td.ini
for start in 1 2 3; do
  launch_clock "start $start"
  wait_until ticked "$window" || fail "start $start: the clock never ticked"
  shown=$(window_position "$window")
  stop_and_check_saved_place "start $start" 100,100
done

launch_clock "moved"
wait_until ticked "$window" || fail "moved: the clock never ticked"
before=$(window_position "$window")
xdotool windowmove "$window" 300 250
wait_until test "$(window_position "$window")" != "$before" ||
  fail "moved: the window manager never moved the window from $before"
stop_and_check_saved_place "moved" "$(window_position "$window")"
echo "ok ($manager): three starts kept the saved place (the window shown at $shown); moved," \
  "it saved where it went"
