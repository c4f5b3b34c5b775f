#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Makes the README's picture of the clock from the real program: a private X server with a
# window manager, the clock at ten past ten on a fixed day, its window captured once it has
# ticked. Needs a build (scripts/setup.sh build) and what scripts/setup.sh installs.
# Usage: tools/screenshot.sh [program (build/quorvel)] [picture (docs/screenshot.png)]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
QUORVEL=$(realpath -m "${1:-$root/build/quorvel}")
picture=$(realpath -m "${2:-$root/docs/screenshot.png}")
source "$root/tests/e2e/window_tools.sh"
[ -x "$QUORVEL" ] || fail "no program at $QUORVEL (build it first: scripts/setup.sh build)"
faketime=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n1)
[ -n "$faketime" ] || fail "libfaketime is not installed (scripts/setup.sh installs it)"

begin_session
export XDG_RUNTIME_DIR=$work
# The city square photograph (the hour counter picks it; its licence is CC0), the hands apart
# at ten past ten, the circling label a few seconds past twelve.
printf '100 100 1 2 1\r\n\r\n' >td.ini
LD_PRELOAD=$faketime FAKETIME="@2026-06-15 10:10:03" FAKETIME_DONT_FAKE_MONOTONIC=1 TZ=UTC \
  "$QUORVEL" 2>"$work/stderr.txt" &
clock=$!
window=$(wait_for_window Tindara "$clock") || fail "no window titled Tindara ($(cat "$work/stderr.txt"))"
wait_until ticked "$window" || fail "the clock did not tick"
mkdir -p "$(dirname "$picture")"
# No time stamps in the file, so that the same picture makes the same bytes.
xwd -id "$window" -silent | convert xwd:- -strip "png:$picture"
stop_clock "the screenshot's clock"
echo "Saved $picture"
