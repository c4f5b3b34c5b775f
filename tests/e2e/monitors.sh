#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# The clock stays where the mouse can reach it as monitors come and go. One 2560 x 1024 screen
# is split into two 1280 x 1024 RandR monitors, L and R. Each row of the table is a start (and
# a change while running):
#   gone     saved on R, R removed before the start: opens wholly on L and saves that place
#   removed  opens on R as saved; R removed while the clock runs: it moves wholly onto L
#   narrowed opens on R as saved; R cut to its left 400 columns, which the clock then misses
#            by 20: it ends within reach, 40 x 40 of it on a monitor (which one depends on
#            whether the clock hears of the two changes together, and on the window manager)
#   partly   saved with 49 columns on L and the rest beyond its left edge: stays as saved
#   beyond   saved with 49 columns on R and the rest beyond its right edge: stays as saved
#   shrunk   as gone, with the screen itself cut to 1280 x 1024, so R's place is off the screen
# Fluxbox 1.3 puts a new window whose corner asks for a place off the screen at 0,0, as it does
# an xlogo: left of the screen, and, once the screen has shrunk, often beyond the small screen's
# width even after it has grown back. So "partly" is not run under fluxbox, and the screen is
# cut last. Xfwm4, KWin and mutter put a new window that asks for a place partly off the screen
# wholly onto it, as they do any window (an xlogo too): neither "partly" nor "beyond" is run
# under them.
# i3 opens a window on the monitor that has the focus, whatever place it asks for, so the
# monitor each clock is to open on is given the focus first, as the user's pointer would; and it
# opens a window a little off the place asked for (opening_offset). The clock then saves the
# place it asked for: a window that stands where it opened is checked at that place.
# Usage: monitors.sh MANAGER (openbox, fluxbox, xfwm4, i3, kwin, kwin-plain, mutter, or none).
set -euo pipefail
source "$(dirname "$0")/window_tools.sh"
manager=${1:?usage: monitors.sh MANAGER}
begin_session 2560x1024x24 "$manager"

remove_right() {
  xrandr --delmonitor R
}

# One call takes R away and puts a narrower one in its place, so that the clock hears of both
# at once, as of a monitor that changed its mode. The new one has a name of its own: Qt knows
# monitors by name, and misses a monitor redefined under the same name.
narrow_right() {
  xrandr --delmonitor R --setmonitor R400 400/106x1024/270+1280+0 none >/dev/null
}

# Cuts the screen to L alone. Turning the output off makes xrandr ask for a 0 x 0 screen,
# which the server refuses, though the output goes off; the smaller screen then fits.
shrink_screen() {
  remove_right
  xrandr --output screen --off 2>/dev/null || true
  xrandr --fb 1280x1024
  xdpyinfo | grep "dimensions: *1280x1024 pixels" >/dev/null ||
    fail "$row: the screen did not shrink: $(xrandr)"
}

opening_offset=$(opening_offset "$manager")

