#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
#
# Builds the Debian packages from a build directory into a fresh folder, for the checks that
# follow. Usage: build_package.sh <build-dir> <out-dir>
set -euo pipefail
build=$(realpath "${1:?build directory}")
out=${2:?output directory}
rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")
(cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >cpack.log 2>&1) || {
  cat "$out/cpack.log" >&2
  echo "FAIL: cpack could not build the packages" >&2
  exit 1
}
rm -rf "$out/_CPack_Packages"
# The build type, and whether the program was built with debug info, and so should have a
# debug package.
sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" >"$out/build-type"
if readelf -S "$build/quorvel" | grep -q '\.debug_info'; then
  echo yes >"$out/program-debug-info"
else
  echo no >"$out/program-debug-info"
fi
ls "$out"/*.deb "$out"/*.ddeb 2>/dev/null || true
