#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Runs some of the suite as an unprivileged user, for the cases that root's rights would
# hide (a read-only file, an unwritable directory). Skipped (77) when not run as root.
set -euo pipefail
[ "$(id -u)" -eq 0 ] || exit 77
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups --reset-env "$@"; }
if ! as_nobody test -x "$1"; then
  echo "the ordinary user cannot reach $1 (a private checkout); skipped"
  exit 77
fi
# The environment of the other runs: offscreen, in a UTF-8 locale (Qt 6.8 warns in any other).
as_nobody env QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 HOME=/tmp "$@"
