# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT

# The Wayland end-to-end scripts' helpers: a private headless compositor (sway or weston) run
# by an ordinary user, since sway refuses root, the clock and the tools run by the same user,
# and screenshots with grim. Every wait polls and gives up after about fifteen seconds.
# wait_until, steady_time_zone and fail come from the X scripts' helpers.
source "$(dirname "${BASH_SOURCE[0]}")/window_tools.sh"

unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET SWAYSOCK

# A test that cannot run here says why and ends as skipped.
skip() {
  echo "skipped: $*"
  exit 77
}

# Runs a command as the ordinary user that owns the session (nobody when run as root), in the
# session's environment.
as_user() {
  local -a command
  user_command "$@"
  "${command[@]}"
}

# Sets the array `command` to run its arguments as the user, in one process; a sanitizer
# build keeps its options.
user_command() {
  command=()
  [ "$(id -u)" -ne 0 ] || command=(setpriv --reuid=65534 --regid=65534 --clear-groups --reset-env)
  command+=(env PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$runtime"
    ${WAYLAND_DISPLAY:+WAYLAND_DISPLAY=$WAYLAND_DISPLAY} ${SWAYSOCK:+SWAYSOCK=$SWAYSOCK}
    ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} ${LSAN_OPTIONS:+LSAN_OPTIONS=$LSAN_OPTIONS}
    ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} LANG=C.UTF-8 "$@")
}

# Makes $work (a folder the user may use) and $runtime, and checks that the user can run the
# programs named. At exit every process started through `started` ends and $work goes.
begin_wayland_work() {
  local program
  for program in "$@"; do
    command -v "$program" >/dev/null || skip "$program is not installed"
  done
  work=$(mktemp -d)
  chmod 755 "$work"
  runtime=$work/runtime
  mkdir -p "$runtime" "$work/home" "$work/clock"
  chmod 700 "$runtime"
  [ "$(id -u)" -ne 0 ] || chown 65534:65534 "$runtime" "$work/home" "$work/clock"
  started_pids=()
  trap 'for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
        wait 2>/dev/null || true; rm -rf "$work"' EXIT
  as_user test -x "$QUORVEL" || skip "the ordinary user cannot reach $QUORVEL (a private checkout)"
}

# Runs a command as the user in the background and keeps its pid for the end.
started() {
  local -a command
  user_command "$@"
  "${command[@]}" &
  started_pids+=($!)
  last_pid=$!
}

# Waits for the compositor's socket in $runtime and sets WAYLAND_DISPLAY.
await_wayland_socket() {
  local socket
  for _ in $(seq 300); do
    socket=$(find "$runtime" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -n1)
    [ -n "$socket" ] && break
    sleep 0.05
  done
  [ -n "$socket" ] || fail "the compositor made no socket: $(cat "$work/compositor.log")"
  export WAYLAND_DISPLAY=$socket
}

# Starts sway headless on one output of 1024 x 768 pixels at the given scale (1 unless
# given), without Xwayland or a bar; sets WAYLAND_DISPLAY and SWAYSOCK.
start_sway() {
  local scale=${1:-1}
  begin_wayland_work sway grim swaymsg foot
  cat >"$work/sway.conf" <<EOF
xwayland disable
default_border none
default_floating_border none
focus_follows_mouse no
# The pointer is drawn into the screenshots: out of sight soon after it stops.
seat * hide_cursor 100
output HEADLESS-1 mode 1024x768 position 0 0 scale $scale
EOF
  started env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=1 \
    WLR_LIBINPUT_NO_DEVICES=1 sway -c "$work/sway.conf" >"$work/compositor.log" 2>&1
  await_wayland_socket
  for _ in $(seq 300); do
    SWAYSOCK=$(find "$runtime" -maxdepth 1 -type s -name 'sway-ipc.*' | head -n1)
    [ -n "$SWAYSOCK" ] && break
    sleep 0.05
  done
  [ -n "$SWAYSOCK" ] || fail "sway made no IPC socket: $(cat "$work/compositor.log")"
  export SWAYSOCK
}

