#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Installs the Debian packages of the named sets (files in scripts/packages/) that are
# missing. As root it installs them, waiting while another package manager holds apt's locks;
# otherwise it prints the command that does and fails.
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
# This Debian's release number; a testing or unstable one ("trixie/sid") is newer than all.
release=$(cut -d. -f1 /etc/debian_version 2>/dev/null || true)
[[ $release =~ ^[0-9]+$ ]] || release=999
# The lines of the sets, once each, without comments and blanks; a line that ends in
# "[from Debian N]" only from release N on, and without that note.
mapfile -t lines < <(sed -e 's/#.*//' -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' -e '/^$/d' \
  "${@/#/$lists/}" | awk -v release="$release" '
    match($0, /[[:space:]]*\[from Debian [0-9]+\]$/) {
      from = substr($0, RSTART, RLENGTH); gsub(/[^0-9]/, "", from)
      if (release + 0 < from + 0) next
      $0 = substr($0, 1, RSTART - 1)
    }
    !seen[$0]++')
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
  install="apt-get install --no-install-recommends ${missing[*]}"
  if command -v sudo >/dev/null; then
    echo "Quorvel needs these Debian packages. Install them, then run this again:"
    echo "sudo apt-get update && sudo $install"
  else
    # A minimal Debian has no sudo: su asks for root's password instead.
    echo "Quorvel needs these Debian packages. Install them as root (su asks for root's" \
      "password), then run this again:"
    echo "su -c 'apt-get update && $install'"
  fi
  exit 1
fi

# Unattended upgrades and PackageKit hold apt's locks for minutes on a freshly booted desktop:
# wait for them, as apt itself does for its dpkg lock with DPkg::Lock::Timeout.
lock_wait=600
# The locks are told apart by device and inode, not by name: another root's apt on the same
# machine (a chroot, a container) holds files of the same names.
apt_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
  /var/cache/apt/archives/lock)
package_manager_busy() {
  local held lock
  held=$(lslocks --noheadings --output MAJ:MIN,INODE 2>/dev/null | awk '{print $1, $2}')
  for lock in "${apt_locks[@]}"; do
    [ -e "$lock" ] && grep -qxF "$(stat -c '%Hd:%Ld %i' "$lock")" <<<"$held" && return 0
  done
  return 1
}
wait_for_package_manager() {
  local waited=0
  while package_manager_busy && [ "$waited" -lt "$lock_wait" ]; do
    [ "$waited" -gt 0 ] ||
      echo "Another package manager is at work; waiting for it (up to $((lock_wait / 60)) minutes)."
    sleep 2
    waited=$((waited + 2))
  done
}
apt=(apt-get -o DPkg::Lock::Timeout="$lock_wait")

# Alternatives are chosen from fresh package lists.
export DEBIAN_FRONTEND=noninteractive
wait_for_package_manager
# apt-get update does not wait for the lists' lock itself: it is tried again while another
# holds it.
for attempt in 1 2 3; do
  output=$("${apt[@]}" update -qq 2>&1) && break
  grep -q 'Could not get lock' <<<"$output" && [ "$attempt" -lt 3 ] || {
    printf '%s\n' "$output" >&2
    exit 1
  }
  wait_for_package_manager
done
missing=()
for line in "${unmet[@]}"; do
  missing+=("$(choose "$line")")
done
echo "Installing: ${missing[*]}"
wait_for_package_manager
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