# The window's place as "x,y": where it is, or, while it stands where it opened, the place it
# asked for then.
place_of() {
  local x y
  IFS=, read -r x y <<<"$(window_position "$1")"
  [ "$x,$y" != "$opened" ] || { x=$((x - ${opening_offset%,*})); y=$((y - ${opening_offset#*,})); }
  echo "$x,$y"
}
place_is() { [ "$(place_of "$1")" = "$2" ]; }
viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }

# The window shows at least 40 x 40 pixels on one of the monitors RandR reports.
within_reach() {
  local x y
  IFS=, read -r x y <<<"$(place_of "$1")"
  xrandr --listmonitors | sed -n 's|.* \([0-9]*\)/[0-9]*x\([0-9]*\)/[0-9]*+\([0-9]*\)+\([0-9]*\).*|\1 \2 \3 \4|p' |
    while read -r width height left top; do
      [ "$(($(min $((x + 199)) $((left + width))) - $(max "$x" "$left")))" -ge 40 ] &&
        [ "$(($(min $((y + 199)) $((top + height))) - $(max "$y" "$top")))" -ge 40 ] &&
        exit 0
    done
}
min() { echo $(($1 < $2 ? $1 : $2)); }
max() { echo $(($1 > $2 ? $1 : $2)); }

# The window lies wholly within the columns from $2 to $3 (exclusive), full height.
wholly_within() {
  local x y
  IFS=, read -r x y <<<"$(place_of "$1")"
  [ "$x" -ge "$2" ] && [ "$((x + 199))" -le "$3" ] && [ "$y" -ge 0 ] && [ "$((y + 199))" -le 1024 ]
}

# Ends the clock and checks that td.ini holds the place "x,y", whether or not the first tick
# has counted its hour yet.
stop_and_check_saved_place() {
  local x y
  IFS=, read -r x y <<<"$1"
  stop_clock "$row"
  file_is "$row: saved place" "$y $x 1 0 1"$'\r\n\r\n' "$y $x 1 1 1"$'\r\n\r\n'
}

#   row      before the start  saved left  saved top  on  while running  expected: columns, reach, as_saved
rows=(
  "gone      remove_right      1700        100        L   -              0-1280"
  "removed   -                 1700        100        R   remove_right   0-1280"
  "narrowed  -                 1700        100        R   narrow_right   reach"
  "partly    -                 -150        100        L   -              as_saved"
  "beyond    -                 2511        100        R   -              as_saved"
  "shrunk    shrink_screen     1700        100        L   -              0-1280"
)
for line in "${rows[@]}"; do
  read -r row before left top on running expected <<<"$line"
  case $row:$manager in
  partly:fluxbox | partly:xfwm4 | beyond:xfwm4 | partly:kwin* | beyond:kwin* | partly:mutter | \
    beyond:mutter) continue ;;
  esac
  split_into_left_and_right R400
  [ "$before" = - ] || "$before"
  printf '%s %s 1 0 1\r\n\r\n' "$top" "$left" >td.ini
  [ "$manager" != i3 ] || i3-msg "focus output $on" >/dev/null
  if [ "$expected" = as_saved ]; then
    # Only the window's right (or left) 49 columns show, which the circling label crosses in a
    # third of each minute: its time stands at a quarter past (or to), where the label is in
    # view, so that its first tick shows whenever the test runs.
    need_faketime
    second=$([ "$left" -lt 0 ] && echo 15 || echo 45)
    FAKETIME="2026-12-16 10:20:$second" FAKETIME_DONT_FAKE_MONOTONIC=1 clock_preload=$faketime \
      launch_clock "$row"
  else
    launch_clock "$row"
  fi
  wait_until viewable "$window" || fail "$row: the window never showed"
  opened=$(window_position "$window")
  if [ "$running" != - ]; then
    wait_until place_is "$window" "$left,$top" ||
      fail "$row: opened at $(window_position "$window"), not as saved on R"
    "$running"
  fi
  case $expected in
    *-*)
      wait_until wholly_within "$window" "${expected%-*}" "${expected#*-}" ||
        fail "$row: left at $(window_position "$window"), not wholly in columns $expected"
      stop_and_check_saved_place "$(place_of "$window")"
      ;;
    reach)
      wait_until within_reach "$window" ||
        fail "$row: left at $(window_position "$window"), out of reach"
      stop_and_check_saved_place "$(place_of "$window")"
      ;;
    as_saved)
      wait_until place_is "$window" "$left,$top" ||
        fail "$row: moved to $(window_position "$window") though partly on a monitor"
      wait_until ticked "$window" || fail "$row: the clock never ticked"
      place_is "$window" "$left,$top" ||
        fail "$row: moved to $(window_position "$window") though partly on a monitor"
      stop_and_check_saved_place "$left,$top"
      ;;
  esac
done
echo "ok ($manager): the clock came back onto the nearest monitor as R went or narrowed, and" \
  "stayed where it was partly on a monitor"
