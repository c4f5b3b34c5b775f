# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT

# Shared by the package checks. Source it; the checks take the folder that
# build_package.sh filled.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Sets `package` and `dbgsym` to the one main and the one debug-symbols package in $1.
find_packages() {
  local out=$1 found
  found=("$out"/quorvel_*.deb)
  [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] || fail "expected one quorvel_*.deb in $out: ${found[*]}"
  package=${found[0]}
  found=("$out"/quorvel-dbgsym_*.ddeb)
  [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] || fail "expected one quorvel-dbgsym_*.ddeb in $out: ${found[*]}"
  dbgsym=${found[0]}
}

field() { dpkg-deb -f "$1" "$2"; }
