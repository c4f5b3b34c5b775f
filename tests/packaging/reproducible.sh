#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
#
# Builds the Debian packages twice from one commit and compares them byte for byte. The two
# builds differ in all a builder may: the folders (of different depths, one build folder inside
# the source and one beside it), the file system packed on (a tmpfs where there is one), the
# files' dates, the clock (three days on, with libfaketime), the time zone, the locale, the
# umask and, as root, the user (nobody). Only the program and what the package holds are
# built, without ccache. When the packages differ, it names the installed files whose bytes
# differ (from the packages' md5sums), then shows diffoscope's report where it is installed,
# else the archive members, listed entries and unpacked files that differ.
# The commit is the working tree's tracked files as they stand (git stash create), dated as
# their commit; SOURCE_DATE_EPOCH is left unset so that the build finds it itself.
# Both packages are kept in a folder under $TMPDIR (or /tmp) when they differ.
# Usage: reproducible.sh <source-dir> [parallel jobs, at most 8 and the processors by default]
set -euo pipefail

# One build: configures, builds the program and the package's files (not the tests nor the
# tools), and makes the packages into <out>.
if [ "${1:-}" = --build ]; then
  tree=$2 folder=$3 out=$4 jobs=$5
  umask "${QUORVEL_UMASK:-022}"
  # As scripts/package.sh: CMake's default generator (the compiler's working folder, which the
  # debug symbols name, is the generator's choice).
  cmake -S "$tree" -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVEL_PACKAGING=ON -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_TOOLS=OFF
  cmake --build "$folder" -j"$jobs"
  mkdir -p "$out"
  cd "$out"
  cpack -G DEB --config "$folder/CPackConfig.cmake" -B "$out"
  rm -rf "$out/_CPack_Packages"
  exit 0
fi

here=$(dirname "$(realpath "$0")")
source "$here/../support/fail.sh"
source_dir=$(realpath "${1:?source directory}")
jobs=${2:-$(nproc)}
[ "$jobs" -le 8 ] || jobs=8

git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1 || {
  echo "$source_dir is not a git checkout: nothing to take a commit from; skipped"
  exit 77
}
faketime=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n1 || true)
[ -n "$faketime" ] || fail "libfaketime is missing (scripts/packages/test)"

commit=$(git -C "$source_dir" stash create)
commit=${commit:-$(git -C "$source_dir" rev-parse HEAD)}
# Outside the source, where the user nobody may reach.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-reproducible.XXXXXX")
chmod 755 "$scratch"
# The second build packs on another file system where there is one (a tmpfs), whose folders
# have other sizes.
packed=$scratch/second/packages
shm=
if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "$(stat -f -c %T /dev/shm)" != "$(stat -f -c %T "$scratch")" ]; then
  shm=$(mktemp -d /dev/shm/quorvel-reproducible.XXXXXX)
  chmod 755 "$shm"
  packed=$shm/packages
fi
trap 'rm -rf "$scratch/a" "$scratch/second/of" ${shm:+"$shm"}' EXIT
first=$scratch/a
second=$scratch/second/of/two/quorvel
# The first tree holds its own objects, so that the second is a plain clone of it.
git clone --quiet --shared --no-checkout "$source_dir" "$first"
git -C "$first" -c advice.detachedHead=false checkout --quiet --detach "$commit"
git -C "$first" repack -a -d -q
rm "$first/.git/objects/info/alternates"
mkdir -p "$scratch/second/of/two"
git -c advice.detachedHead=false -c init.defaultBranch=unused clone --quiet --no-hardlinks "$first" "$second"
[ "$(git -C "$second" rev-parse HEAD)" = "$commit" ] || fail "the second tree is not at $commit"
# The second tree's files dated years back, as an old unpacked copy would be, and open to the
# group, as a checkout under umask 002 makes them.
find "$second" -path "$second/.git" -prune -o -exec touch -h -d '2001-02-03 04:05:06' {} +
chmod -R g+w "$second"

