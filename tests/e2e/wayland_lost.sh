#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# The Wayland compositor ends under the clock, as the X server may at logout: the clock says so
# in one line of its own, ends with status 1, and td.ini holds what the run had (the hour
# counter one up), as at the X display's loss. How the compositor ends is the argument: sway
# killed (kill), ended (term), told to exit (exit), killed with the clock's menu open (menu) or
# while the clock starts (start); weston killed under the clock as a plain window (weston).
# While it starts, the clock may not have read td.ini yet: then it leaves the file as it was.
set -euo pipefail
source "$(dirname "$0")/wayland_tools.sh"
how=${1:?how the compositor ends: kill, term, exit, menu, start or weston}
# Qt's Wayland plugin ends the process from inside the event loop; LeakSanitizer cannot tell
# that from a leak.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

if [ "$how" = weston ]; then
  begin_wayland_work weston
  started weston --backend=headless-backend.so --socket=wayland-quorvel --idle-time=0 \
    >"$work/compositor.log" 2>&1
  await_wayland_socket
else
  [ "$how" != menu ] || [ -n "${QUORVEL_WAYLAND_POINTER:-}" ] ||
    skip "no virtual pointer tool (QUORVEL_WAYLAND_POINTER)"
  start_sway
  [ "$how" != menu ] || cover_with_terminal
fi
compositor=${started_pids[0]}

# Line ends that the save writes otherwise, so that a save shows even before the first tick.
old=$'100 150 1 0 1\nHello\n'
printf '%s' "$old" >"$work/clock/td.ini"
chmod 666 "$work/clock/td.ini"
launch_wayland_clock

# The clock has connected to the compositor: it holds a socket (it has no other here).
connected() { ls -l "/proc/$clock/fd" 2>/dev/null | grep -q 'socket:'; }
case $how in
  start) wait_until connected || fail "the clock never connected" ;;
  weston)
    # No screenshots there: the window has a picture once Qt has mapped a buffer for it.
    painted() { grep -q 'memfd:wayland-shm' "/proc/$clock/maps" 2>/dev/null; }
    wait_until painted || fail "the clock showed no window: $(cat "$work/clock.err")"
    ;;
  *) wait_until clock_shows "150,100 199x199" || fail "no clock at 150,100" ;;
esac
if [ "$how" = menu ]; then
  # Opened at the clock's centre, the menu reaches right of the clock, over the white terminal.
  start_pointer
  pointer to 250 195 1024 768
  menu_open() { ! all_white "355,205 20x20"; }
  # On a loaded machine a first click has once left no menu (the clock's first input under a
  # compositor that had just started): the click goes again while no menu shows.
  for try in 1 2 3; do
    pointer press right
    pointer release right
    wait_until menu_open && break
    [ "$try" -lt 3 ] || fail "no menu right of the pointer"
    echo "note: no menu after a right click; again" >&2
  done
fi

case $how in
  kill | menu | start | weston) kill -KILL "$compositor" ;;
  term) kill -TERM "$compositor" ;;
  exit) as_user swaymsg exit >/dev/null 2>&1 || true ;;
esac
wait_until ended "$clock" || fail "the clock still runs fifteen seconds after the compositor's end"
status=0
wait "$clock" || status=$?
[ "$status" -eq 1 ] || fail "exit status $status, not 1: $(cat "$work/clock.err")"
line='quorvel: the connection to the Wayland display broke'
holds() { printf '%s' "$1" | cmp -s - "$work/clock/td.ini"; }
if [ "$how" = start ] && holds "$old"; then
  # Ended before the settings were read, maybe before Qt had the display: nothing to save.
  ! grep -qxF "quorvel: cannot reach the Wayland display \"$WAYLAND_DISPLAY\" (WAYLAND_DISPLAY)" \
    "$work/clock.err" || line=$(cat "$work/clock.err")
else
  # The first tick counts an hour; it may not have come while the clock starts, and weston
  # has no screenshots to wait for it by.
  holds $'100 150 1 1 1\r\nHello\r\n' ||
    { [[ $how == @(start|weston) ]] && holds $'100 150 1 0 1\r\nHello\r\n'; } ||
    fail "td.ini holds $(od -c "$work/clock/td.ini"); stderr: $(cat "$work/clock.err")"
fi
# Besides what a plain Wayland window lacks, said at start.
said=$(grep -vF 'cannot place its window or keep it on top' "$work/clock.err" || true)
[ "$said" = "$line" ] ||
  fail "stderr was: $(cat "$work/clock.err")"
echo "ok: the compositor's end ($how) ended the clock with one line, the settings saved"
