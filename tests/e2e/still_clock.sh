#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Monitors that change under a clock nobody drags: it ends at the size of the monitor it lies on,
# drawn at that monitor's ratio, its whole face like a clock started there, and saves its place
# in the pixels the next start reads. Two monitors of 1280 x 1024 side by side, L at 100 % and R
# at 200 %; on R the window is 398 x 398 screen pixels. Each row starts the clock at a saved
# place, changes the monitors, and expects the window's size, the columns it lies within, and
# the place saved (where it is, in Qt's pixels):
#   right_off    on R, R's output turned off: onto L within reach, at 1x
#   swap_right   on R, the two rearranged (R left of L): the window stays put, now on L, at 1x
#   swap_left    on L, the two rearranged: the window stays put, now on R, at 2x
# A row holds under every manager, or only under i3 ("i3") or all others ("-i3"): i3 moves a
# window along with its workspace when its monitor goes, keeping its place on the monitor (with
# R gone, onto R2, the monitor on the left), and opens a new one on the monitor that has the
# focus; so there the monitor each clock is to open on is given the focus before it starts,
# as the user's pointer would.
# Turning an output off takes real outputs (Xorg's dummy driver, "outputs"); rearranging is
# shown with RandR monitors on Xvfb ("monitors"), as the dummy driver reports an output
# disconnected while xrandr moves it, which Qt 6.4 then no longer follows.
# Usage: still_clock.sh outputs|monitors MANAGER (openbox, i3, fluxbox, xfwm4, or none at all).
set -euo pipefail
source "$(dirname "$0")/window_tools.sh"
server=${1:?usage: still_clock.sh outputs\|monitors MANAGER}
manager=${2:?usage: still_clock.sh outputs\|monitors MANAGER}
if [ "$server" = outputs ]; then
  [ "$(id -u)" = 0 ] || {
    echo "skipped: Xorg's dummy driver needs root off a console"
    exit 77
  }
  [ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ] ||
    fail "Xorg's dummy driver is not installed (scripts/setup.sh installs it)"
  start_dummy_x_session "$manager"
  work=$(mktemp -d)
  trap 'kill "${clock:-}" "${reference:-}" 2>/dev/null || true; stop_x_session; rm -rf "$work"' EXIT
  cd "$work"
  [ -n "${XDG_RUNTIME_DIR:-}" ] || export XDG_RUNTIME_DIR=$work
  export QT_SCREEN_SCALE_FACTORS="DUMMY0=1;DUMMY1=2"
  #   row       saved top, left  on      change     under  size     columns    reference  from
  rows=("right_off  100 1400         DUMMY1  right_off  all    199x199  0-1280     100,500    DUMMY0")
else
  begin_session 2560x1024x24 "$manager"
  trap 'kill "${clock:-}" "${reference:-}" 2>/dev/null || true; stop_x_session; rm -rf "$work"' EXIT
  # Qt knows monitors by name: rearranged, they come back under new names.
  export QT_SCREEN_SCALE_FACTORS="L=1;R=2;L2=1;R2=2"
  rows=(
    "swap_right 100 1400         R       swap       -i3    199x199  1280-2560  100,1800   after"
    "swap_right 100 1400         R       swap       i3     398x398  0-1280     100,400    after"
    "swap_left  100 100          L       swap       all    398x398  0-1280     100,300    after"
  )
fi

side_by_side() {
  if [ "$server" = outputs ]; then
    xrandr --output DUMMY0 --mode 1280x1024 --pos 0x0 --output DUMMY1 --mode 1280x1024 \
      --pos 1280x0 --fb 2560x1024
  else
    split_into_left_and_right L2 R2
  fi
}
right_off() { xrandr --output DUMMY1 --off; }
swap() {
  xrandr --delmonitor L --delmonitor R --setmonitor R2 1280/338x1024/270+0+0 none \
    --setmonitor L2 1280/338x1024/270+1280+0 screen >/dev/null
}

