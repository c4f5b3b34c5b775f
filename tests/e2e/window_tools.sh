# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT

# The end-to-end scripts' one helper file: starting and stopping the clock, checking its
# settings file, and looking at and driving its window on the private X session, whose
# set-up (xsession.sh, shared with scripts/run.sh) it brings along. Every wait polls and
# gives up after about fifteen seconds, twenty for the window: far more than an idle machine
# needs, so that a test run beside a heavy build still passes.
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/fail.sh"

unset QT_QPA_PLATFORM

# Starts the private X session (arguments as start_x_session's) and makes an empty working
# directory, $work, the current one (and the runtime folder, when there is none); at exit both
# go, and so does the clock ($clock) if it still runs.
begin_session() {
  start_x_session "$@"
  work=$(mktemp -d)
  trap 'kill "${clock:-}" 2>/dev/null || true; stop_x_session; rm -rf "$work"' EXIT
  cd "$work"
  # Qt wants a private runtime folder, as a desktop session has, and warns without one.
  [ -n "${XDG_RUNTIME_DIR:-}" ] || export XDG_RUNTIME_DIR=$work
}

# For a run with no window system in reach: an empty working directory, $work, made the
# current one and the runtime folder; it goes at exit.
begin_without_display() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cd "$work"
  export XDG_RUNTIME_DIR=$work
  unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE
}

# Starts the clock in the current directory, in a steady time zone, and waits for its
# window; sets $clock and $window. The optional argument names the run in failures. A library
# named in $clock_preload is preloaded into the clock alone, not into the tools that watch it.
launch_clock() {
  env ${clock_preload:+LD_PRELOAD="$(preload_into_clock "$clock_preload")"} \
    TZ="$(steady_time_zone)" "$QUORVEL" &
  clock=$!
  window=$(wait_for_window Tindara "$clock") || fail "${1:+$1: }no window titled Tindara"
}

# Ends the clock with SIGTERM (see await_exit).
stop_clock() {
  kill -TERM "$clock"
  await_exit "$@"
}

# The clock must end within fifteen seconds, with status 0. The optional argument names the
# run in failures.
await_exit() {
  wait_until ended "$clock" || fail "${1:+$1: }still running after fifteen seconds"
  local status=0
  wait "$clock" || status=$?
  clock=
  [ "$status" -eq 0 ] || fail "${1:+$1: }exit status $status"
}

# The process has ended (a zombie until waited for), or is not there.
ended() {
  local state
  state=$(ps -o stat= -p "$1") || return 0
  [[ $state == Z* ]]
}

# td.ini in the current directory holds exactly one of the expected texts.
# Usage: file_is <name of the run> <expected text>...
file_is() {
  local what=$1 held expected
  shift
  held=$(
    cat td.ini 2>/dev/null
    echo .
  )
  for expected in "$@"; do
    [ "$held" = "$expected." ] && return 0
  done
  fail "$what: td.ini holds $(od -c td.ini 2>&1), expected $(printf '%q ' "$@")"
}

# The first tick has run once the second label shows the date (fuchsia on the window).
ticked() {
  capture_window "$1" "$work/window.png"
  [ "$(convert "$work/window.png" txt:- | grep -c '#FF00FF')" -gt 0 ]
}

# Runs a command every 50 ms until it succeeds; fails after about fifteen seconds.
wait_until() {
  for _ in $(seq 300); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  return 1
}