# Starts labwc headless on one output of wlroots' headless size, 1280 x 720 pixels, with no
# window decorations; sets WAYLAND_DISPLAY. Windows are looked at and activated through the
# foreign-toplevel protocol, as a taskbar does (wlrctl).
start_labwc() {
  begin_wayland_work labwc grim wlrctl foot
  mkdir -p "$work/labwc"
  cat >"$work/labwc/rc.xml" <<EOF
<?xml version="1.0"?>
<labwc_config>
  <windowRules><windowRule identifier="*" serverDecoration="no"/></windowRules>
</labwc_config>
EOF
  started env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=1 \
    WLR_LIBINPUT_NO_DEVICES=1 labwc -C "$work/labwc" >"$work/compositor.log" 2>&1
  await_wayland_socket
}

# A keyboard for the whole run (wtype holding its own while it waits), so that the seat has one
# before the clock starts: keys typed by a keyboard that comes and goes with each wtype could be
# sent before a client has made its keyboard object, and would be lost.
start_keyboard() {
  started wtype -s 600000
  keyboard_pid=$last_pid
  wait_until seat_has_keyboard || fail "no keyboard on the seat"
}
# Sway lists the seat's keyboards; elsewhere wtype has made its keyboard once it sleeps
# (nanosleep or clock_nanosleep).
seat_has_keyboard() {
  if [ -n "${SWAYSOCK:-}" ]; then
    as_user swaymsg -t get_inputs | grep -q '"type": "keyboard"'
  else
    grep -qE '^(35|230) ' "/proc/$keyboard_pid/syscall"
  fi
}

# A terminal with a white background over the whole output, as a window the clock must stay
# above (or below): sway tiles it over the output; elsewhere it is maximized.
cover_with_terminal() {
  if [ -n "${SWAYSOCK:-}" ]; then
    started foot -o colors.background=ffffff -o colors.foreground=ffffff sleep 600
    wait_until sway_has_window foot || fail "the terminal never showed"
  else
    started foot -o colors.background=ffffff -o colors.foreground=ffffff --maximized sleep 600
    wait_until toplevel_of app_id:foot || fail "the terminal never showed"
  fi
}

sway_has_window() {
  as_user swaymsg -t get_tree | grep -q "\"app_id\": \"$1\""
}
sway_has_window_titled() {
  as_user swaymsg -t get_tree | grep -q "\"name\": \"$1\""
}
sway_lacks_window_titled() { ! sway_has_window_titled "$@"; }

# A window of the desktop matches (wlrctl's matches: app_id:foot, title:Tindara, state:active).
toplevel_of() { as_user wlrctl toplevel find "$@" >/dev/null 2>&1; }
no_toplevel_of() { ! toplevel_of "$@"; }

# Prints "x y width height" of the window with the given title, in logical pixels.
sway_window_rect() {
  as_user swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("name") == sys.argv[1] and node.get("type") in ("con", "floating_con"):
        r = node["rect"]
        print(r["x"], r["y"], r["width"], r["height"])
        sys.exit(0)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))
sys.exit(1)' "$1"
}

# Starts the clock in $work/clock in a steady time zone (see window_tools.sh), with the
# environment given as arguments (NAME=value); sets $clock. No shell comes between, so that a
# library preloaded into the clock goes into nothing else (a shell given both AddressSanitizer's
# runtime and libfaketime hangs before it starts the clock).
launch_wayland_clock() {
  started env --chdir="$work/clock" TZ="$(steady_time_zone)" "$@" "$QUORVEL" 2>"$work/clock.err"
  clock=$last_pid
}

# The clock maps no Mesa driver (EGL, GBM, the software rasteriser and its LLVM): it paints in
# shared memory.
maps_no_mesa() {
  local found
  found=$({ grep -oE '(libEGL_mesa|libgbm|[a-z]*_dri|libLLVM)[^/]*$' "/proc/$1/maps" || true; } | sort -u | xargs)
  [ -z "$found" ] || fail "the clock maps $found"
}

# Saves what the output shows in a box "x,y wxh" of logical pixels as a PNG.
grab() {
  as_user grim -g "$1" - >"$2"
}

# How many pixels of a PNG are of the given colour (#RRGGBB).
pixels_of() {
  convert "$1" -depth 8 txt:- | grep -c -i "$2" || true
}

