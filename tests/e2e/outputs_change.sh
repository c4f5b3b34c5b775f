#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Monitors that change under a clock nobody drags: it ends at the size of the monitor it lies on,
# drawn at that monitor's ratio, its whole face like a clock started there, and saves its place
# in the pixels the next start reads. Two real RandR outputs of Xorg's dummy driver, L (DUMMY0,
# at 100 %) and R (DUMMY1, at 200 %), 1280 x 1024 each side by side; on R the window is 398 x 398
# screen pixels. Each row starts the clock at a saved place, changes the outputs, and expects
# the window's place and size in screen pixels and the place saved:
#   right_off    on R, R turned off: onto L within reach, at 1x
# Usage: outputs_change.sh openbox|none (the window manager, or none at all).
set -euo pipefail
source "$(dirname "$0")/window_tools.sh"
manager=${1:?usage: outputs_change.sh openbox\|none}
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

side_by_side() {
  xrandr --output DUMMY0 --mode 1280x1024 --pos 0x0 --output DUMMY1 --mode 1280x1024 \
    --pos 1280x0 --fb 2560x1024
}
right_off() { xrandr --output DUMMY1 --off; }

# The label's text drawn again at the new ratio can differ from a fresh start's in a few
# glyph pixels (about a hundred); a picture at the wrong ratio or the wrong size differs in
# thousands.
nearly_like_reference() { [ "$(pixels_unlike_reference "$1")" -le 400 ]; }

# The window is WIDTHxHEIGHT ($2) and lies wholly within the columns from $3 to $4 (exclusive).
sized_within() {
  local x y size
  IFS=, read -r x y size <<<"$(window_geometry "$1")"
  [ "$size" = "$2" ] && [ "$x" -ge "$3" ] && [ "$((x + ${2%x*}))" -le "$4" ]
}

# Where the window ends depends on the manager (openbox moves it onto L itself); the place saved
# is where it is, in Qt's pixels, which on L at 100 % are the screen's. The pictures are compared
# with a clock started on the same monitor after the change (saved there as "top left").
#   row         saved top, left  change      size     columns    reference
rows=(
  "right_off    100 1400         right_off   199x199  0-1280     100,400"
)
for line in "${rows[@]}"; do
  read -r row top left change size columns reference_at <<<"$line"
  side_by_side
  rm -rf reference
  printf '%s %s 1 0 1\r\n\r\n' "$top" "$left" >td.ini
  launch_clock "$row"
  wait_until ticked "$window" || fail "$row: the clock never ticked"
  "$change"
  wait_until sized_within "$window" "$size" "${columns%-*}" "${columns#*-}" ||
    fail "$row: at $(window_geometry "$window") after the change, not $size in columns $columns"
  reference_place=${reference_at/,/ } launch_reference_clock env TZ="$(steady_time_zone)"
  wait_until nearly_like_reference "$window" ||
    fail "$row: $(pixels_unlike_reference "$window") pixels unlike a clock started there"
  kill "$reference"
  wait "$reference" 2>/dev/null || true
  reference=
  IFS=, read -r x y _ <<<"$(window_geometry "$window")"
  stop_clock "$row"
  file_is "$row: saved place" "$y $x 1 0 1"$'\r\n\r\n' "$y $x 1 1 1"$'\r\n\r\n'
done
echo "ok ($manager): an output turned off under the clock; it took the other's size and ratio" \
  "and saved its place"
