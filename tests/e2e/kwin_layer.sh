#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# The clock as a layer of KDE Plasma's compositor, KWin, under a terminal that covers the
# output: it opens at the place in td.ini and stays above the terminal; a drag moves it by the
# pointer's travel, with a pointer that says where it is and not how far it went (as a tablet
# or a virtual machine's pointer); the menu opens at the pointer and closes on Escape and on a
# click outside it; with stay-on-top off it goes under the terminal at once (KWin 5 keeps a
# layer where it was made) and comes back above it when turned on; 隠す leaves a window that
# KWin minimizes, and un-minimizing and activating it as a taskbar does brings the clock back
# to its place, once; SIGTERM and 終了 save the place and the option.
# KWin runs nested in a private Xvfb, its output one X window there: xdotool drives its pointer
# and keyboard, and the X screen shows what KWin draws.
set -euo pipefail
source "$(dirname "$0")/wayland_tools.sh"
begin_wayland_work kwin_wayland Xvfb xdotool import weston-terminal dbus-daemon dbus-send
# The packaged binary asks for a capability that a container or user namespace cannot grant,
# and then does not start at all; a copy runs without it.
cp "$(command -v kwin_wayland)" "$work/kwin_wayland"

# A private X server, the D-Bus session KWin is driven through, and KWin on one output of
# 1024 x 768, drawn without OpenGL.
exec 9>"$work/display"
started Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset 2>"$work/xvfb.log"
exec 9>&-
read_display() { [ -s "$work/display" ]; }
wait_until read_display || fail "Xvfb did not start"
x_display=:$(head -n1 "$work/display")
bus=unix:path=$runtime/bus
started dbus-daemon --session --nofork --address="$bus"
bus_up() { [ -S "$runtime/bus" ]; }
wait_until bus_up || fail "no D-Bus session"
session=(DISPLAY="$x_display" DBUS_SESSION_BUS_ADDRESS="$bus")
started "${session[@]}" KWIN_COMPOSE=Q "$work/kwin_wayland" --x11-display "$x_display" \
  --width 1024 --height 768 --socket wayland-kwin >"$work/compositor.log" 2>&1
await_wayland_socket
kwin_version=$("$work/kwin_wayland" --version 2>/dev/null | sed -n 's/^kwin //p')

# Runs a KWin script (JavaScript) once, through KWin's own scripting interface (the path of
# a loaded script is /Scripting/ScriptN from KWin 6 on, /N before).
# Each has a name of its own (the file's, which no other has: a list is made in a subshell).
kwin_script() {
  local file reply id
  file=$(mktemp "$work/script.XXXXXX")
  printf '%s\n' "$1" >"$file"
  chmod 644 "$file"
  reply=$(as_user "${session[@]}" dbus-send --session --print-reply --dest=org.kde.KWin \
    /Scripting org.kde.kwin.Scripting.loadScript string:"$file" string:"${file##*/}")
  id=$(echo "$reply" | sed -n 's/^ *int32 //p')
  [ -n "$id" ] || fail "KWin did not load a script: $reply"
  as_user "${session[@]}" dbus-send --session --print-reply --dest=org.kde.KWin \
    "/Scripting/Script$id" org.kde.kwin.Script.run >/dev/null 2>&1 ||
    as_user "${session[@]}" dbus-send --session --print-reply --dest=org.kde.KWin \
      "/$id" org.kde.kwin.Script.run >/dev/null
}

# KWin's windows, one line each: caption, whether minimized, and the frame's box. A script's
# print goes to the compositor's log, each line marked with the run it belongs to.
list_windows() {
  local mark
  mark=$(mktemp "$work/listed.XXXXXX")
  mark=${mark##*/}
  kwin_script "$windows_js
for (const w of windows())
  print('$mark ' + w.caption + ' minimized ' + w.minimized + ' at ' + w.frameGeometry.x + ','
        + w.frameGeometry.y + ' ' + w.frameGeometry.width + 'x' + w.frameGeometry.height);
print('$mark end');"
  listed() { grep -q "$mark end" "$work/compositor.log"; }
  wait_until listed || fail "KWin ran no script: $(cat "$work/compositor.log")"
  sed -n "s/^.*$mark //p" "$work/compositor.log" | grep -v '^end$' || true
}
# KWin 5 names a window a client; 6 a window.
windows_js='function windows() {
  return workspace.windowList ? workspace.windowList() : workspace.clientList();
}
function activate(w) {
  if (workspace.windowList) workspace.activeWindow = w; else workspace.activeClient = w;
}'

