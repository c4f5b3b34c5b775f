#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Past the years the C library can count (its year is an int from 1900), local dates cannot
# be worked out, and the clock shows UTC's instead of what the failed call left. At 18:40 UTC
# on 31 December 2147485547 it is already 2147485548 five and a half hours east: a clock
# there must look exactly like a clock in UTC at the same instant, for which the C library can
# still tell the date. libfaketime shifts the time of both clocks by the same amount.
set -euo pipefail
here=$(dirname "$0")
source "$here/window_tools.sh"
need_faketime
begin_session
export XDG_RUNTIME_DIR=$work
trap 'kill "${clock:-}" "${reference:-}" 2>/dev/null || true; stop_x_session; rm -rf "$work"' EXIT

# 18:30:00 UTC on 31 December 2147485547, the first second whose local year is out of reach
# at UTC+5:30; the clocks start ten minutes and forty seconds later.
last_year_ends=67768036191657000
shift_by=$((last_year_ends + 10 * 60 + 40 - $(date +%s)))
fake=(env LD_PRELOAD="$faketime" FAKETIME="+$shift_by" FAKETIME_DONT_FAKE_MONOTONIC=1
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0")

mkdir east
printf '100 100 1 0 1\r\n\r\n' >east/td.ini
(cd east && exec "${fake[@]}" TZ=QRV-5:30 "$QUORVEL") &
clock=$!
window=$(wait_for_window Tindara "$clock") || fail "no window of the clock"
wait_until ticked "$window" || fail "the clock never ticked"
launch_reference_clock "${fake[@]}" TZ=UTC0
wait_until_like_reference "$window" ||
  fail "the clock does not show UTC's date: $(pixels_unlike_reference "$window") pixels differ"
echo "ok: past the C library's years the clock showed the date and time of UTC"
