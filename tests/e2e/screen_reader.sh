#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# What a screen reader finds and hears, through the real accessibility bus: a private session
# bus, the AT-SPI registry, the clock on a private X server with openbox, and a pyatspi client
# (screen_reader.py) reading its tree. The clock runs on a clock shifted by libfaketime so that
# a minute changes soon after the start. Then the keyboard alone opens the popup menu, walks
# it, toggles an option and closes it again. What Orca says of it all: orca_speech.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/accessibility_session.sh"
own_session_bus "$0" "$@"
source "$here/window_tools.sh"
# The system's python, which has pyatspi; not whatever python comes first on PATH.
# A call that gets no answer gives up after a while.
reader=(/usr/bin/python3 "$here/screen_reader.py")
tree() { timeout 20 "${reader[@]}" tree; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  fail "python3-pyatspi is not installed (scripts/setup.sh installs it)"
faketime=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n1)
[ -n "$faketime" ] || fail "libfaketime is not installed (scripts/setup.sh installs it)"
begin_session

# The accessibility bus (started by the session bus when first asked for) and its registry
# come first, as on a desktop with a screen reader; accessibility is not switched on.
start_accessibility_bus
trap 'kill "${clock:-}" "$registry" 2>/dev/null || true; stop_x_session; rm -rf "$work"' EXIT
registry_answers() {
  local answer
  answer=$(tree 2>&1) || true
  [[ $answer == *"no application"* ]]
}
wait_until registry_answers || fail "the registry does not answer"

# It is second 40 of minute 20 for the clock, in UTC: its minute changes 20 seconds from now.
now=$(date +%s)
shift_by=$(((20 * 60 + 40 - now % 3600 + 3600) % 3600))
minute_change=$((now + 20))
clock_time() { date -u -d "@$(($1 + shift_by))" "+$2"; }
env LD_PRELOAD="$faketime" FAKETIME="+$shift_by" FAKETIME_DONT_FAKE_MONOTONIC=1 \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" TZ=UTC LANG=C.UTF-8 LC_ALL= \
  "$QUORVEL" &
clock=$!
window=$(wait_for_window Tindara "$clock") || fail "no window titled Tindara"
wait_until ticked "$window" || fail "the clock never ticked"

# Listens from now until just after the minute change: the clock's name changes once then,
# and no other second changes anything. The event carries the new name.
[ "$(date +%s)" -le $((minute_change - 4)) ] || fail "too slow: the minute is about to change"
timeout 40 "${reader[@]}" names $((minute_change + 2 - $(date +%s))) >events.txt &
listener=$!

# Openbox gives the frameless window the focus, as it does any new window, and Alt+Tab
# brings it back from another window.
focused() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
wait_until focused "$window" || fail "the window manager did not give the clock the focus"
xmessage -geometry +600+500 other 2>/dev/null &
other=$!
other_window=$(wait_for_window xmessage) || fail "no other window"
wait_until focused "$other_window" || fail "the other window did not get the focus"
# On a loaded machine the keys now and then change nothing, the other window keeping the focus
# (3 runs in 28 of a sanitized clock beside ten busy cores): they go again while it does.
alt_tab_back() {
  for _ in 1 2 3 4 5; do
    xdotool key alt+Tab
    for _ in $(seq 60); do
      focused "$window" && return 0
      sleep 0.05
    done
    echo "note: the focus did not come back; Alt+Tab again" >&2
  done
  return 1
}
alt_tab_back || fail "Alt+Tab did not bring the focus back to the clock"
kill "$other"

