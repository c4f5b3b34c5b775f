#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# An accessibility bus that never answers cannot stop the clock: on a private session bus,
# org.a11y.Bus is owned by a fake launcher (silent_accessibility_bus.py) whose bus address is
# a socket that takes the connection and says nothing. Whether that owner is there when the
# clock starts or takes the name once it runs, the clock goes on drawing its seconds, and
# SIGTERM ends it within a few seconds with td.ini written.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/accessibility_session.sh"
own_session_bus "$0" "$@"
source "$here/window_tools.sh"
begin_session
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON AT_SPI_BUS_ADDRESS
trap 'kill ${clock:-} ${launcher:-} 2>/dev/null || true; stop_x_session; rm -rf "$work"' EXIT

start_silent_launcher() {
  rm -f "$work/silent-bus" "$work/launcher.out"
  /usr/bin/python3 "$here/silent_accessibility_bus.py" "$work/silent-bus" >"$work/launcher.out" &
  launcher=$!
  wait_until grep -qx ready "$work/launcher.out" || fail "the fake launcher did not start"
}
stop_silent_launcher() {
  kill "$launcher"
  wait "$launcher" 2>/dev/null || true
  launcher=
}

# The window's pixels now, as a digest.
picture() { xwd -id "$window" -silent | convert xwd:- rgb:- | md5sum; }
# The second hand's label moves every second: two looks 1.5 s apart differ.
still_draws() {
  local before
  before=$(picture)
  sleep 1.5
  [ "$(picture)" != "$before" ]
}

# SIGTERM ends the clock within five seconds, with status 0 and its settings written.
ends_and_saves() {
  local status=0
  rm -f td.ini
  kill -TERM "$clock"
  for _ in $(seq 50); do
    ended "$clock" && break
    sleep 0.1
  done
  ended "$clock" || fail "$1: still running five seconds after SIGTERM"
  wait "$clock" || status=$?
  clock=
  [ "$status" -eq 0 ] || fail "$1: exit status $status"
  [ -s td.ini ] || fail "$1: td.ini was not written"
}

# The owner is there before the clock starts.
start_silent_launcher
launch_clock "a silent bus at start"
wait_until ticked "$window" || fail "a silent bus at start: the clock never ticked"
sleep 2
still_draws || fail "a silent bus at start: the picture stands still"
ends_and_saves "a silent bus at start"
stop_silent_launcher

# The name is taken five seconds after the clock started.
launch_clock "a silent bus later"
wait_until ticked "$window" || fail "a silent bus later: the clock never ticked"
sleep 5
start_silent_launcher
sleep 2
still_draws || fail "a silent bus later: the picture stands still"
ends_and_saves "a silent bus later"
echo "ok: a silent accessibility bus stopped neither the clock nor its end"
