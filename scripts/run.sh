#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Builds Quorvel and starts it, installing what it needs when that is missing. Without a
# display it runs the clock on a virtual X server for a few seconds and saves a screenshot of
# its window.
set -euo pipefail
cd "$(dirname "$0")/.."
# Qt's tools and Qt itself warn in a locale that is not UTF-8, as a bare root shell's is.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8
# An X display named like ":0" is a socket of this machine; one named with a host is not
# looked at before the build.
x_display_here() {
  local number=${DISPLAY#:}
  number=${number%%.*}
  [[ $DISPLAY == :* ]] && [ -S "/tmp/.X11-unix/X$number" ] || [[ $DISPLAY == ?*:* ]]
}

# A Wayland desktop also needs what places the clock as a layer there; an X desktop does not.
# Without a display, what takes the screenshot comes in the same round.
sets=(run)
if [ -n "${WAYLAND_DISPLAY:-}" ]; then
  sets+=(wayland)
elif [ -z "${DISPLAY:-}" ] || ! x_display_here; then
  sets+=(no-display)
fi
scripts/install-packages.sh "${sets[@]}"

# Only the program: a first build leaves the tests, the tools and the packaging to
# scripts/test.sh, which builds them in the same folder. A folder configured before keeps its
# options (scripts/test.sh's among them) and is configured again, which also finishes a first
# run that stopped while configuring.
options=()
[ -f build/CMakeCache.txt ] || options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo
  -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_TOOLS=OFF -DQUORVEL_PACKAGING=OFF)
cmake -S . -B build "${options[@]}" >/dev/null
cmake --build build --target quorvel -j"$(nproc)"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1 || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/quorvel
fi

# A display that was named but does not answer.
scripts/install-packages.sh no-display
shot=${QUORVEL_SCREENSHOT:-$PWD/build/quorvel-screenshot.png}
source tests/e2e/xsession.sh
# No window manager: the frameless window needs none, and the picture is the window alone.
start_x_session 1024x768x24 none
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
clock=
trap 'kill "${clock:-}" 2>/dev/null || true; stop_x_session; rm -rf "$XDG_RUNTIME_DIR"' EXIT
(cd build && exec ./quorvel) &
clock=$!

window=
for _ in $(seq 200); do
  window=$(xwininfo -name Tindara 2>/dev/null |
    sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p' || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || {
  echo "The clock showed no window on the virtual X server." >&2
  exit 1
}

# The window as a PPM: header, then one red, green, blue triple a pixel.
window_pixels() { xwd -id "$window" -silent | xwdtopnm 2>/dev/null | pnmtoplainpnm; }
# The first tick has drawn the hands once the circling label shows (fuchsia); the label may
# show an empty caption, so after a few seconds the picture is taken anyway.
for _ in $(seq 50); do
  window_pixels | tail -n +4 | tr -s ' \n' '\n\n' |
    awk 'NF { v[n++ % 3] = $1; if (n % 3 == 0 && v[0] == 255 && v[1] == 0 && v[2] == 255) f = 1 }
         END { exit !f }' && break
  sleep 0.1
done
xwd -id "$window" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$shot"
kill -TERM "$clock"
wait "$clock" || true
clock=
echo "No display here: the clock ran on a virtual X server. Screenshot of its window: $shot"
