#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# The clock as a layer of sway shows exactly what the same clock shows under X at the same
# instant, at the output scale given (1 unless given) and the same device pixel ratio on X.
set -euo pipefail
source "$(dirname "$0")/wayland_tools.sh"
scale=${1:-1}
command -v Xvfb >/dev/null || skip "Xvfb is not installed"
start_sway "$scale"
wayland=$WAYLAND_DISPLAY
start_x_session 1024x768x24 none # which unsets WAYLAND_DISPLAY
started_pids+=("$XVFB_PID")
export WAYLAND_DISPLAY=$wayland

printf '100 150 1 0 1\r\n\r\n' >"$work/clock/td.ini"
chmod 666 "$work/clock/td.ini"
launch_wayland_clock
wait_until clock_shows "150,100 199x199" || fail "no clock on sway"

# The same settings and time zone under X, at the same ratio.
mkdir "$work/reference"
cp "$work/clock/td.ini" "$work/reference/"
ratio=()
[ "$scale" = 1 ] || ratio=(QT_SCALE_FACTOR="$scale")
(cd "$work/reference" && exec env -u WAYLAND_DISPLAY "${ratio[@]}" TZ="$(steady_time_zone)" "$QUORVEL") &
started_pids+=($!)
reference=$(wait_for_window Tindara $!) || fail "no window of the reference clock on X"

# The circling label moves each second: both are caught in the same second before long.
unlike() {
  grab "150,100 199x199" "$work/layer.png"
  xwd -id "$reference" -silent | convert xwd:- -alpha off "png:$work/x.png"
  convert "$work/layer.png" -alpha off "png:$work/layer.png"
  compare -metric AE "$work/layer.png" "$work/x.png" null: 2>&1 || true
}
same() { [ "$(unlike)" = 0 ]; }
wait_until same || fail "the layer's picture differs from X's in $(unlike) pixels"
echo "ok: the same pixels as under X (scale $scale)"
