#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Runs a command (scripts/test.sh unless given) on a fresh clone of this repository inside a
# fresh minimal Debian root, as a new user's machine would be: mmdebstrap from this machine's
# own Debian mirror, with /proc, /sys and /dev bound in. Everything goes when it ends, however
# it ends. Needs root and mmdebstrap (scripts/packages/ci).
# Usage: scripts/fresh-root.sh [--first STEPS] [--after FILE] RELEASE [command...]
#   e.g. scripts/fresh-root.sh trixie
#        scripts/fresh-root.sh bookworm scripts/run.sh
# STEPS (a bash command line) run first; with --after, the command then waits until FILE
# exists (the packages of scripts/test.sh installed meanwhile when no STEPS are given): making
# and filling the root is mostly network and disk, and can go on beside another build.
set -euo pipefail
first=
after=
while [ $# -gt 0 ]; do
  case $1 in
  --first) first=${2:?steps to run first} ;;
  --after) after=${2:?file to wait for} ;;
  *) break ;;
  esac
  shift 2
done
release=${1:?Debian release, such as bookworm or trixie}
shift
command=("$@")
[ ${#command[@]} -gt 0 ] || command=(scripts/test.sh)
repo=$(cd "$(dirname "$0")/.." && pwd)

# The first address this machine's own apt sources give for an archive named NAME (debian or
# debian-security).
source_address() {
  cat /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null |
    sed -n "s|^URIs: *\\(\\S*/$1\\)/*\$|\\1|p; s|^deb \\(\\[[^]]*\\] \\)\\?\\(\\S*/$1\\)/* .*|\\2|p" |
    head -n1 || true
}
mirror=$(source_address debian)
[ -n "$mirror" ] || {
  echo "fresh-root: this machine's apt sources name no Debian mirror (a .../debian address)" >&2
  exit 1
}
security=$(source_address debian-security)
suites=("deb $mirror $release main" "deb $mirror $release-updates main")
[ -z "$security" ] || suites+=("deb $security $release-security main")

root=$(mktemp -d "${TMPDIR:-/var/tmp}/quorvel-$release.XXXXXX")
mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount --lazy "${mounted[i]}" 2>/dev/null || true
  done
  # Only once nothing is mounted inside: rm must not reach the host's /dev or /proc.
  if ! grep -q " $root[/ ]" /proc/mounts; then
    rm -rf --one-file-system "$root"
  else
    echo "fresh-root: $root still has mounts; left in place" >&2
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "Making a fresh Debian $release root in $root from $mirror"
mmdebstrap --quiet --variant=minbase --include=git,ca-certificates "$release" "$root" \
  "${suites[@]}"
# The root bound onto itself first, so that inside it / is a mount point and a test may
# unshare its mounts.
mount --bind "$root" "$root"
mounted+=("$root")
for dir in /proc /sys /dev /dev/pts /dev/shm; do
  mkdir -p "$root$dir"
  mount --bind "$dir" "$root$dir"
  mounted+=("$root$dir")
done
# Outside /root, which only root may enter: some tests run the program as an ordinary user.
git clone --quiet "$repo" "$root/srv/quorvel"
inside() {
  chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c 'cd /srv/quorvel && exec "$@"' fresh-root "$@"
}
if [ -n "$after" ] && [ -z "$first" ]; then
  first='scripts/install-packages.sh run wayland package test'
fi
if [ -n "$first" ]; then
  echo "Running $first in the fresh Debian $release root"
  inside bash -c "$first"
fi
if [ -n "$after" ]; then
  echo "Debian $release root ready; waiting for $after"
  while [ ! -e "$after" ]; do
    sleep 1
  done
fi
echo "Running ${command[*]} in the fresh Debian $release root"
inside "${command[@]}"
