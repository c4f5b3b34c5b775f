# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT

# The accessibility stack of a desktop, for the screen reader tests: a session bus of the
# script's own, the accessibility bus it starts when first asked for, and the AT-SPI registry.

# Runs the calling script again inside a private session bus whose services (the
# accessibility bus) keep their files in a private runtime directory, with a private HOME
# for what a screen reader keeps there; returns at once when already inside. Usage, at the
# top of a script: own_session_bus "$0" "$@"
own_session_bus() {
  [ -n "${QUORVEL_OWN_BUS:-}" ] && return 0
  local private status=0
  private=$(mktemp -d)
  mkdir "$private/runtime" "$private/home"
  chmod 700 "$private/runtime"
  QUORVEL_OWN_BUS=1 XDG_RUNTIME_DIR=$private/runtime HOME=$private/home \
    XDG_CONFIG_HOME=$private/home/.config XDG_DATA_HOME=$private/home/.local/share \
    XDG_CACHE_HOME=$private/home/.cache dbus-run-session -- bash "$@" || status=$?
  rm -rf "$private"
  exit "$status"
}

# Starts the accessibility bus and the registry, as on a desktop with a screen reader, and
# sets $registry. Qt is not told to switch accessibility on: the clock does that itself.
start_accessibility_bus() {
  unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
  wait_until accessibility_bus_up || fail "the accessibility bus did not start"
  /usr/libexec/at-spi2-registryd >/dev/null 2>&1 &
  registry=$!
}

accessibility_bus_up() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress |
    grep -q unix
}
