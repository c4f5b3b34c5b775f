# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT

# A private X server with a window manager, for running the real program.
# Source it, then: start_x_session; ...; stop_x_session. Sets DISPLAY.

# Usage: start_x_session [WIDTHxHEIGHTxDEPTH [openbox|none]]; 1024x768x24 and openbox unless
# given. The server keeps its state when its last client leaves (-noreset): without a window
# manager each xrandr call would otherwise take the monitors it set up along with it.
start_x_session() {
  local fd_file screen=${1:-1024x768x24} manager=${2:-openbox}
  fd_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$fd_file" 2>/dev/null &
  XVFB_PID=$!
  for _ in $(seq 300); do
    [ -s "$fd_file" ] && break
    sleep 0.05
  done
  DISPLAY=":$(head -n1 "$fd_file")"
  export DISPLAY
  rm -f "$fd_file"
  unset WAYLAND_DISPLAY
  WM_PID=
  [ "$manager" = none ] && return 0
  # The window manager is ready once it runs its start-up command. Its supporting-WM
  # property comes earlier, while it is still setting up, and a window mapped then can be
  # left unmapped for good.
  local ready
  ready=$(mktemp -u)
  openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
  WM_PID=$!
  for _ in $(seq 300); do
    [ -e "$ready" ] && break
    sleep 0.05
  done
  rm -f "$ready"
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
  for _ in $(seq 400); do
    id=$(xdotool search ${pid:+--all --pid "$pid"} --name "^${title}\$" 2>/dev/null | head -n1) &&
      [ -n "$id" ] && {
      echo "$id"
      return 0
    }
    sleep 0.05
  done
  return 1
}
