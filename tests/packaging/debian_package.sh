#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
#
# Checks what apt would install from the built packages: the control fields, the files a
# desktop and a packager look for, the release named alike everywhere, debug symbols that
# belong to the shipped program, and a program that starts from the unpacked package and
# ends cleanly on SIGTERM.
# Usage: debian_package.sh <package-dir>
set -euo pipefail
source "$(dirname "$0")/package_tools.sh"
find_packages "${1:?package directory}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

[ "$(field "$package" Package)" = quorvel ] || fail "Package is '$(field "$package" Package)'"
[ "$(field "$package" Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "Architecture is '$(field "$package" Architecture)'"
[ "$(field "$package" Section)" = x11 ] || fail "Section is '$(field "$package" Section)'"
version=$(field "$package" Version)

# A maintainer a mail could reach: a name, an address, and a host with a domain.
maintainer=$(field "$package" Maintainer)
[[ $maintainer =~ ^[^\<]+\ \<[^@\>]+@([a-z0-9-]+\.)+[a-z]{2,}\>$ ]] || fail "Maintainer is '$maintainer'"
[[ $maintainer != *localhost* && $maintainer != *example.* ]] || fail "Maintainer is a placeholder: $maintainer"

# dpkg shows each line of the long description indented by one space; 80 columns in all.
long=$(field "$package" Description | tail -n +2)
[ -n "$long" ] || fail "no long description"
too_long=$(awk 'length > 80' <<<"$long")
[ -z "$too_long" ] || fail "description lines over 80 columns: $too_long"

# Shared libraries come from dpkg-shlibdeps; the rest is loaded at run time and must be named.
# Debian 13 renamed the Qt libraries that changed with the 64-bit time_t (libqt6core6t64).
depends=$(field "$package" Depends)
for needed in 'libqt6widgets6(t64)?' 'libqt6gui6(t64)?' 'libqt6core6(t64)?' libacl1 libattr1 \
  qt6-qpa-plugins fonts-liberation2 fonts-ipafont-gothic; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
# A program built on Qt's private API names the exact Qt it was built with.
if [ -n "${QUORVEL_QT_PRIVATE_ABI:-}" ]; then
  grep -Fq "$QUORVEL_QT_PRIVATE_ABI" <<<"$depends" ||
    fail "Depends lacks the Qt private ABI $QUORVEL_QT_PRIVATE_ABI: $depends"
fi

contents=$(dpkg-deb -c "$package" | awk '{ print $6 }')
expected=(
  ./usr/bin/quorvel
  ./usr/libexec/quorvel/start-from-menu
  ./usr/share/applications/quorvel.desktop
  ./usr/share/metainfo/org.quorvel.quorvel.metainfo.xml
  ./usr/share/man/man1/quorvel.1.gz
  ./usr/share/doc/quorvel/copyright
  ./usr/share/doc/quorvel/changelog.gz
  ./usr/share/doc/quorvel/CREDITS
  ./usr/share/icons/hicolor/scalable/apps/quorvel.svg
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/quorvel.png")
done
for path in "${expected[@]}"; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
# Debian has the licence texts the copyright file does not quote; shipping them again is waste.
! grep -q '/usr/share/doc/quorvel/.*\(GFDL\|licenses\)' <<<"$contents" ||
  fail "the package ships licence texts that /usr/share/common-licenses has"

dpkg-deb -x "$package" "$scratch/root"
root=$scratch/root

# Compressed the way dpkg-buildpackage does: maximum compression, no name, no time stamp.
for gz in usr/share/doc/quorvel/changelog.gz usr/share/man/man1/quorvel.1.gz; do
  header=$(od -An -tx1 -N10 "$root/$gz" | tr -d ' \n')
  [ "${header:0:6}" = 1f8b08 ] || fail "$gz is not gzip"
  [ "${header:6:10}" = 0000000000 ] || fail "$gz carries a name or a time stamp (header $header)"
  [ "${header:16:2}" = 02 ] || fail "$gz is not compressed with -9 (header $header)"
done

# One release everywhere: the package, the changelog's top entry and the metainfo's release.
changelog_top=$(zcat "$root/usr/share/doc/quorvel/changelog.gz" | head -n1)
[[ $changelog_top == "quorvel ($version) "* ]] || fail "changelog starts '$changelog_top', package is $version"
zcat "$root/usr/share/doc/quorvel/changelog.gz" | grep -qF -- " -- $maintainer  " ||
  fail "the changelog is not signed by the maintainer $maintainer"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/org.quorvel.quorvel.metainfo.xml" ||
  fail "the metainfo has no release $version"

# The shipped program is stripped; its debug symbols, when the build has them, are those of
# the program shipped, found by its build id.
build_id=$(readelf -n "$root/usr/bin/quorvel" | sed -n 's/.*Build ID: //p')
[ -n "$build_id" ] || fail "the program has no build id"
readelf -S "$root/usr/bin/quorvel" | grep -q '\.debug_info' && fail "the shipped program still holds its debug info"
readelf -S "$root/usr/bin/quorvel" | grep -q '\.symtab' && fail "the shipped program still holds its symbol table"
if [ -n "$dbgsym" ]; then
  [ "$(field "$dbgsym" Package)" = quorvel-dbgsym ] || fail "debug package is '$(field "$dbgsym" Package)'"
  [ "$(field "$dbgsym" Depends)" = "quorvel (= $version)" ] || fail "dbgsym Depends '$(field "$dbgsym" Depends)'"
  dpkg-deb -x "$dbgsym" "$scratch/dbg"
  symbols=$scratch/dbg/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
  [ -f "$symbols" ] || fail "no debug file for build id $build_id"
  readelf -S "$symbols" | grep -q '\.debug_info' || fail "$symbols holds no debug info"
  # md5sums name files as they lie in the package, so that dpkg --verify can find them.
  (cd "$scratch/dbg" && dpkg-deb -I "$dbgsym" md5sums | md5sum --check --quiet) ||
    fail "the debug package's md5sums do not match its files"
fi

# The packaged program itself: it starts, saves its settings on SIGTERM and exits 0.
mkdir "$scratch/run"
(cd "$scratch/run" && exec env QT_QPA_PLATFORM=offscreen "$root/usr/bin/quorvel") &
clock=$!
# Running once it has loaded its window system; or ended on its own before that.
for _ in $(seq 300); do
  grep -q libqoffscreen "/proc/$clock/maps" 2>/dev/null && break
  [ -e "/proc/$clock" ] || break
  sleep 0.05
done
grep -q libqoffscreen "/proc/$clock/maps" 2>/dev/null || fail "the packaged program ended on its own"
kill -TERM "$clock"
status=0
wait "$clock" || status=$?
[ "$status" -eq 0 ] || fail "the packaged program exited with $status on SIGTERM"
[ -s "$scratch/run/td.ini" ] || fail "the packaged program saved no settings on SIGTERM"

echo "debian package ok: $(basename "$package") ${dbgsym:+$(basename "$dbgsym")}"
