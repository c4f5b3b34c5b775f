#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# SIGTERM ends the real program with status 0 and the settings saved, whatever it is doing:
# just started, with its popup menu open, minimized. Each run starts in an empty directory.
set -euo pipefail
source "$(dirname "$0")/window_tools.sh"
begin_session

menu_open() { [ -n "$(popup_windows "$clock" "$window")" ]; }

# Starts the clock in a fresh directory named after the run.
start_clock() {
  mkdir "$work/$1"
  cd "$work/$1"
  launch_clock "$1"
}

# The defaults of a first run, before and after its first tick (one hour change counted).
before_tick=$'100 100 1 0 1\r\n\r\n'
after_tick=$'100 100 1 1 1\r\n\r\n'

# Just started: one top-level window shows; the first tick, due 100 ms after start, may or
# may not have come.
start_clock started
windows=$(xdotool search --onlyvisible --pid "$clock" | wc -l)
[ "$windows" -eq 1 ] || fail "started: expected one visible window, found $windows"
stop_clock started
file_is started "$before_tick" "$after_tick"

# The popup menu open: it runs a loop of its own, which the signal ends too; no item runs.
start_clock menu
wait_until ticked "$window" || fail "menu: the clock never ticked"
xdotool mousemove 200 195 click 3
wait_until menu_open || fail "menu: no menu after a right click"
stop_clock menu
file_is menu "$after_tick"

# Minimized: the place of the restored window is saved.
start_clock minimized
wait_until ticked "$window" || fail "minimized: the clock never ticked"
minimize "$window" || fail "minimized: could not minimize the window"
stop_clock minimized
file_is minimized "$after_tick"

echo "ok: SIGTERM just after start, with the menu open and while minimized: exit 0, settings saved"
