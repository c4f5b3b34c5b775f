#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Builds Quorvel and starts it. Without a display it runs the clock on a virtual X server
# for a few seconds and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1 || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/quorvel
fi

shot=${QUORVEL_SCREENSHOT:-$PWD/build/quorvel-screenshot.png}
source tests/e2e/xsession.sh
start_x_session
(cd build && ./quorvel) &
clock=$!
sleep 4
capture_screen "$shot"
kill -TERM "$clock"
wait "$clock" || true
stop_x_session
echo "No display here: the clock ran on a virtual X server. Screenshot: $shot"
