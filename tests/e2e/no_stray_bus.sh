#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Nothing the clock starts outlives it. In an X session without a session bus (a plain X
# session, a terminal over ssh -X), the D-Bus library would start a bus of its own for the
# clock, through dbus-launch, and that daemon would stay until the X server ends: also when
# the bus address is set but empty, or the user's bus is a link to a socket. With a bus, the
# clock still uses it.
set -euo pipefail
here=$(dirname "$0")
source "$here/window_tools.sh"
command -v dbus-launch >/dev/null ||
  fail "dbus-launch is not installed (dbus-x11; scripts/setup.sh installs it)"
begin_session
export XDG_RUNTIME_DIR=$work # no user bus there either

# D-Bus processes started for an X display: they carry its DISPLAY in their environment. The
# display's number may have served an earlier session, so only new ones count.
bus_processes() {
  local pid
  for pid in $(pgrep -x 'dbus-daemon|dbus-launch'); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "DISPLAY=$DISPLAY" && echo "$pid"
  done
  return 0
}

# One run of the clock where there is no bus: nothing of D-Bus may be left behind.
run_without_bus() {
  local before left
  before=$(bus_processes)
  launch_clock "$1"
  wait_until ticked "$window" || fail "$1: the clock never ticked"
  stop_clock "$1"
  left=$(comm -13 <(sort <<<"$before") <(bus_processes | sort))
  [ -z "$left" ] || fail "$1: left running after the clock: $(ps -o pid=,args= -p "${left//$'\n'/,}")"
  [ ! -e "$work/.dbus" ] || fail "$1: the clock wrote $work/.dbus"
}
export HOME=$work

unset DBUS_SESSION_BUS_ADDRESS
run_without_bus "without a bus"
# The D-Bus library takes an empty address for none.
DBUS_SESSION_BUS_ADDRESS='' run_without_bus "an empty bus address"
# The library looks at the bus socket's own name, so a link to a socket is no bus to it.
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$work/real-bus"
ln -s real-bus "$work/bus"
run_without_bus "a link to a socket as the user's bus"
rm "$work/bus" "$work/real-bus"

# With a bus: the clock is one of its connections.
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 --address="unix:path=$work/other-bus")
DBUS_SESSION_BUS_ADDRESS=$(head -n1 <<<"$bus")
export DBUS_SESSION_BUS_ADDRESS
bus_pid=$(tail -n1 <<<"$bus")
trap 'kill "${clock:-}" "$bus_pid" 2>/dev/null || true; stop_x_session; rm -rf "$work"' EXIT
on_the_bus() {
  local name
  for name in $(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.ListNames | grep -o '":[0-9.]*"' | tr -d '"'); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" | grep -qw "uint32 $1" &&
      return 0
  done
  return 1
}
launch_clock "with a bus"
wait_until on_the_bus "$clock" || fail "the clock did not connect to the session bus"
stop_clock "with a bus"
echo "ok: no D-Bus daemon outlived the clock; a bus that was there was used"
