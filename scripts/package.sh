#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Builds the Debian package (and quorvel-dbgsym with the symbols) in build/, installing the
# tools it needs when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
# Qt's tools and Qt itself warn in a locale that is not UTF-8, as a bare root shell's is.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8
scripts/install-packages.sh run wayland package
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_PACKAGING=ON >/dev/null
cmake --build build -j"$(nproc)"
cd build
cpack -G DEB
