#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Installs what Quorvel needs on Debian 12 when it is missing, then configures and builds.
# Usage: scripts/setup.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake g++ make ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  qt6-base-private-dev libwayland-dev wayland-protocols qt6-wayland
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format-14
  fonts-liberation2 fonts-ipafont-gothic tzdata
  xvfb openbox xdotool x11-utils x11-apps x11-xserver-utils imagemagick libfaketime util-linux
  attr libattr1-dev libacl1-dev dbus dbus-x11 at-spi2-core python3-pyatspi orca speech-dispatcher
  sway grim foot weston wtype
  desktop-file-utils dpkg-dev file
  lintian devscripts reuse appstream groff-base gzip librsvg2-bin libglib2.0-bin
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Quorvel needs these Debian packages. Install them, then run this again:"
    echo "sudo apt-get install ${missing[*]}"
    exit 1
  fi
fi

build_dir=${1:-build}
shift || true
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
