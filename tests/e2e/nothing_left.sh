#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# An end-to-end run leaves nothing running, however it is ended: a run of busy_run.sh (one of
# each kind of process the tests start) through contained.sh, in a process namespace and
# with the reaper that stands in where there is none, is killed as CTest kills a test at its
# time-out (CTest itself does it, a moment after the run says it has started everything), or
# the launcher alone is killed or told to end. Without the launcher the same CTest kill leaves
# the daemon running: the check can see what is left. And every end-to-end entry of CTest
# goes through the launcher.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/fail.sh"
ctest=${QUORVEL_CTEST:-ctest}
# Runs nested in this one's own are still contained runs of their own.
unset QUORVEL_CONTAINED QUORVEL_CONTAIN_BY_REAPER
work=$(mktemp -d)
chmod 755 "$work"
token=9$RANDOM$RANDOM$$
echo "$token" >"$work/token"
trap 'for pid in $(left); do kill -KILL "$pid" 2>/dev/null || true; done; rm -rf "$work"' EXIT

# The processes of the runs: each has the token in its environment or on its command line.
left() {
  grep -laFf "$work/token" /proc/[0-9]*/environ /proc/[0-9]*/cmdline 2>/dev/null |
    cut -d/ -f3 | sort -un || true
}
describe() {
  local pid
  for pid in "$@"; do
    echo "$pid $(cat "/proc/$pid/comm" 2>/dev/null) (parent $(ps -o ppid= -p "$pid"))"
  done
}
# What is still left of the runs once the kill has had up to $1 seconds to take effect.
left_after() {
  local list
  for _ in $(seq $(($1 * 10))); do
    list=$(left)
    [ -n "$list" ] || return 0
    sleep 0.1
  done
  describe $list
}

# Runs the command as a CTest test that CTest times out half a second after it says
# "all started".
timed_out_by_ctest() {
  local dir=$work/ctest.$case argument list=
  mkdir "$dir"
  for argument in "$@"; do list+=" [==[$argument]==]"; done
  cat >"$dir/CTestTestfile.cmake" <<END
add_test(run$list)
set_tests_properties(run PROPERTIES TIMEOUT 150 TIMEOUT_AFTER_MATCH "0.5;all started"
                     ENVIRONMENT "QUORVEL_LEFT_TOKEN=$token;QUORVEL_CONTAIN_BY_REAPER=$reaper")
END
  (cd "$dir" && "$ctest" --output-on-failure) >"$dir/log" 2>&1 || true
  grep -q '\*\*\*Timeout' "$dir/log" || fail "$case: CTest did not time the run out: $(cat "$dir/log")"
}

# Starts the command, waits until everything has started, and sends the launcher alone the
# signal $1.
signalled_alone() {
  local signal=$1 log=$work/$case.log run names
  shift
  env QUORVEL_LEFT_TOKEN="$token" QUORVEL_CONTAIN_BY_REAPER="$reaper" "$@" >"$log" 2>&1 &
  run=$!
  for _ in $(seq 1200); do
    grep -q "all started" "$log" && break
    kill -0 "$run" 2>/dev/null || fail "$case: the run ended before it started everything: $(cat "$log")"
    sleep 0.1
  done
  names=$(for pid in $(left); do cat "/proc/$pid/comm"; done 2>/dev/null | sort -u | tr '\n' ' ')
  for name in Xvfb openbox dbus-daemon at-spi2-registr quorvel sleep; do
    [[ " $names" == *" $name "* ]] || fail "$case: no $name among the run's processes: $names"
  done
  kill -"$signal" "$run"
  { wait "$run" || true; } 2>/dev/null
}

# Every end-to-end entry CTest has goes through the launcher.
if [ -n "${QUORVEL_E2E_TESTS:-}" ]; then
  bare=$(grep '^add_test(' "$QUORVEL_E2E_TESTS" | grep -v '/contained\.sh"' || true)
  [ -z "$bare" ] || fail "entries not started through contained.sh: $bare"
fi

contained=(bash "$here/contained.sh" "$here/busy_run.sh")
# case | how the run is ended | reaper instead of a namespace
while IFS='|' read -r case how reaper; do
  $how "${contained[@]}"
  remaining=$(left_after 5)
  [ -z "$remaining" ] || fail "$case: left running: $remaining"
  echo "$case: nothing left"
done <<'END'
namespace, CTest's time-out|timed_out_by_ctest|
reaper, CTest's time-out|timed_out_by_ctest|1
namespace, launcher killed alone|signalled_alone KILL|
reaper, launcher told to end|signalled_alone TERM|1
END

case="not contained" reaper=
timed_out_by_ctest bash "$here/busy_run.sh"
remaining=$(left_after 1)
[ -n "$remaining" ] || fail "without the launcher nothing was left: the check sees nothing"
echo "not contained, CTest's time-out: left running, as expected:" $remaining