# A time zone in which the local minute is now 20, so that a run of under half a minute
# sees neither a new hour nor the minutes around it (the whole photograph at minute 0,
# the plain face at 59).
steady_time_zone() {
  local minute offset
  minute=$((10#$(date -u +%M)))
  offset=$(((20 - minute + 60) % 60))
  printf 'QRV-0:%02d' "$offset"
}

# The LD_PRELOAD list that puts the library $1 into the clock. A clock built with
# AddressSanitizer refuses to start unless the sanitizer's runtime comes first, so it goes first.
preload_into_clock() {
  local runtime
  runtime=$(ldd "$QUORVEL" | sed -n 's/^\s*libasan\.so[^ ]* => \([^ ]*\).*/\1/p')
  echo "${runtime:+$runtime }$1"
}

# Prints "x,y" of the window's top-left corner on the screen.
window_position() {
  local X Y
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y)=')"
  echo "$X,$Y"
}

position_is() { [ "$(window_position "$1")" = "$2" ]; }

# How far from the place it asks for the window manager $1 opens a new window, as
# "right,down": i3 2 px right and 18 px down, as it does any window, even one without
# decorations (room for its border and title); the others where asked. Once open, a window
# asking for a place goes there.
opening_offset() {
  case $1 in
  i3) echo 2,18 ;;
  *) echo 0,0 ;;
  esac
}

# Prints "x,y,WIDTHxHEIGHT" of the window on the screen, in screen pixels.
window_geometry() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  echo "$X,$Y,${WIDTH}x$HEIGHT"
}

geometry_is() { [ "$(window_geometry "$1")" = "$2" ]; }

# Splits the 2560 x 1024 screen afresh into two 1280 x 1024 RandR monitors, L and R, as
# `xrandr --setmonitor` does on a desktop with two monitors; other monitors of the test go.
split_into_left_and_right() {
  local monitor
  for monitor in L R "$@"; do
    xrandr --delmonitor "$monitor" >/dev/null 2>&1 || true
  done
  xrandr --fb 2560x1024
  xrandr --output screen --auto
  xrandr --setmonitor L 1280/338x1024/270+0+0 screen >/dev/null
  xrandr --setmonitor R 1280/338x1024/270+1280+0 none >/dev/null
  [ "$(xrandr --listmonitors | sed -n 's/^ *[0-9]*: *\([^ ]*\) .*/\1/p' | tr '\n' ' ')" = "L R " ] ||
    fail "not split into L and R: $(xrandr --listmonitors)"
}
state_has() { xprop -id "$1" _NET_WM_STATE | grep -q "$2"; }
state_lacks() { ! state_has "$@"; }
iconic() { xprop -id "$1" WM_STATE | grep -q 'window state: Iconic'; }
not_iconic() { xprop -id "$1" WM_STATE | grep -q 'window state: Normal'; }

# Minimizes the window through the window manager, asking again each second: a request
# that reaches the manager before it has taken the window on is dropped. Fails after about
# fifteen seconds.
minimize() {
  for _ in $(seq 15); do
    xdotool windowminimize "$1"
    for _ in $(seq 20); do
      iconic "$1" && return 0
      sleep 0.05
    done
  done
  return 1
}

capture_window() {
  xwd -id "$1" -silent | convert xwd:- "png:$2"
}

# Starts a second clock in the folder "reference", placed beside the one under test (or at the
# saved "top left" in $reference_place), with the given command before the program (an
# environment of its own); waits for its first tick and
# sets $reference and $reference_window. It is not ended here: the caller's trap kills it.
launch_reference_clock() {
  mkdir reference
  printf '%s 1 0 1\r\n\r\n' "${reference_place:-100 400}" >reference/td.ini
  (cd reference && exec "$@" "$QUORVEL") &
  reference=$!
  reference_window=$(wait_for_window Tindara "$reference") || fail "no window of the reference clock"
  wait_until ticked "$reference_window" || fail "the reference clock never ticked"
}

# How many pixels of window $1 differ from those of the reference clock's window.
pixels_unlike_reference() {
  capture_window "$1" "$work/compared.png"
  capture_window "$reference_window" "$work/reference.png"
  compare -metric AE "$work/compared.png" "$work/reference.png" null: 2>&1 || true
}
# Waits until window $1 shows exactly the reference clock's pixels (the second label moves each
# second, so both must be caught in the same second); gives up after about fifteen seconds of
# the clock, however slow each capture is.
wait_until_like_reference() {
  local deadline=$((SECONDS + 15))
  while [ "$SECONDS" -lt "$deadline" ]; do
    [ "$(pixels_unlike_reference "$1")" = 0 ] && return 0
    sleep 0.05
  done
  return 1
}

