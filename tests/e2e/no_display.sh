#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Starts without a window system: no display at all, a display that nobody serves, and
# Wayland alone without its platform plugin; a platform or display named on the command line or
# in the environment is named as it was given. Each ends with status 1 and one line that says
# what is missing, never with an abort.
set -euo pipefail
source "$(dirname "$0")/window_tools.sh"
begin_without_display

wayland_plugin=$(find /usr/lib/*/qt6/plugins/platforms -name 'libqwayland*' 2>/dev/null | head -n1)

# name | environment | arguments | words the line must hold
cases=(
  "no display|||DISPLAY"
  "display nobody serves|DISPLAY=unix:9999||:9999"
  "platform on the command line||-platform bogus|plugin \"bogus\" (-platform): install it, or leave out -platform"
  "platform in the environment|QT_QPA_PLATFORM=bogus:x=1||plugin \"bogus\" (QT_QPA_PLATFORM)"
  "X11 named without a display||-platform xcb|no X display: DISPLAY is not set"
  "display on the command line|DISPLAY=unix:9998|-display unix:9999|display \"unix:9999\" (-display)"
)
[ -n "$wayland_plugin" ] || cases+=("Wayland alone|WAYLAND_DISPLAY=wayland-9||qt6-wayland")

for case in "${cases[@]}"; do
  IFS='|' read -r name setting args words <<<"$case"
  status=0
  # shellcheck disable=SC2086 # the settings and arguments are split on purpose
  env $setting timeout 20 "$QUORVEL" $args 2>stderr.txt || status=$?
  [ "$status" -eq 1 ] || fail "$name: exit status $status, not 1 ($(cat stderr.txt))"
  [ "$(wc -l <stderr.txt)" -eq 1 ] || fail "$name: stderr was: $(cat stderr.txt)"
  grep -qF "$words" stderr.txt && grep -q "^quorvel: " stderr.txt || fail "$name: the line does not name $words: $(cat stderr.txt)"
  [ ! -e td.ini ] || fail "$name: wrote td.ini"
done
[ -z "$wayland_plugin" ] || echo "note: the Wayland plugin is installed; its missing case was not run"
echo "ok: every start without a window system ended with one line and status 1"
