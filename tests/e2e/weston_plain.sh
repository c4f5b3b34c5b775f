#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Under a Wayland compositor without layers (weston, headless) and without X, the clock runs
# as a plain Wayland window, as before there were layers: it says in one line that it cannot
# place its window or keep it on top, runs in shared memory, and at its end keeps the place it
# was given.
set -euo pipefail
source "$(dirname "$0")/wayland_tools.sh"
begin_wayland_work weston
started weston --backend=headless-backend.so --socket=wayland-quorvel --idle-time=0 \
  >"$work/compositor.log" 2>&1
await_wayland_socket

printf '100 150 1 0 1\r\n\r\n' >"$work/clock/td.ini"
chmod 666 "$work/clock/td.ini"
# Mesa's driver, built without frame pointers, leaves an allocation of its own behind and is
# unloaded before LeakSanitizer reports: only the slow unwinder reaches the caller by which
# tests/lsan.supp knows it.
launch_wayland_clock ${LSAN_OPTIONS:+LSAN_OPTIONS=$LSAN_OPTIONS:fast_unwind_on_malloc=0}
said() { grep -q 'cannot place its window or keep it on top' "$work/clock.err"; }
wait_until said || fail "no line about what plain Wayland lacks: $(cat "$work/clock.err")"
kill -0 "$clock" 2>/dev/null || fail "the clock ended: $(cat "$work/clock.err")"
maps_no_mesa "$clock"
kill -TERM "$clock"
wait_until ended "$clock" || fail "the clock still runs fifteen seconds after SIGTERM: $(cat "$work/clock.err")"
status=0
wait "$clock" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$work/clock.err")"
[ "$(wc -l <"$work/clock.err")" -eq 1 ] || fail "stderr was: $(cat "$work/clock.err")"
# The hour counter is one up once the first tick has come, which it may not have yet.
line=$(head -n1 "$work/clock/td.ini")
[[ $line == "100 150 1 "[01]" 1"* ]] || fail "td.ini begins '$line', not '100 150 1 0 1' or '... 1 1 1'"
echo "ok: a plain Wayland window said what it lacks and kept its place"
