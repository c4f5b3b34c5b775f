#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# A contributor's set-up: installs what the program, its tests and its package need when it is
# missing (the sets in scripts/packages/), then configures and builds everything.
# Usage: scripts/setup.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
# Qt's tools and Qt itself warn in a locale that is not UTF-8, as a bare root shell's is.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8
scripts/install-packages.sh run wayland package test

build_dir=${1:-build}
shift || true
# Everything on, whatever an earlier run of scripts/run.sh left in the cache; later
# arguments win.
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_BUILD_TESTS=ON \
  -DQUORVEL_BUILD_TOOLS=ON -DQUORVEL_PACKAGING=ON "$@" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
