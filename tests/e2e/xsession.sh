# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT

# A private X server with a window manager, for running the real program.
# Source it, then: start_x_session; ...; stop_x_session. Sets DISPLAY.

# Usage: start_x_session [WIDTHxHEIGHTxDEPTH [MANAGER]]; 1024x768x24 and openbox unless
# given (a manager as start_window_manager takes). The server keeps its state when its last client leaves (-noreset): without a window
# manager each xrandr call would otherwise take the monitors it set up along with it.
start_x_session() {
  local fd_file screen=${1:-1024x768x24} manager=${2:-openbox}
  fd_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$fd_file" 2>/dev/null &
  XVFB_PID=$!
  use_display "$fd_file"
  start_window_manager "$manager"
}

# Waits for the X server started with -displayfd to write its display's number into the file,
# then uses that display (the file goes).
use_display() {
  for _ in $(seq 300); do
    [ -s "$1" ] && break
    sleep 0.05
  done
  DISPLAY=":$(head -n1 "$1")"
  export DISPLAY
  rm -f "$1"
  unset WAYLAND_DISPLAY
}

# Xorg with its dummy driver instead of Xvfb: real RandR outputs, DUMMY0 to DUMMY15, that can
# be turned on and off and moved; DUMMY0 and DUMMY1 are set up as two 1280 x 1024 monitors side
# by side, each of a desktop monitor's physical size. Needs root, as Xorg does off a console.
# Usage: start_dummy_x_session [openbox|i3|fluxbox|xfwm4|kwin|kwin-plain|mutter|none]
start_dummy_x_session() {
  local fd_file conf
  fd_file=$(mktemp)
  conf=$(mktemp)
  cat >"$conf" <<'EOF_CONF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 65536
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 4096 2048
  EndSubSection
EndSection
EOF_CONF
  Xorg -displayfd 3 -config "$conf" -logfile /dev/null -nolisten tcp -noreset -novtswitch \
    -sharevts 3>"$fd_file" >/dev/null 2>&1 &
  XVFB_PID=$! # the X server's, whichever it is
  use_display "$fd_file"
  rm -f "$conf"
  xrandr --addmode DUMMY1 1280x1024
  xrandr --output DUMMY0 --mode 1280x1024 --pos 0x0
  xrandr --output DUMMY1 --mode 1280x1024 --pos 1280x0
  xrandr --fb 2560x1024
  xrandr --output DUMMY0 --set WIDTH_MM 338 --set HEIGHT_MM 270 \
    --output DUMMY1 --set WIDTH_MM 338 --set HEIGHT_MM 270
  start_window_manager "${1:-openbox}"
}

# Starts a window manager (openbox, i3, fluxbox, xfwm4, kwin or mutter) on $DISPLAY and waits
# until it is ready; sets WM_PID. Does nothing for "none". Fluxbox, xfwm4, KWin and mutter keep
# their settings in a private home of their own (MANAGER_HOME, gone at stop_x_session), which is
# their runtime folder too; the last three need a session bus, a private one that ends with them.
# KWin composites through OpenGL (Mesa's software renderer on Xvfb); "kwin-plain" is KWin
# without compositing.
start_window_manager() {
  WM_PID=
  MANAGER_HOME=
  MANAGER_BUS_PID=
  [ "$1" = none ] && return 0
  # The window manager is ready once it runs its start-up command. Its supporting-WM
  # property comes earlier, while it is still setting up, and a window mapped then can be
  # left unmapped for good.
  local ready
  ready=$(mktemp -u)
  case $1 in
  i3)
    printf 'exec touch %s\n' "$ready" >"$ready.config"
    i3 -c "$ready.config" >/dev/null 2>&1 &
    ;;
  openbox) openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 & ;;
  fluxbox | xfwm4 | kwin | kwin-plain | mutter)
    MANAGER_HOME=$(mktemp -d)
    if [ "$1" = fluxbox ]; then
      HOME=$MANAGER_HOME fluxbox >/dev/null 2>&1 &
      WM_PID=$!
    else
      local command
      case $1 in
      xfwm4) command='xfwm4 --compositor=off --sm-client-disable' ;;
      kwin) command='kwin_x11 --replace' ;;
      kwin-plain) command='env KWIN_COMPOSE=N kwin_x11 --replace' ;;
      mutter) command='mutter --x11 --replace --sm-disable' ;;
      esac
      # The bus ends with the manager, and what it started (xfconfd, kglobalaccel) with the
      # bus. GTK's and Qt's accessibility bridges would start an accessibility bus for the
      # clock to join.
      HOME=$MANAGER_HOME XDG_CONFIG_HOME=$MANAGER_HOME/.config XDG_RUNTIME_DIR=$MANAGER_HOME \
        NO_AT_BRIDGE=1 \
        dbus-run-session -- sh -c "echo \$\$ >\"\$HOME/pid\"; exec $command" >/dev/null 2>&1 &
      MANAGER_BUS_PID=$!
      for _ in $(seq 300); do
        [ -s "$MANAGER_HOME/pid" ] && break
        sleep 0.05
      done
      WM_PID=$(cat "$MANAGER_HOME/pid")
      # xfwm4 4.18 dies of an X error (BadGC) when a window maps before it has set its
      # supporting-WM property, the probe's too; from then on it takes on windows.
      await_supporting_wm
    fi
    await_manager
    manager_alive "$1"
    return
    ;;
  *)
    echo "start_window_manager: no such window manager: $1" >&2
    return 1
    ;;
  esac
  WM_PID=$!
  for _ in $(seq 300); do
    [ -e "$ready" ] && break
    sleep 0.05
  done
  rm -f "$ready" "$ready.config"
  manager_alive "$1"
}

