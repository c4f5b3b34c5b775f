#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# The system's time zone changes under a running clock that has no TZ (/etc/localtime replaced,
# as a desktop's date and time settings do): after the next minute change the clock shows the
# new zone's time. The swap happens in a private mount namespace, for this clock alone; both
# clocks here run on a clock shifted by libfaketime so that the minute changes soon, and the
# swapped one must then look exactly like a clock started in the new zone.
set -euo pipefail
here=$(dirname "$0")
source "$here/window_tools.sh"
if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
  echo "skipped: swapping /etc/localtime for one program needs root and unshare -m"
  exit 77
fi
if [ ! -e /etc/localtime ]; then
  echo "skipped: this system has no /etc/localtime to swap"
  exit 77
fi
faketime=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n1)
[ -n "$faketime" ] || fail "libfaketime is not installed (scripts/setup.sh installs it)"
zones=/usr/share/zoneinfo
[ -f $zones/Etc/GMT+5 ] && [ -f $zones/Etc/GMT-6 ] || fail "tzdata is not installed"
begin_session
export XDG_RUNTIME_DIR=$work

# Shift the clocks so that the clock starts at second 0 of minute 20 of the hour, with a minute
# for its start; whole-hour zones keep the minute. The run stays inside minutes 1-58.
now=$(date +%s)
shift_by=$(((20 * 60 - now % 3600 + 3600) % 3600))
echo "+$shift_by" >"$work/shift"
# AddressSanitizer lets the preloaded library go first.
fake=(env LD_PRELOAD="$faketime" FAKETIME_DONT_FAKE_MONOTONIC=1
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0")

# The clock under test: UTC-5 at first, from /etc/localtime, without TZ.
mkdir swapped
(cd swapped && unshare -m bash -c '
  mount --bind "$1/Etc/GMT+5" /etc/localtime
  env -u TZ "${@:3}" &
  echo $! >pid
  while [ ! -e swap ]; do sleep 0.05; done
  mount --bind "$1/Etc/GMT-6" /etc/localtime
  touch swapped
  wait
' zones "$zones" "${fake[@]}" FAKETIME_NO_CACHE=1 FAKETIME_TIMESTAMP_FILE="$work/shift" "$QUORVEL") &
namespace=$!
# The namespace's shell waits for the swap: it is let go on, so that it ends after the clock.
trap 'kill $(cat swapped/pid 2>/dev/null) "${reference:-}" 2>/dev/null || true; touch swapped/swap
      wait "$namespace" 2>/dev/null || true; stop_x_session; rm -rf "$work"' EXIT
wait_until test -s swapped/pid || fail "the clock did not start"
clock=$(cat swapped/pid)
window=$(wait_for_window Tindara "$clock") || fail "no window of the clock"
wait_until ticked "$window" || fail "the clock never ticked"
move_on_to_second_40

# Now UTC+6, before the minute changes.
touch swapped/swap
wait_until test -e swapped/swapped || fail "could not swap /etc/localtime"
[ "$(date +%s)" -lt "$minute_change" ] || fail "too slow: the minute changed before the swap"
sleep $((minute_change + 1 - $(date +%s)))

# A clock started in UTC+6 at the same instant, placed beside it.
launch_reference_clock "${fake[@]}" FAKETIME="+$shift_by" TZ=Etc/GMT-6
wait_until_like_reference "$window" ||
  fail "the clock does not show the new zone: $(pixels_unlike_reference "$window") pixels differ"
echo "ok: the swapped zone showed after the next minute change"