# What the output shows in a box "x,y wxh", as a PNG; the pointer and the keyboard.
grab() {
  local geometry
  geometry=$(echo "$1" | sed 's/^\([0-9]*\),\([0-9]*\) \(.*\)$/\3+\1+\2/')
  as_user DISPLAY="$x_display" import -window root -crop "$geometry" +repage png:- >"$2"
}
x_input() { as_user DISPLAY="$x_display" xdotool "$@"; }
# The box shows nothing but the terminal's black: no channel of any pixel is above zero.
all_black() {
  grab "$1" "$work/box.png" || return 1
  [ "$(convert "$work/box.png" -format '%[fx:maxima]' info:)" = 0 ]
}

# A terminal that fills the output but for its title bar, black, showing nothing but its
# cursor at the top left.
started "${session[@]}" weston-terminal --maximized --shell=/bin/cat >"$work/terminal.log" 2>&1
terminal_shows() { all_black "200,400 600x300"; }
wait_until terminal_shows || fail "the terminal never showed"

# td.ini holds top, then left.
printf '100 150 1 0 1\r\n\r\n' >"$work/clock/td.ini"
chmod 666 "$work/clock/td.ini"
launch_wayland_clock "${session[@]}"
wait_until clock_shows "150,100 199x199" || fail "no clock at 150,100 above the terminal"
# Exactly there: the column left of it and the row above it are the terminal's.
wait_until all_black "149,100 1x199" || fail "the clock reaches left of x 150"
wait_until all_black "150,99 199x1" || fail "the clock reaches above y 100"
wait_until all_black "349,100 1x199" || fail "the clock reaches right of x 348"
grep -q 'cannot place' "$work/clock.err" && fail "the clock says it cannot place itself"

# Pressed at the clock's centre, where no label passes, and released 60 right, 40 down.
x_input mousemove 250 195 mousedown 1 mousemove 280 215 mousemove 310 235
clock_shows "150,100 199x199" || fail "the clock followed the pointer while held"
x_input mouseup 1
wait_until clock_shows "210,140 199x199" || fail "the clock is not at 210,140 after the drag"
wait_until all_black "209,140 1x199" || fail "the drag did not land at x 210"
wait_until all_black "210,139 199x1" || fail "the drag did not land at y 140"

# The menu opens at the pointer, right of and below it, over the terminal past the clock's
# right edge; Escape closes it.
menu_box="415,250 20x20"
menu_open() { ! all_black "$menu_box"; }
menu_closed() { all_black "$menu_box"; }
open_menu() {
  x_input mousemove 310 240 click 3
  wait_until menu_open || fail "$1: no menu right of the pointer"
}
open_menu "first"
x_input key Escape
wait_until menu_closed || fail "Escape left the menu open"
# A click on the terminal far from the menu and the clock closes it too.
open_menu "second"
x_input mousemove 700 600 click 1
wait_until menu_closed || fail "a click outside left the menu open"
clock_shows "210,140 199x199" || fail "the clock went with the menu"