# A manager that ended while it started leaves a session without one, which would pass the
# checks meant for it as the unmanaged case does.
manager_alive() {
  kill -0 "$WM_PID" 2>/dev/null && return 0
  echo "start_window_manager: $1 ended as it started" >&2
  return 1
}

# Waits (at most fifteen seconds) until a manager has set the root's supporting-WM property.
await_supporting_wm() {
  for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  echo "await_supporting_wm: the window manager set no _NET_SUPPORTING_WM_CHECK" >&2
}

# For a manager with no start-up command: it is ready once it takes on a window mapped now.
# A probe window mapped too early may be left alone, so each is given a second, then another
# is mapped; gives up after about fifteen seconds.
await_manager() {
  local probe id taken
  for _ in $(seq 15); do
    xlogo -name quorvel-probe -geometry 20x20+0+0 >/dev/null 2>&1 &
    probe=$!
    taken=
    for _ in $(seq 20); do
      id=$(xdotool search --classname '^quorvel-probe$' 2>/dev/null | head -n1) || true
      if [ -n "$id" ] && xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state: Normal'; then
        taken=1
        break
      fi
      sleep 0.05
    done
    kill "$probe" 2>/dev/null || true
    wait "$probe" 2>/dev/null || true
    [ -z "$taken" ] || return 0
  done
  echo "await_manager: the window manager took on no window" >&2
}

# The manager ends first, while its server still runs: fluxbox 1.3, told to end as its server
# goes, now and then hangs for good in its shutdown. One that has not ended in five seconds is
# killed.
stop_x_session() {
  local state
  if [ -n "${WM_PID:-}" ]; then
    kill "$WM_PID" 2>/dev/null || true
    for _ in $(seq 100); do
      state=$(ps -o stat= -p "$WM_PID") && [[ $state != Z* ]] || break
      sleep 0.05
    done
    kill -KILL "$WM_PID" 2>/dev/null || true
  fi
  kill "${XVFB_PID:-}" 2>/dev/null || true
  wait "${WM_PID:-}" "${MANAGER_BUS_PID:-}" "${XVFB_PID:-}" 2>/dev/null || true
  [ -z "${MANAGER_HOME:-}" ] || remove_manager_home
}

# What the manager's bus started (xfconfd) outlives the bus by a moment and writes its
# settings as it ends: the home goes once nothing living there is left (at most 5 s).
remove_manager_home() {
  local left
  for _ in $(seq 100); do
    left=$(processes_at_home "$MANAGER_HOME")
    [ -n "$left" ] || break
    sleep 0.05
  done
  [ -z "$left" ] || kill -KILL $left 2>/dev/null || true
  rm -rf "$MANAGER_HOME"
}
processes_at_home() {
  local environ
  for environ in /proc/[0-9]*/environ; do
    tr '\0' '\n' 2>/dev/null <"$environ" | grep -qxF "HOME=$1" || continue
    environ=${environ#/proc/}
    echo "${environ%/environ}"
  done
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
