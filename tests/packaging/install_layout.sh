#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
#
# Installs the build into a scratch prefix and checks what a desktop needs to find the
# clock: the program, a valid desktop entry whose launcher starts it, and the icon that entry
# names. Outside a Debian package the licence texts travel along too.
# Usage: install_layout.sh <build-dir>
set -euo pipefail
build=${1:?build directory}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

source "$(dirname "$0")/../support/fail.sh"

cmake --install "$build" --prefix "$prefix" >/dev/null

program=$prefix/bin/quorvel
entry=$prefix/share/applications/quorvel.desktop
icon=$prefix/share/icons/hicolor/32x32/apps/quorvel.png
launcher=$prefix/libexec/quorvel/start-from-menu

[ -x "$program" ] || fail "no executable $program"
[ -f "$entry" ] || fail "no desktop entry $entry"
[ -f "$icon" ] || fail "no icon $icon"
[ -x "$launcher" ] || fail "no launcher $launcher"
for doc in CREDITS copyright changelog.gz licenses/MIT.txt licenses/GFDL-1.2-or-later.txt \
  licenses/CC-BY-SA-3.0.txt licenses/CC0-1.0.txt; do
  [ -s "$prefix/share/doc/quorvel/$doc" ] || fail "$doc is not installed"
done
[ -s "$prefix/share/man/man1/quorvel.1.gz" ] || fail "no man page"

command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (desktop-file-utils)"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop entry does not validate: $report"
[ -z "$report" ] || fail "desktop entry has warnings: $report"

# The keys a menu shows and launches by.
value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Type)" = Application ] || fail "Type is '$(value Type)'"
[ "$(value Name)" = Quorvel ] || fail "Name is '$(value Name)'"
[ -n "$(value Comment)" ] || fail "no Comment"
[ "$(value Categories)" = "Utility;Clock;" ] || fail "Categories is '$(value Categories)'"
# Exec and Icon must name what was installed, or the menu entry starts nothing / shows no icon;
# the prefix chosen at install time holds both the launcher and the program it starts.
[ "$(value Exec)" = "$launcher" ] || fail "Exec is '$(value Exec)'"
grep -qxF "exec '$program' \"\$@\"" "$launcher" || fail "the launcher does not start $program"
[ "$(value Icon)" = "$(basename "$icon" .png)" ] || fail "Icon is '$(value Icon)'"

# A 32 x 32 PNG, as its folder promises: the signature, then IHDR's width and height.
[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "icon is not a PNG"
size=$(od -An -j16 -N8 -tu1 "$icon" | tr -s ' ' | sed 's/^ //')
[ "$size" = "0 0 0 32 0 0 0 32" ] || fail "icon is not 32 x 32 (IHDR bytes: $size)"

echo "install layout ok"