# The heard lines of the tree whose path starts with $1, from screen_reader.py. Whether the
# open menu itself, rather than an item of it, counts as focused is left to Qt; the clock's
# role has a name in some releases of the AT-SPI library ("clock") and not in others.
heard() {
  tree | awk -F'\t' -v OFS='\t' -v at="$1" '
    index($1, at) != 1 { next }
    $1 == "0.1" { $5 = "" }
    $1 == "0.0" { $2 = "" }
    { print }'
}
# Waits until the lines under $2 are exactly $3, or what the function $3 prints for the
# clock's time when the tree was read; $1 names the case.
expect_heard() {
  local what=$1 at=$2 want=$3 got start
  for _ in $(seq 60); do
    start=$(date +%s)
    got=$(heard "$at") || fail "$what: the tree could not be read"
    if declare -F "$want" >/dev/null; then
      # Read within one minute of the clock's, or read again.
      [ "$(clock_time "$start" %M)" = "$(clock_time "$(date +%s)" %M)" ] || continue
      [ "$got" = "$("$want" "$start")" ] && return 0
    else
      [ "$got" = "$want" ] && return 0
    fi
    sleep 0.25
  done
  fail "$what: heard
$got
expected
$(if declare -F "$want" >/dev/null; then "$want" "$start"; else echo "$want"; fi)"
}
tab=$'\t'
line() {
  local IFS=$tab
  echo "$*"
}

# The window is a frame named by its caption; the clock inside reads the time, and says it is
# a clock and the date in words (British English, as C's locale writes it).
window_and_clock() {
  line 0 frame Tindara '' -
  line 0.0 '' "$(clock_time "$1" %-H:%M)" "Clock, $(LC_ALL=C clock_time "$1" '%A, %-d %B %Y')" focused
}
expect_heard "the window and its clock" 0 window_and_clock

wait "$listener" || fail "could not listen to the clock"
# The clock's role is left out, as in the tree.
[ "$(cut -f1,3 events.txt)" = "$(line accessible-name "$(clock_time "$minute_change" %-H:%M)")" ] ||
  fail "from second 40 to the minute change heard
$(cat events.txt)
expected only the new name"

# The popup menu by keyboard alone. Each case presses keys, then the menu is heard as given
# ("closed": not in the tree, and no popup window).
# Opened from the keyboard, the menu is named after the window and its first item is current.
menu() { # <state of the first option> <state of the second>
  line 0.1 "popup menu" Tindara '' ''
  line 0.1.0 "check box" "常に手前に表示" "Keep the clock above other windows" "$1"
  line 0.1.1 "check box" "秒針に日付を表示" "Show the date on the circling label" "$2"
  line 0.1.2 "menu item" "隠す" "Minimize the clock" -
  line 0.1.3 "menu item" "終了" "Close the clock" -
}
cases=(
  "the Menu key opens the menu on its first item|Menu|$(menu checked,focused checked)"
  "Down reaches the second item|Down|$(menu checked checked,focused)"
  "Escape closes it|Escape|closed"
  "Shift+F10 opens it on its first item|shift+F10|$(menu checked,focused checked)"
  "Down and Return toggle the date option|Down Return|closed"
  "the date option is heard as off|Menu|$(menu checked,focused -)"
  "Escape closes it again|Escape|closed"
)
for case in "${cases[@]}"; do
  IFS='|' read -r what keys want <<<"${case//$'\n'/$'\r'}"
  want=${want//$'\r'/$'\n'}
  for key in $keys; do
    xdotool key "$key"
    sleep 0.1
  done
  if [ "$want" = closed ]; then
    expect_heard "$what" 0.1 ""
    [ -z "$(popup_windows "$clock" "$window")" ] || fail "$what: a popup window is still mapped"
  else
    expect_heard "$what" 0.1 "$want"
  fi
done

# The menu opens with its corner at the window's centre.
xdotool key Menu
wait_until test -n "$(popup_windows "$clock" "$window")" || fail "the menu did not open again"
menu_at=$(window_position "$(popup_windows "$clock" "$window" | head -n1)")
IFS=, read -r x y <<<"$(window_position "$window")"
[ "$menu_at" = "$((x + 99)),$((y + 99))" ] || fail "the menu opened at $menu_at, window at $x,$y"
xdotool key Escape
stop_clock
