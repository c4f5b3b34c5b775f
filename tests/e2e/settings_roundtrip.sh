#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Settings across runs of the real program: a first run in an empty directory, ended with
# SIGTERM, leaves the defaults with one hour change; a run from an edited file opens where
# the file says and writes it back; a run ended while minimized saves the restored place.
set -euo pipefail
source "$(dirname "$0")/window_tools.sh"
begin_session

# First run: no file, so the defaults; one hour change seen.
[ -z "$(ls -A)" ] || fail "the directory is not empty"
launch_clock
wait_until position_is "$window" 100,100 || fail "first run at $(window_position "$window")"
wait_until ticked "$window" || fail "the clock never ticked"
stop_clock first
file_is first $'100 100 1 1 1\r\n\r\n'
[ "$(stat -c %s td.ini)" -eq 17 ] || fail "$(stat -c %s td.ini) bytes"

# An edited file: top 250, left 330, an ordinary window, hour count 7, the caption shown.
printf '250 330 0 7 0\r\nHello\r\n' >td.ini
launch_clock
wait_until position_is "$window" 330,250 || fail "edited run at $(window_position "$window")"
wait_until state_lacks "$window" _NET_WM_STATE_ABOVE || fail "above although the file says not"
wait_until ticked "$window" || fail "the clock never ticked"
stop_clock edited
file_is edited $'250 330 0 8 0\r\nHello\r\n'

# Ended while minimized: the place of the restored window is saved.
launch_clock
wait_until position_is "$window" 330,250 || fail "third run at $(window_position "$window")"
wait_until ticked "$window" || fail "the clock never ticked"
minimize "$window" || fail "could not minimize the window"
stop_clock minimized
file_is minimized $'250 330 0 9 0\r\nHello\r\n'
echo "ok: first run wrote the defaults, the edited place was used and kept"
