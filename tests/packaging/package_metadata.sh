#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
#
# Checks what a desktop and a software centre read from the package: the desktop entry, the
# AppStream metainfo, the icons it names, the man page and the copyright file.
# Usage: package_metadata.sh <package-dir>
set -euo pipefail
source "$(dirname "$0")/package_tools.sh"
find_packages "${1:?package directory}"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root"

# The desktop entry.
entry=$root/usr/share/applications/quorvel.desktop
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop entry does not validate: $report"
[ -z "$report" ] || fail "desktop entry has hints: $report"
value() { sed -n "s/^$1=//p" "$entry"; }
for key in Name 'Name\[ja\]' GenericName 'GenericName\[ja\]' Comment 'Comment\[ja\]' Keywords; do
  [ -n "$(value "$key")" ] || fail "the desktop entry has no $key"
done
# The Japanese keys hold Japanese (kana or kanji), not a copy of the English.
for key in 'Name\[ja\]' 'Comment\[ja\]'; do
  LC_ALL=C.UTF-8 grep -qP '[\x{3040}-\x{30ff}\x{4e00}-\x{9fff}]' <<<"$(value "$key")" ||
    fail "$key is not Japanese: $(value "$key")"
done
[ "$(value StartupWMClass)" = Quorvel ] || fail "StartupWMClass is '$(value StartupWMClass)'"
[ "$(value Exec)" = /usr/libexec/quorvel/start-from-menu ] || fail "Exec is '$(value Exec)'"
[ -x "$root$(value Exec)" ] || fail "the entry starts $(value Exec), which the package lacks"
grep -qx "exec '/usr/bin/quorvel' \"\$@\"" "$root$(value Exec)" || fail "the launcher does not start /usr/bin/quorvel"

# Every theme size holds a square PNG of that size, and the scalable one is SVG.
[ "$(value Icon)" = quorvel ] || fail "Icon is '$(value Icon)'"
for size in 16 22 24 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/quorvel.png
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  dims=$(od -An -j16 -N8 -tu4 --endian=big "$png" | tr -s ' ' | sed 's/^ //')
  [ "$dims" = "$size $size" ] || fail "$png is $dims"
done
grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/quorvel.svg" || fail "the scalable icon is not SVG"

# AppStream: the metainfo alone, pedantic, and then with the desktop entry and icons it uses.
metainfo=$root/usr/share/metainfo/org.quorvel.quorvel.metainfo.xml
appstreamcli validate --pedantic --no-net --explain "$metainfo" || fail "appstreamcli validate"
appstreamcli validate-tree --pedantic --no-net "$root" || fail "appstreamcli validate-tree"
grep -q '<launchable type="desktop-id">quorvel.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch quorvel.desktop"
grep -q '<binary>quorvel</binary>' "$metainfo" || fail "the metainfo does not provide the binary"

# The man page: no groff warning, and the menu captions as the menu shows them.
page=$(zcat "$root/usr/share/man/man1/quorvel.1.gz")
warnings=$(groff -man -ww -z <<<"$page" 2>&1)
[ -z "$warnings" ] || fail "groff: $warnings"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$root/usr/share/man/man1/quorvel.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man: $warnings"
text=$(groff -man -Tutf8 -P-cbou <<<"$page" 2>/dev/null)
for caption in 常に手前に表示 秒針に日付を表示 隠す 終了; do
  grep -qF "$caption" <<<"$text" || fail "the man page lacks the menu caption $caption"
done
for section in NAME SYNOPSIS DESCRIPTION OPTIONS MENU DRAGGING 'SETTINGS FILE' SIGNALS FILES 'EXIT STATUS'; do
  grep -qx "$section" <<<"$text" || fail "the man page has no $section section"
done

# The copyright file: machine-readable, each photograph under its own licence, and the
# licences Debian ships referred to rather than quoted.
copyright=$root/usr/share/doc/quorvel/copyright
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not machine-readable"
# The licence of the first paragraph whose Files: line names the file (one pattern of several).
paragraph_licence() {
  awk -v f="$1" '$1 == "Files:" { for (i = 2; i <= NF; i++) if ($i == f) on = 1 } on && /^License:/ { print $2; exit }' "$copyright"
}
[ "$(paragraph_licence '*')" = MIT ] || fail "the program's licence is '$(paragraph_licence '*')'"
while read -r file licence; do
  [ "$(paragraph_licence "assets/$file")" = "$licence" ] || fail "$file: '$(paragraph_licence "assets/$file")'"
done <<'PHOTOS'
garden.bmp CC-BY-SA-3.0
square.bmp CC0-1.0
square-large.png CC0-1.0
flower.bmp GFDL-1.2+
flower-large.png GFDL-1.2+
PHOTOS
for licence in MIT CC-BY-SA-3.0 CC0-1.0 GFDL-1.2+; do
  grep -qx "License: $licence" "$copyright" || fail "no text or reference for $licence"
done
grep -q '/usr/share/common-licenses/GFDL-1.2' "$copyright" || fail "the GFDL is not referred to"
grep -q '/usr/share/common-licenses/CC0-1.0' "$copyright" || fail "CC0 is not referred to"
grep -q 'Attribution-ShareAlike 3.0 Unported' "$copyright" || fail "the CC-BY-SA-3.0 text is missing"

echo "package metadata ok"
