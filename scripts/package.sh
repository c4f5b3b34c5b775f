#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Builds the Debian package (and quorvel-dbgsym with the symbols) in build/, installing the
# tools it needs when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh run package
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_PACKAGING=ON >/dev/null
cmake --build build -j"$(nproc)"
cd build
cpack -G DEB
