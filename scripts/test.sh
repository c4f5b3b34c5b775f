#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Builds Quorvel and runs the whole test suite headless, ending with CTest's summary. As root
# it installs what is missing, and one package test installs and purges the quorvel package
# and adds and removes a user; as an ordinary user that test is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/setup.sh build
if [ "$(id -u)" -ne 0 ]; then
  echo "Not root: packaging.menu_launch, which installs the package system-wide, is skipped."
fi
cd build
# CTest's summary names the skipped tests; what each said comes after it.
rm -f Testing/junit.xml
status=0
ctest --output-junit "$PWD/Testing/junit.xml" --output-on-failure -j"$(nproc)" || status=$?
[ ! -f Testing/junit.xml ] || python3 "$root/tests/skip_reasons.py" Testing/junit.xml
exit "$status"
