#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# The system clock jumps a whole day within the hour under a running clock, as after a laptop
# slept from one evening to the next: from the next minute change on, the clock must look
# exactly like a clock started on the new day (the date label and the second label's date
# included), though no hour changed. libfaketime shifts the time of both clocks; the running
# one reads its shift from a file that the test rewrites.
set -euo pipefail
here=$(dirname "$0")
source "$here/window_tools.sh"
need_faketime
begin_session
export XDG_RUNTIME_DIR=$work TZ=UTC0
trap 'kill "${clock:-}" "${reference:-}" 2>/dev/null || true; stop_x_session; rm -rf "$work"' EXIT

# Shift the time so that the clock starts at second 0 of minute 20 of the hour, with a minute
# for its start; the run stays inside minutes 1-58.
now=$(date +%s)
shift_by=$(((20 * 60 - now % 3600 + 3600) % 3600))
day=$((24 * 3600))
# AddressSanitizer lets the preloaded library go first.
fake=(env LD_PRELOAD="$faketime" FAKETIME_DONT_FAKE_MONOTONIC=1 FAKETIME_NO_CACHE=1
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0")

echo "+$shift_by" >"$work/shift"
mkdir jumped
(cd jumped && exec "${fake[@]}" FAKETIME_TIMESTAMP_FILE="$work/shift" "$QUORVEL") &
clock=$!
window=$(wait_for_window Tindara "$clock") || fail "no window of the clock"
wait_until ticked "$window" || fail "the clock never ticked"
move_on_to_second_40

# One day later, at the same hour and minute, before the minute changes.
echo "+$((shift_by + day))" >"$work/shift.new"
mv "$work/shift.new" "$work/shift"
[ "$(date +%s)" -lt "$minute_change" ] || fail "too slow: the minute changed before the jump"
sleep $((minute_change + 1 - $(date +%s)))

# A clock started on the new day at the same instant, placed beside it.
launch_reference_clock "${fake[@]}" FAKETIME="+$((shift_by + day))"
wait_until_like_reference "$window" ||
  fail "the clock does not show the new date: $(pixels_unlike_reference "$window") pixels differ"
echo "ok: the new date showed at the next minute change"
