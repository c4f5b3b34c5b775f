#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Installs the Debian packages of the named sets (files in scripts/packages/) that are
# missing. As root it installs them; otherwise it prints the command that does and fails.
# Usage: scripts/install-packages.sh SET...
set -euo pipefail
lists=$(dirname "$0")/packages

[ $# -gt 0 ] || {
  echo "Usage: $0 SET... (sets: $(ls "$lists" | tr "\n" " "))" >&2
  exit 2
}
for set in "$@"; do
  [ -f "$lists/$set" ] || {
    echo "No package set '$set' in $lists" >&2
    exit 2
  }
done
# The lines of the sets, once each, without comments and blanks.
mapfile -t lines < <(sed -e 's/#.*//' -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' -e '/^$/d' \
  "${@/#/$lists/}" | awk '!seen[$0]++')
# Every installed package, asked for once: one dpkg-query a package takes seconds.
declare -A installed=()
while read -r name; do
  installed[$name]=1
done < <(dpkg-query -W -f='${db:Status-Status} ${Package}\n' 2>/dev/null | sed -n 's/^installed //p')

known() { [ -n "$(apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: //p' | grep -v '(none)')" ]; }

# A line is met when one of its alternatives is installed.
met() {
  local name
  for name in ${1//|/ }; do
    [ -n "${installed[$name]:-}" ] && return 0
  done
  return 1
}

# The first alternative that apt can install (the first of all when apt knows none, so that
# apt's own message names it).
choose() {
  local name
  [[ $1 == *"|"* ]] || {
    echo "$1"
    return 0
  }
  for name in ${1//|/ }; do
    known "$name" && {
      echo "$name"
      return 0
    }
  done
  echo "${1%%|*}" | tr -d ' '
}

unmet=()
for line in "${lines[@]}"; do
  met "$line" || unmet+=("$line")
done
[ ${#unmet[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  missing=()
  for line in "${unmet[@]}"; do
    missing+=("$(choose "$line")")
  done
  echo "Quorvel needs these Debian packages. Install them, then run this again:"
  echo "sudo apt-get update && sudo apt-get install --no-install-recommends ${missing[*]}"
  exit 1
fi

# Alternatives are chosen from fresh package lists.
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
missing=()
for line in "${unmet[@]}"; do
  missing+=("$(choose "$line")")
done
echo "Installing: ${missing[*]}"
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
