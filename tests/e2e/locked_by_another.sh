#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Another user who may only read td.ini takes its lock (as saves of clocks take turns by) and
# keeps it. The clock still ends at SIGTERM and at the loss of the X display, as usual: it
# waits a moment for the lock, writes the file without it and says so in one line. In the
# user's own folder, in a sticky folder anyone may write, and for root's clock on a file of
# two names (which root too writes in place).
set -euo pipefail
here=$(dirname "$0")
source "$here/window_tools.sh"
source "$here/other_users.sh"
begin_user_session
holder=
trap 'kill "${clock:-}" ${holder:+"$holder"} 2>/dev/null || true; stop_x_session; rm -rf "$work"' EXIT
# Qt ends the process from inside the event loop when the display goes; LeakSanitizer cannot
# tell that from a leak.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
mkdir -m 0755 own
mkdir -m 1777 shared
mkdir -m 0755 roots
chown "$clock_user:$clock_user" own

# Makes td.ini in the folder, readable by all and owned by the given user, and has the other
# user lock it through a descriptor opened for reading; sets $holder.
lock_as_other_user() {
  local owner=$1
  printf '100 100 0 7 0\r\nHello\r\n' >td.ini
  chown "$owner:$owner" td.ini
  chmod 0644 td.ini
  rm -f ../held
  # setpriv itself, not a subshell around it, so that $holder is the locking process.
  setpriv --reuid="$other_user" --regid="$other_user" --clear-groups /usr/bin/python3 -c '
import fcntl, sys, time
f = open("td.ini", "rb")
fcntl.flock(f, fcntl.LOCK_EX)
print("held", flush=True)
time.sleep(600)' >../held &
  holder=$!
  wait_until grep -q held ../held || fail "the other user could not lock td.ini"
}

release_lock() {
  kill "$holder"
  wait "$holder" 2>/dev/null || true
  holder=
}

line="quorvel: another program kept td.ini locked for 1000 ms; saved it without the lock"
said_once() {
  [ "$(grep -cxF "$line" ../stderr.txt)" -eq 1 ] || fail "$1: stderr was: $(cat ../stderr.txt)"
}

for run in own shared roots; do
  cd "$run"
  owner=$clock_user
  [ "$run" != roots ] || owner=0
  lock_as_other_user "$owner"
  if [ "$run" = roots ]; then
    ln td.ini second-name
    launch_clock "$run" 2>../stderr.txt
  else
    launch_clock_as_user "$run" 2>../stderr.txt
  fi
  wait_until ticked "$window" || fail "$run: the clock never ticked"
  xdotool windowmove "$window" 300 200
  wait_until position_is "$window" 300,200 || fail "$run: not moved, at $(window_position "$window")"
  stop_clock "$run"
  file_is "$run" $'200 300 0 8 0\r\nHello\r\n'
  said_once "$run"
  release_lock
  cd ..
done

# The X server goes while the lock is held: the clock saves as it would without the lock.
cd own
lock_as_other_user "$clock_user"
launch_clock_as_user "display lost" 2>../stderr.txt
wait_until ticked "$window" || fail "display lost: the clock never ticked"
kill -KILL "$XVFB_PID"
wait_until ended "$clock" || fail "display lost: still running after fifteen seconds"
status=0
wait "$clock" || status=$?
clock=
[ "$status" -eq 1 ] || fail "display lost: exit status $status, not 1"
file_is "display lost" $'100 100 0 8 0\r\nHello\r\n'
said_once "display lost"
grep -qxF 'quorvel: the connection to the X display broke' ../stderr.txt ||
  fail "display lost: stderr was: $(cat ../stderr.txt)"
release_lock
echo "ok: a lock another user keeps on td.ini delays the clock's end a moment, and the settings are saved"
