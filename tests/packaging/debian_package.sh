#!/usr/bin/env bash
# Builds the Debian package from a build directory and checks what apt would install: the
# files a desktop needs, dependencies on the Qt libraries and the fonts, and a program that
# starts from the unpacked package and ends cleanly on SIGTERM.
# Usage: debian_package.sh <build-dir>
set -euo pipefail
build=$(realpath "${1:?build directory}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >/dev/null) ||
  fail "cpack could not build the package"
packages=("$scratch"/out/quorvel_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || fail "expected one quorvel_*.deb, found: ${packages[*]}"
package=${packages[0]}

field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = quorvel ] || fail "Package is '$(field Package)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"

# Shared libraries come from dpkg-shlibdeps; the rest is loaded at run time and must be named.
depends=$(field Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins fonts-liberation2 fonts-ipafont-gothic; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

contents=$(dpkg-deb -c "$package" | awk '{ print $NF }')
for path in ./usr/bin/quorvel ./usr/share/applications/quorvel.desktop \
  ./usr/share/icons/hicolor/32x32/apps/quorvel.png ./usr/share/doc/quorvel/CREDITS \
  ./usr/share/doc/quorvel/GFDL-1.2; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done

# The packaged program itself: it starts, saves its settings on SIGTERM and exits 0.
dpkg-deb -x "$package" "$scratch/root"
mkdir "$scratch/run"
(cd "$scratch/run" && exec env QT_QPA_PLATFORM=offscreen "$scratch/root/usr/bin/quorvel") &
clock=$!
for _ in $(seq 20); do
  [ -e /proc/$clock ] || break
  sleep 0.1
done
kill -0 "$clock" 2>/dev/null || fail "the packaged program ended on its own"
kill -TERM "$clock"
status=0
wait "$clock" || status=$?
[ "$status" -eq 0 ] || fail "the packaged program exited with $status on SIGTERM"
[ -s "$scratch/run/td.ini" ] || fail "the packaged program saved no settings on SIGTERM"

echo "debian package ok: $(basename "$package")"
