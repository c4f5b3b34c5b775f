#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
#
# Lintian on the packages (the debug package too when there is one): no error and no warning,
# and none of the hardening tags that it reports only as information. Then hardening-check on
# the shipped program, for the flags Debian's builds use (control-flow protection is not among
# bookworm's defaults). Fortified libc calls need the optimizer, so a Debug build has none.
# Usage: lintian.sh <package-dir>
set -euo pipefail
source "$(dirname "$0")/package_tools.sh"
find_packages "${1:?package directory}"
command -v lintian >/dev/null || fail "lintian is missing"
command -v hardening-check >/dev/null || fail "hardening-check is missing (devscripts)"

report=$(lintian --display-info --pedantic --display-experimental --tag-display-limit 0 \
  "$package" ${dbgsym:+"$dbgsym"} 2>&1 | grep -v 'running with root privileges' || true)
echo "$report"
fortify=()
if [ "$(cat "$1/build-type")" = Debug ]; then
  report=$(grep -v ': hardening-no-fortify-functions ' <<<"$report" || true)
  fortify=(--nofortify)
fi
bad=$(grep -E '^(E|W): |^[A-Z]: .*: hardening-' <<<"$report" || true)
[ -z "$bad" ] || fail "lintian: $bad"
grep -qE '^(E|W|I|P|X|N): ' <<<"$report" || [ -z "$report" ] || fail "unexpected lintian output"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$package" "$scratch"
# Debian 13's hardening-check also looks for branch protection, which this build leaves out
# as it does control-flow protection; Debian 12's does not know the option.
branch=()
usage=$(hardening-check --help 2>&1 || true)
grep -q -- --nobranchprotection <<<"$usage" && branch=(--nobranchprotection)
hardening-check --nocfprotection "${branch[@]}" "${fortify[@]}" "$scratch/usr/bin/quorvel" ||
  fail "hardening-check"
echo "lintian ok"
