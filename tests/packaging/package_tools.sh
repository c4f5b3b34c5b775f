# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT

# Shared by the package checks. Source it; the checks take the folder that
# build_package.sh filled.

source "$(dirname "${BASH_SOURCE[0]}")/../support/fail.sh"

# Sets `package` to the one main package in $1, and `dbgsym` to its one debug-symbols package
# when the program was built with debug info (build_package.sh notes which), else to nothing:
# a build without symbols has no debug package.
find_packages() {
  local out=$1 found
  found=("$out"/quorvel_*.deb)
  [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] || fail "expected one quorvel_*.deb in $out: ${found[*]}"
  package=${found[0]}
  [ -f "$out/program-debug-info" ] || fail "build_package.sh left no note of the program's debug info"
  found=("$out"/quorvel-dbgsym_*.ddeb)
  dbgsym=
  if [ "$(cat "$out/program-debug-info")" = yes ]; then
    [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] || fail "expected one quorvel-dbgsym_*.ddeb in $out: ${found[*]}"
    dbgsym=${found[0]}
  else
    [ ! -e "${found[0]}" ] || fail "a build without debug info made ${found[*]}"
  fi
}

field() { dpkg-deb -f "$1" "$2"; }
