#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
#
# Checks the date a package build takes (packaging/source-date-epoch.cmake) in each place a
# source may lie: SOURCE_DATE_EPOCH when given, else the commit of a git checkout (also when
# reached through a link), else the changelog's top entry: for an unpacked tarball, also one
# that lies inside some other repository. A SOURCE_DATE_EPOCH that is not a number stops it.
# Usage: source_date.sh <source-dir>
set -euo pipefail
source "$(dirname "$0")/../support/fail.sh"
script=$(realpath "${1:?source directory}/packaging/source-date-epoch.cmake")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cat >"$scratch/date.cmake" <<EOF
include("$script")
quorvel_source_date_epoch(epoch "\${SOURCE}" "$scratch/changelog")
message("\${epoch} from \${epoch_FROM}")
EOF
cat >"$scratch/changelog" <<'EOF'
quorvel (0.9.0) unstable; urgency=medium

  * A release.

 -- Someone <someone@quorvel.org>  Mon, 01 Feb 2021 10:00:00 +0000
EOF
changelog_date=1612173600

commit() { # <folder> <date>
  git -C "$1" add -A
  GIT_COMMITTER_DATE="@$2 +0000" git -C "$1" -c user.name=T -c user.email=t@quorvel.org \
    commit --quiet --allow-empty -m "at $2" --date "@$2 +0000"
}
# A checkout, a link to it, a bare folder, and a folder inside another repository.
mkdir -p "$scratch/checkout" "$scratch/tarball" "$scratch/home/unpacked"
git init --quiet "$scratch/checkout"
echo a >"$scratch/checkout/file"
commit "$scratch/checkout" 1600000000
ln -s checkout "$scratch/link"
git init --quiet "$scratch/home"
commit "$scratch/home" 1500000000

# <source folder> <SOURCE_DATE_EPOCH or "-" for none> <expected output>
while read -r folder given expected; do
  environment=(-u SOURCE_DATE_EPOCH)
  [ "$given" = - ] || environment=(SOURCE_DATE_EPOCH="$given")
  said=$(env -u GIT_DIR -u GIT_WORK_TREE "${environment[@]}" \
    cmake -DSOURCE="$scratch/$folder" -P "$scratch/date.cmake" 2>&1) || said="failed: $said"
  [[ $said == $expected* ]] || fail "$folder with SOURCE_DATE_EPOCH=$given: '$said', expected '$expected'"
done <<EOF
checkout - 1600000000 from the commit
link - 1600000000 from the commit
checkout 1234567890 1234567890 from the environment
tarball 1234567890 1234567890 from the environment
tarball - $changelog_date from the changelog
home/unpacked - $changelog_date from the changelog
checkout yesterday failed: CMake Error
EOF
echo "source date ok"