# 常に手前に表示, the first item, off: the clock goes under the terminal at once.
open_menu "stay-on-top off"
x_input mousemove 350 250 click 1
wait_until all_black "210,140 199x199" || fail "with stay-on-top off the clock is still above"
# The terminal minimized, the clock shows on the desktop, where the menu turns it on again;
# the terminal back, the clock is above it.
set_terminal_minimized() {
  kwin_script "$windows_js
for (const w of windows())
  if (w.caption == 'Wayland Terminal') {
    w.minimized = $1;
    if (!$1) activate(w);
  }"
}
set_terminal_minimized true
wait_until clock_shows "210,140 199x199" || fail "the clock is not on the desktop"
open_menu "stay-on-top on"
x_input mousemove 350 250 click 1
wait_until menu_closed || fail "the menu stayed open"
set_terminal_minimized false
wait_until terminal_shows || fail "the terminal did not come back"
wait_until clock_shows "210,140 199x199" || fail "with stay-on-top on again the clock is not above"
wait_until all_black "209,140 1x199" || fail "the clock is not at x 210 above the terminal"

# 隠す, the third item, by the keyboard. KWin minimizes the window left in the clock's stead.
strip="356,140 50x199"
showing() { ! all_black "$1"; }
open_menu "hide"
x_input key Down Down Down Return
stand_in_minimized() { list_windows | grep -q '^Tindara minimized true '; }
wait_until stand_in_minimized || fail "隠す left no minimized window named Tindara: $(list_windows)"
wait_until all_black "$strip" || fail "隠す left the clock on its layer"
# Un-minimized and activated, as a click on its taskbar entry does, it brings the clock back
# to its place, once: no window is left in its stead, at the middle where it would show.
kwin_script "$windows_js
for (const w of windows())
  if (w.caption == 'Tindara') {
    w.minimized = false;
    activate(w);
  }"
wait_until showing "$strip" || fail "activated, the clock did not come back: $(list_windows)"
wait_until clock_shows "210,140 199x199" || fail "the clock came back without its picture"
wait_until all_black "209,140 1x199" || fail "the clock came back off x 210"
stand_in_gone() { ! list_windows | grep -q '^Tindara '; }
wait_until stand_in_gone || fail "activated, the window named Tindara stayed: $(list_windows)"
all_black "412,284 199x199" || fail "a window shows at the middle of the output"
windows=$(list_windows)
[ "$(grep -c ' at 210,140 199x199$' <<<"$windows")" -eq 1 ] ||
  fail "not one clock at 210,140 in KWin's windows: $windows"

# SIGTERM saves the place; started again, the clock is there.
clock_ended() { ended "$clock"; }
end_clock() {
  wait_until clock_ended || fail "$1: the clock did not end"
  local status=0
  wait "$clock" || status=$?
  [ "$status" -eq 0 ] || fail "$1: exit status $status: $(cat "$work/clock.err")"
}
kill -TERM "$clock"
end_clock "SIGTERM"
line=$(head -n1 "$work/clock/td.ini")
[[ $line == "140 210 1 "[01]" 1"* ]] || fail "td.ini begins '$line', not '140 210 1 0 1' or '... 1 1 1'"
launch_wayland_clock "${session[@]}"
wait_until clock_shows "210,140 199x199" || fail "started again, no clock at 210,140"
wait_until all_black "209,140 1x199" || fail "started again, the clock is off x 210"
wait_until all_black "210,139 199x1" || fail "started again, the clock is off y 140"
# Stay-on-top off, then 終了, the last item: the clock ends and has saved both.
open_menu "stay-on-top off again"
x_input mousemove 350 250 click 1
wait_until all_black "210,140 199x199" || fail "with stay-on-top off again the clock is still above"
set_terminal_minimized true
wait_until clock_shows "210,140 199x199" || fail "the clock is not on the desktop again"
open_menu "end"
x_input key Down Down Down Down Return
end_clock "終了"
line=$(head -n1 "$work/clock/td.ini")
[[ $line == "140 210 0 "[0-2]" 1"* ]] || fail "td.ini begins '$line', not '140 210 0 N 1' (N up to 2)"
# Nothing said, but what Qt 6.4 itself may say as the clock ends, about once in seventy runs
# under load (its Wayland plugin's threads end while a window's lock is held).
said=$(grep -v -x 'QMutex: destroying locked mutex' "$work/clock.err" || true)
[ -z "$said" ] || fail "the clock said: $said"
echo "ok: placed, on top, dragged, menu, under and above, hidden and back, saved (KWin $kwin_version)"
