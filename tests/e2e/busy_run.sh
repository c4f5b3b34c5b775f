#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# A run that starts one of each kind of process the end-to-end tests start, for
# nothing_left.sh, then says "all started" and waits to be killed: the X server and openbox,
# a session bus with the accessibility bus and registry, the clock, a daemon that leaves its
# parent for init, a process in a namespace of its own as Orca's, and one as the ordinary
# user with a reset environment. Each carries $QUORVEL_LEFT_TOKEN in its environment or, when
# that is reset, on its command line.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/accessibility_session.sh"
own_session_bus "$0" "$@"
source "$here/window_tools.sh"
begin_session
start_accessibility_bus
launch_clock
setsid bash -c 'sleep "$QUORVEL_LEFT_TOKEN" &'
if [ "$(id -u)" -eq 0 ]; then
  setpriv --reuid=65534 --regid=65534 --clear-groups --reset-env sleep "$QUORVEL_LEFT_TOKEN" &
  unshare --pid --fork --kill-child --mount-proc sleep "$QUORVEL_LEFT_TOKEN" &
fi
echo "all started"
sleep "$QUORVEL_LEFT_TOKEN"
