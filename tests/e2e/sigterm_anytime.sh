#!/usr/bin/env bash
# SIGTERM ends the real program with status 0 and the settings saved, whatever it is doing:
# just started, with its popup menu open, minimized. Each run starts in an empty directory.
set -euo pipefail
here=$(dirname "$0")
source "$here/window_tools.sh"
begin_session
zone=$(steady_time_zone)

menu_open() { [ -n "$(popup_windows "$clock" "$window")" ]; }

start_clock() {
  local dir="$work/$1"
  mkdir "$dir"
  cd "$dir"
  TZ=$zone "$QUORVEL" &
  clock=$!
  window=$(wait_for_window Tindara) || fail "$1: no window titled Tindara"
}

# The process has ended (a zombie until waited for), or is not there.
ended() {
  local state
  state=$(ps -o stat= -p "$1") || return 0
  [[ $state == Z* ]]
}

terminate_clock() {
  kill -TERM "$clock"
  wait_until ended "$clock" || fail "$1: still running five seconds after SIGTERM"
  local status=0
  wait "$clock" || status=$?
  clock=
  [ "$status" -eq 0 ] || fail "$1: exit status $status after SIGTERM"
}

# The defaults of a first run, before and after its first tick (one hour change counted).
before_tick=$'100 100 1 0 1\r\n\r\n'
after_tick=$'100 100 1 1 1\r\n\r\n'

# td.ini holds exactly one of the expected texts.
file_is() {
  local what=$1 held expected
  shift
  held=$(cat td.ini 2>/dev/null; echo .)
  for expected in "$@"; do
    [ "$held" = "$expected." ] && return 0
  done
  fail "$what: td.ini holds $(od -c td.ini 2>&1), expected $(printf '%q ' "$@")"
}

# Just started: the first tick, due 100 ms after start, may or may not have come.
start_clock started
terminate_clock started
file_is started "$before_tick" "$after_tick"

# The popup menu open: it runs a loop of its own, which the signal ends too; no item runs.
start_clock menu
wait_until ticked "$window" || fail "menu: the clock never ticked"
xdotool mousemove 200 195 click 3
wait_until menu_open || fail "menu: no menu after a right click"
terminate_clock menu
file_is menu "$after_tick"

# Minimized: the place of the restored window is saved.
start_clock minimized
wait_until ticked "$window" || fail "minimized: the clock never ticked"
xdotool windowminimize "$window"
wait_until iconic "$window" || fail "minimized: could not minimize the window"
terminate_clock minimized
file_is minimized "$after_tick"

echo "ok: SIGTERM just after start, with the menu open and while minimized: exit 0, settings saved"
