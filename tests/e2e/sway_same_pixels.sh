#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# The clock as a layer of sway shows exactly what the same clock shows under X at the same
# instant, at the output scale given (1 unless given) and the same device pixel ratio on X,
# painted in shared memory without a word of it. A fractional scale needs a sway that tells
# its clients the scale (wp-fractional-scale); without it the clock draws at the next whole
# ratio and sway shrinks the picture.
# Both clocks run on one time that stands still (libfaketime), so that no second or minute
# turns between the two pictures.
set -euo pipefail
source "$(dirname "$0")/wayland_tools.sh"
scale=${1:-1}
command -v Xvfb >/dev/null || skip "Xvfb is not installed"
need_faketime
start_sway "$scale"
# A width and height that are whole in logical pixels at each scale tried: otherwise grim
# resamples the whole screenshot to fit the rounded logical size.
as_user swaymsg -q output HEADLESS-1 mode 1020x768
if [ "$scale" != "${scale%.*}" ]; then
  # What sway offers, as a client hears it.
  globals=$(as_user env WAYLAND_DEBUG=1 grim -g "0,0 1x1" - 2>&1 >/dev/null)
  grep -q '"wp_fractional_scale_manager_v1"' <<<"$globals" ||
    skip "this sway offers no fractional scale to its clients (wp-fractional-scale)"
fi
wayland=$WAYLAND_DISPLAY
start_x_session 1024x768x24 none # which unsets WAYLAND_DISPLAY
started_pids+=("$XVFB_PID")
export WAYLAND_DISPLAY=$wayland

# A minute within the hour, with pieces of a photograph, both hands and every label shown.
# The clock's timers run on the real monotonic clock and poll the frozen one.
frozen=(LD_PRELOAD="$(preload_into_clock "$faketime")" FAKETIME="2026-12-16 10:20:30"
  FAKETIME_DONT_FAKE_MONOTONIC=1 TZ=UTC)

printf '100 150 1 0 1\r\n\r\n' >"$work/clock/td.ini"
chmod 666 "$work/clock/td.ini"
# As arguments: the user's command starts from an empty environment.
launch_wayland_clock "${frozen[@]}"
wait_until clock_shows "150,100 199x199" || fail "no clock on sway: $(cat "$work/clock.err")"

# The same settings at the same time under X, at the same ratio.
mkdir "$work/reference"
cp "$work/clock/td.ini" "$work/reference/"
ratio=()
[ "$scale" = 1 ] || ratio=(QT_SCALE_FACTOR="$scale")
(cd "$work/reference" && exec env -u WAYLAND_DISPLAY "${ratio[@]}" "${frozen[@]}" "$QUORVEL") &
started_pids+=($!)
reference=$(wait_for_window Tindara $!) || fail "no window of the reference clock on X"

# The layer's box in the output's own pixels, as sway rounds it: a box that grim cut at a
# fractional scale would be resampled to its rounded size.
box=$(awk -v s="$scale" 'function r(v) { return int(v + 0.5) }
  BEGIN { printf "%dx%d+%d+%d", r(349 * s) - r(150 * s), r(299 * s) - r(100 * s), r(150 * s), r(100 * s) }')
grab_both() {
  as_user grim - >"$work/screen.png"
  convert "$work/screen.png" -crop "$box" +repage -alpha off "png:$work/layer.png"
  xwd -id "$reference" -silent | convert xwd:- -alpha off "png:$work/x.png"
}
unlike() {
  grab_both
  compare -metric AE "$work/layer.png" "$work/x.png" null: 2>&1 || true
}
same() { [ "$(unlike)" = 0 ]; }
# Prints how many pixels of a colour (#RRGGBB) a PNG holds in a box given by its left, top,
# right and bottom edges as fractions of the picture's width and height.
pixels_within() {
  convert "$1" -depth 8 txt:- | awk -F'[,:]' -v colour="$2" -v x0="$3" -v y0="$4" -v x1="$5" \
    -v y1="$6" '
    NR == 1 { split($0, size, /[ ,]+/); width = size[5]; height = size[6]; next }
    toupper($0) ~ colour && $1 >= x0 * width && $1 < x1 * width && $2 >= y0 * height &&
      $2 < y1 * height { n++ }
    END { print n + 0 }'
}
# Each may still be painting its first picture.
wait_until same || fail "the layer's picture differs from X's in $(unlike) pixels"
maps_no_mesa "$clock"
! grep -i 'buffer integration' "$work/clock.err" || fail "the clock spoke of buffer integrations"

# What was compared is the clock at 10:20:30, not two windows alike in some other way: the
# photograph's many colours, the minute hand (aqua) towards 4, the hour hand (red) towards 10
# and the circling label (fuchsia) at the bottom, where second 30 puts it.
colours=$(convert "$work/layer.png" -format '%k' info:)
[ "$colours" -gt 1000 ] || fail "only $colours colours in the clock compared"
lies() { # what, colour, box
  local found
  found=$(pixels_within "$work/layer.png" "${@:2}")
  [ "$found" -gt 20 ] || fail "the $1 is not where 10:20:30 puts it ($found pixels of $2 there)"
}
lies 'minute hand' '#00FFFF' 0.55 0.55 0.8 0.8
lies 'hour hand' '#FF0000' 0.25 0.25 0.45 0.45
lies 'circling label' '#FF00FF' 0.35 0.85 0.65 1
echo "ok: the same pixels as under X (scale $scale)"
