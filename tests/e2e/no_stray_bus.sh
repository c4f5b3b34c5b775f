#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Nothing the clock starts outlives it. In an X session without a session bus (a plain X
# session, a terminal over ssh -X), the D-Bus library would start a bus of its own for the
# clock, through dbus-launch, and that daemon would stay until the X server ends. With a bus,
# the clock still uses it.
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

unset DBUS_SESSION_BUS_ADDRESS
before=$(bus_processes)
launch_clock "without a bus"
wait_until ticked "$window" || fail "the clock never ticked"
stop_clock "without a bus"
left=$(comm -13 <(sort <<<"$before") <(bus_processes | sort))
[ -z "$left" ] || fail "left running after the clock: $(ps -o pid=,args= -p "${left//$'\n'/,}")"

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