log=$scratch/build.log
# Each build runs this script of its own tree in this mode, in the environment given.
built() { # <what> <source> <build folder> <out> [command and environment before it...]
  local what=$1 tree=$2 folder=$3 out=$4
  shift 4
  "$@" env -u SOURCE_DATE_EPOCH bash "$tree/tests/packaging/reproducible.sh" --build \
    "$tree" "$folder" "$out" "$jobs" >"$log" 2>&1 || {
    cat "$log" >&2
    fail "the $what build failed"
  }
}
built first "$first" "$first/build" "$scratch/first" env LC_ALL=C.UTF-8

# The second: another user where we may switch, another umask, zone, locale and clock.
as_other=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody: "$scratch/second" ${shm:+"$shm"}
  as_other=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
else
  echo "not root: both builds as $(id -un)"
fi
built second "$second" "$scratch/second/of/build-elsewhere" "$packed" \
  "${as_other[@]}" env HOME="$scratch/second" TZ=Pacific/Kiritimati QUORVEL_UMASK=002 \
  LD_PRELOAD="$faketime" FAKETIME=+3d LC_ALL=C
if [ -n "$shm" ]; then
  mkdir -p "$scratch/second/packages"
  cp "$packed"/*deb "$scratch/second/packages/"
fi

# Each package of the first build, and the same file of the second.
different=()
for package in "$scratch"/first/*.deb "$scratch"/first/*.ddeb; do
  [ -f "$package" ] || continue
  other=$scratch/second/packages/$(basename "$package")
  [ -f "$other" ] || fail "the second build made no $(basename "$package"): $(ls "$scratch/second/packages")"
  cmp -s "$package" "$other" || different+=("$package")
done
[ -n "$(ls "$scratch"/first/*.deb 2>/dev/null)" ] || fail "the first build made no .deb"
if [ ${#different[@]} -eq 0 ]; then
  # The same, and dated as the commit rather than as either build.
  epoch=$(git -C "$first" log -1 --format=%ct)
  stamp=$(date -u -d "@$epoch" '+%F %T')
  for package in "$scratch"/first/*.deb "$scratch"/first/*.ddeb; do
    [ -f "$package" ] || continue
    stray=$(dpkg-deb --fsys-tarfile "$package" | TZ=UTC tar -tv --full-time | grep -vF " $stamp " || true)
    [ -z "$stray" ] || fail "$(basename "$package") holds files not dated as the commit ($stamp): $stray"
  done
  echo "reproducible, dated $stamp:"
  (cd "$scratch/first" && sha256sum -- *.deb *.ddeb 2>/dev/null)
  rm -rf "$scratch"
  exit 0
fi

# What differs, for each package that does.
for package in "${different[@]}"; do
  other=$scratch/second/packages/$(basename "$package")
  echo "== $(basename "$package") differs between the two builds"
  contents=$(diff <(dpkg-deb -I "$package" md5sums) <(dpkg-deb -I "$other" md5sums) |
    sed -n 's/^< [0-9a-f]*  */  /p' || true)
  [ -z "$contents" ] || printf 'installed files whose bytes differ:\n%s\n' "$contents"
  if command -v diffoscope >/dev/null; then
    diffoscope --no-progress --max-report-size 200000 --max-page-size 200000 --text - \
      "$package" "$other" 2>&1 || true
  else
    echo "(diffoscope is not installed: the members that differ)"
    for member in $(ar t "$package"); do
      cmp -s <(ar p "$package" "$member") <(ar p "$other" "$member") || echo "  $member"
    done
    diff <(dpkg-deb -c "$package") <(dpkg-deb -c "$other") | sed -n 's/^\([<>]\)/  \1 listed: /p' || true
    unpacked=$scratch/unpacked
    mkdir -p "$unpacked"
    dpkg-deb -R "$package" "$unpacked/first"
    dpkg-deb -R "$other" "$unpacked/second"
    diff -rq --no-dereference "$unpacked/first" "$unpacked/second" | sed "s|$unpacked/||g; s/^/  /" || true
    rm -rf "$unpacked"
  fi
done
fail "two builds of one commit made different packages: $(basename -a "${different[@]}" | tr '\n' ' ')(both kept in $scratch)"