# The box shows the ticking clock: the circling label's fuchsia is there.
clock_shows() {
  grab "$1" "$work/box.png" && [ "$(pixels_of "$work/box.png" '#FF00FF')" -gt 0 ]
}

# The box shows nothing but the white terminal: no channel of any pixel is below full.
# (ImageMagick 7 refuses a channel qualifier such as .intensity on minima.)
all_white() {
  grab "$1" "$work/box.png" || return 1
  [ "$(convert "$work/box.png" -format '%[fx:minima]' info:)" = 1 ]
}

# The pointer, driven by quorvel_wayland_pointer through a pipe; `pointer COMMAND...` waits
# until the compositor has handled each command.
start_pointer() {
  mkfifo "$work/pointer.in" "$work/pointer.out"
  chmod 666 "$work/pointer.in" "$work/pointer.out"
  started sh -c "exec '$QUORVEL_WAYLAND_POINTER' <'$work/pointer.in' >'$work/pointer.out'"
  exec 7>"$work/pointer.in" 8<"$work/pointer.out"
  local answer
  read -r -t 15 answer <&8 && [ "$answer" = ok ] || fail "the virtual pointer did not start"
}

pointer() {
  local answer
  echo "$*" >&7
  read -r -t 15 answer <&8 && [ "$answer" = ok ] || fail "the pointer did not do: $*"
}

# Starts the clock (with the environment given, as launch_wayland_clock) from a td.ini that
# places it at 150,100, above the white terminal; it must show exactly there: the columns left
# and right of it and the row above it are the terminal's.
start_placed_clock() {
  # td.ini holds top, then left.
  printf '100 150 1 0 1\r\n\r\n' >"$work/clock/td.ini"
  chmod 666 "$work/clock/td.ini"
  launch_wayland_clock "$@"
  wait_until clock_shows "150,100 199x199" || fail "no clock at 150,100 above the terminal"
  wait_until all_white "149,100 1x199" || fail "the clock reaches left of x 150"
  wait_until all_white "150,99 199x1" || fail "the clock reaches above y 100"
  wait_until all_white "349,100 1x199" || fail "the clock reaches right of x 348"
  ! grep -q 'cannot place' "$work/clock.err" || fail "the clock says it cannot place itself"
}

# Pressed at the clock's centre, where no label passes, and released 60 right, 40 down: the
# clock stays put while the button is held, then lands at 210,140, exactly.
drag_to_menu_place() {
  pointer to 250 195 "$width" "$height"
  pointer press left
  pointer by 30 20
  pointer by 30 20
  clock_shows "150,100 199x199" || fail "the clock followed the pointer while held"
  pointer release left
  wait_until clock_shows "210,140 199x199" || fail "the clock is not at 210,140 after the drag"
  wait_until all_white "209,140 1x199" || fail "the drag did not land at x 210"
  wait_until all_white "210,139 199x1" || fail "the drag did not land at y 140"
}

# The menu of a clock at 210,140 on an output $width x $height logical pixels large, under a
# white terminal: a right click at 310,240 opens it right of and below the pointer, over the
# terminal past the clock's right edge. The argument names the opening in failures.
menu_box="415,250 20x20"
menu_open() { ! all_white "$menu_box"; }
menu_closed() { all_white "$menu_box"; }
open_menu() {
  pointer to 310 240 "$width" "$height"
  pointer press right
  pointer release right
  wait_until menu_open || fail "$1: no menu right of the pointer"
}

# Clicked, the clock at 210,140 takes the keyboard: the keys given (wtype's arguments after the
# name of the opening) open its menu, and Escape closes it.
keyboard_menu() {
  pointer to 250 195 "$width" "$height"
  pointer press left
  pointer release left
  as_user wtype "${@:2}"
  wait_until menu_open || fail "$1 opened no menu"
  as_user wtype -k Escape
  wait_until menu_closed || fail "Escape left the menu of $1 open"
}

# The menu from a right click, closed by Escape, then from the Menu key and from Shift+F10.
menu_by_mouse_and_keys() {
  open_menu "first"
  as_user wtype -k Escape
  wait_until menu_closed || fail "Escape left the menu open"
  keyboard_menu "the Menu key" -k Menu
  keyboard_menu "Shift+F10" -M shift -k F10 -m shift
}