# Both clocks' time stands still at one instant, so that their pictures are the same however
# far apart they are captured, on a machine as slow as it may be.
need_faketime
export FAKETIME="2026-12-16 10:20:15" FAKETIME_DONT_FAKE_MONOTONIC=1

# Starts the reference clock at the row's place, on the monitor that has the focus under i3.
start_reference() {
  reference_place=${reference_at/,/ } launch_reference_clock \
    env LD_PRELOAD="$(preload_into_clock "$faketime")"
}

# Sets $x and $y to the place in Qt's pixels of the window at $1 ("x,y,WIDTHxHEIGHT" in screen
# pixels) on the monitor whose left edge is at column $2, at the ratio its size shows, rounded
# to the nearest pixel, halves up, as Qt rounds: i3 now and then leaves the window at an odd
# row or column of the 200 % monitor.
saved_place() {
  local size
  IFS=, read -r x y size <<<"$1"
  local ratio=$((${size%x*} / 199))
  x=$(($2 + (2 * (x - $2) + ratio) / (2 * ratio)))
  y=$(((2 * y + ratio) / (2 * ratio)))
}

# The window is WIDTHxHEIGHT ($2) and lies wholly within the columns from $3 to $4 (exclusive).
sized_within() {
  local x y size
  IFS=, read -r x y size <<<"$(window_geometry "$1")"
  [ "$size" = "$2" ] && [ "$x" -ge "$3" ] && [ "$((x + ${2%x*}))" -le "$4" ]
}

# Where the window ends depends on the manager (openbox moves it onto L itself; xfwm4 4.20 at
# its old size, so that its right edge meets L's; i3 keeping its place on the monitor): the
# reference clock stands clear of each. Its picture
# must be the very pixels of a reference clock on the same monitor, saved there at "top,left",
# started after the change, or before it on the monitor named, which the change leaves alone:
# a program started while no monitor is scaled draws its text with other glyphs (Qt hints
# them) than one started while one is, for as long as it runs.
for line in "${rows[@]}"; do
  read -r row top left on change under size columns reference_at from <<<"$line"
  case $under in
  all) ;;
  -i3) [ "$manager" != i3 ] || continue ;;
  *) [ "$manager" = "$under" ] || continue ;;
  esac
  side_by_side
  [ "$manager" != i3 ] || i3-msg "focus output $on" >/dev/null
  rm -rf reference
  printf '%s %s 1 0 1\r\n\r\n' "$top" "$left" >td.ini
  clock_preload=$faketime launch_clock "$row"
  wait_until ticked "$window" || fail "$row: the clock never ticked"
  if [ "$from" != after ]; then
    [ "$manager" != i3 ] || i3-msg "focus output $from" >/dev/null
    start_reference
    [ "$manager" != i3 ] || i3-msg "focus output $on" >/dev/null
  fi
  "$change"
  wait_until sized_within "$window" "$size" "${columns%-*}" "${columns#*-}" ||
    fail "$row: at $(window_geometry "$window") after the change, not $size in columns $columns"
  if [ "$from" = after ]; then
    [ "$manager" != i3 ] || i3-msg "[id=$window] focus" >/dev/null
    start_reference
  elif [ "$manager" = i3 ]; then
    # The clock's workspace came onto the reference's monitor and shows there, in place of
    # the reference's: the reference joins it, on the same monitor.
    i3-msg "[id=$reference_window] move container to workspace current" >/dev/null
  fi
  wait_until_like_reference "$window" ||
    fail "$row: $(pixels_unlike_reference "$window") pixels unlike a clock started there"
  kill "$reference"
  wait "$reference" 2>/dev/null || true
  reference=
  shown=$(window_geometry "$window")
  saved_place "$shown" "${columns%-*}"
  stop_clock "$row"
  file_is "$row: saved place (shown at $shown)" "$y $x 1 0 1"$'\r\n\r\n' "$y $x 1 1 1"$'\r\n\r\n'
done
echo "ok ($server, $manager): each monitor changed under the clock; it took the size and ratio" \
  "of the one it lies on, and saved its place"