# Mapped override-redirect windows of the program other than its main window: its
# popup menu, when open.
popup_windows() {
  local pid=$1 main=$2 id
  for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [ "$id" = "$main" ] && continue
    xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && echo "$id"
  done
}

# The menu's items as painted, one line per item from the top:
#   "<marked> <left> <right> <top> <bottom>"
# <marked> is 1 when ink stands left of the captions (a check mark); the other four bound
# the caption's ink. Only dark pixels count, and the one-pixel border is left out. The
# captions start where the ink of the items from the third on starts (those have no mark).
# The grey level is the first number in brackets: ImageMagick 6 writes "(149,149,149)" there,
# ImageMagick 7 "(149)".
menu_items() {
  convert "$1" -colorspace gray -depth 8 txt:- | awk -F'[,: ()]+' '
    NR == 1 { next }
    { w = ($1 > w ? $1 : w); h = ($2 > h ? $2 : h)
      if ($3 + 0 < 128) { n++; px[n] = $1; py[n] = $2; ink[$2] = 1 } }
    END {
      for (y = 1; y < h; y++) {
        if (ink[y] && !inside) { bands++; top[bands] = y; inside = 1 }
        if (!ink[y] && inside) { bottom[bands] = y - 1; inside = 0 }
      }
      if (inside) bottom[bands] = h - 1
      for (i = 1; i <= n; i++) {
        band[i] = 0
        if (px[i] == 0 || px[i] >= w) continue
        for (b = 1; b <= bands; b++) if (py[i] >= top[b] && py[i] <= bottom[b]) band[i] = b
      }
      start = w
      for (i = 1; i <= n; i++) if (band[i] > 2 && px[i] < start) start = px[i]
      for (b = 1; b <= bands; b++) { left[b] = w; right[b] = 0; mark[b] = 0 }
      for (i = 1; i <= n; i++) {
        b = band[i]
        if (!b) continue
        if (px[i] < start - 3) { mark[b] = 1; continue }
        if (px[i] < left[b]) left[b] = px[i]
        if (px[i] > right[b]) right[b] = px[i]
      }
      for (b = 1; b <= bands; b++)
        printf "%d %d %d %d %d\n", mark[b], left[b], right[b], top[b], bottom[b]
    }'
}

# Cuts one caption, as bounded by a line of menu_items, out of a menu picture.
crop_caption() {
  local picture=$1 out=$2 left=$3 right=$4 top=$5 bottom=$6
  convert "$picture" -crop "$((right - left + 1))x$((bottom - top + 1))+$left+$top" +repage \
    "png:$out"
}

# Sets $faketime to libfaketime's library, which shifts the time a preloaded program sees: its
# thread-safe build, since the clock's threads all read the time and the plain one may hand
# one of them the real time while it reads its settings.
need_faketime() {
  faketime=$(ls /usr/lib/*/faketime/libfaketimeMT.so.1 2>/dev/null | head -n1)
  [ -n "$faketime" ] || fail "libfaketime is not installed (scripts/setup.sh installs it)"
}

# For a clock started at second 0 of minute 20 of the hour, its time shifted by $shift_by
# seconds read from $work/shift (FAKETIME_TIMESTAMP_FILE, FAKETIME_NO_CACHE=1): after its first
# tick, moves its time on to second 40 of that minute, so that its minute changes at
# $minute_change, 20 seconds on however long the start took. Fails when it took the minute.
move_on_to_second_40() {
  local now
  now=$(date +%s)
  [ $(((now + shift_by) % 3600)) -lt $((21 * 60)) ] || fail "too slow: the start took over a minute"
  shift_by=$(((20 * 60 + 40 - now % 3600 + 3600) % 3600))
  minute_change=$((now + 20))
  echo "+$shift_by" >"$work/shift.new"
  mv "$work/shift.new" "$work/shift"
}
