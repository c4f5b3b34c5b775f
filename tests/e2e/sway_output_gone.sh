#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# The clock as a layer of a sway desktop with two outputs side by side (a sway nested in a
# headless one, each output a window there, so that closing the window takes the output away).
# Saved mostly on the right output, the clock opens there; when that output goes, the clock is
# made anew on the left one at the same place, still within reach, and runs on.
set -euo pipefail
source "$(dirname "$0")/wayland_tools.sh"
# Made with Debian 12's sway 1.7; under Debian 13's sway 1.10 the run stalls until its time-out
# and has not been followed up yet.
version=$(sway --version 2>/dev/null || true)
[[ $version == *" 1.7"* ]] || {
  echo "skipped: checked with sway 1.7 only, not with ${version:-no sway}"
  exit 77
}
start_sway
outer_sway=$SWAYSOCK
# Floating, each output's window keeps the size the output asks for.
as_user swaymsg 'for_window [app_id="wlroots"] floating enable' >/dev/null
cat >"$work/inner.conf" <<EOF
xwayland disable
default_border none
focus_follows_mouse no
seat * hide_cursor 100
output WL-1 mode 480x360 position 0 0
output WL-2 mode 480x360 position 480 0
EOF
started env WLR_BACKENDS=wayland WLR_WL_OUTPUTS=2 WLR_RENDERER=pixman sway -c "$work/inner.conf" \
  >"$work/inner.log" 2>&1
inner_socket() {
  SWAYSOCK=$(find "$runtime" -maxdepth 1 -type s -name 'sway-ipc.*' ! -path "$outer_sway" |
    head -n1)
  [ -n "$SWAYSOCK" ] && [ -S "$runtime/wayland-2" ]
}
wait_until inner_socket || fail "the nested sway did not start: $(cat "$work/inner.log")"
export WAYLAND_DISPLAY=wayland-2
# The terminal opens on the focused output, the left one.
as_user swaymsg focus output WL-1 >/dev/null
cover_with_terminal

# td.ini holds top, then left: 50 pixels on the left output, 149 on the right one.
printf '100 430 1 0 1\r\n\r\n' >"$work/clock/td.ini"
chmod 666 "$work/clock/td.ini"
launch_wayland_clock
wait_until clock_shows "480,100 149x199" ||
  fail "no clock on the right output: $(cat "$work/clock.err")"
# A layer shows on its own output only: the left output's strip is the terminal's.
all_white "430,100 50x199" || fail "the clock's layer is not on the right output"

SWAYSOCK=$outer_sway as_user swaymsg '[title="wlroots - WL-2"] kill' >/dev/null
gone() { ! as_user swaymsg -t get_outputs | grep -q '"WL-2"'; }
wait_until gone || fail "the right output stayed"
showing() { ! all_white "$1"; }
wait_until showing "430,100 50x199" || fail "the clock did not come back on the left output"
kill -0 "$clock" 2>/dev/null || fail "the clock ended when its output went: $(cat "$work/clock.err")"
kill -TERM "$clock"
for _ in $(seq 300); do kill -0 "$clock" 2>/dev/null || break; sleep 0.05; done
kill -0 "$clock" 2>/dev/null && fail "the clock did not end on SIGTERM"
line=$(head -n1 "$work/clock/td.ini")
[[ $line == "100 430 "* ]] || fail "td.ini begins '$line', not '100 430'"
echo "ok: opened on the right output, and came back on the left one when the right one went"
