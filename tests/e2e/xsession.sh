# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT

# A private X server with a window manager, for running the real program.
# Source it, then: start_x_session; ...; stop_x_session. Sets DISPLAY.

start_x_session() {
  local fd_file
  fd_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fd_file" 2>/dev/null &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$fd_file" ] && break
    sleep 0.05
  done
  DISPLAY=":$(head -n1 "$fd_file")"
  export DISPLAY
  rm -f "$fd_file"
  unset WAYLAND_DISPLAY
  openbox --sm-disable >/dev/null 2>&1 &
  WM_PID=$!
  # The window manager owns the screen once it has set its supporting-WM property.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
}

stop_x_session() {
  kill "${WM_PID:-}" "${XVFB_PID:-}" 2>/dev/null || true
  wait "${WM_PID:-}" "${XVFB_PID:-}" 2>/dev/null || true
}

capture_screen() {
  xwd -root -silent | convert xwd:- "png:$1"
}

# Waits for a window with this title and prints its id. Given a process id, only that
# process's windows count: a clock that has just ended may still have its window on a busy
# server, under the same title.
wait_for_window() {
  local title=$1 pid=${2:-} id
  for _ in $(seq 200); do
    id=$(xdotool search ${pid:+--all --pid "$pid"} --name "^${title}\$" 2>/dev/null | head -n1) &&
      [ -n "$id" ] && {
      echo "$id"
      return 0
    }
    sleep 0.05
  done
  return 1
}
