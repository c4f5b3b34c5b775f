#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Builds the program and its tests with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer and runs the unit and end-to-end tests; any finding fails the run.
# The packaging and fuzz tests stay with scripts/test.sh (the fuzz target carries both
# sanitizers of its own).
# Usage: scripts/test-sanitizers.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build_dir=${1:-build-sanitize}

# Ninja here, while scripts/test.sh keeps CMake's default generator, so that CI builds with
# both; a build directory made earlier keeps the generator it has.
generator=()
[ -f "$build_dir/CMakeCache.txt" ] || generator=(-G Ninja)
scripts/setup.sh "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON \
  -DQUORVEL_BUILD_TOOLS=OFF

# The allocator returns no memory to the system on a timer: reading the time for it from inside
# malloc deadlocks a program given Debian 13's libfaketimeMT, whose first answer allocates.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:allocator_release_to_os_interval_ms=-1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0

cd "$build_dir"
# CTest's summary names the skipped tests; what each said comes after it.
rm -f Testing/junit.xml
status=0
ctest --output-junit "$PWD/Testing/junit.xml" --output-on-failure -j"$(nproc)" -E '^packaging\.|^fuzz_' || status=$?
[ ! -f Testing/junit.xml ] || python3 "$root/tests/skip_reasons.py" Testing/junit.xml
exit "$status"
