#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# What joining the accessibility bus costs the clock: the clock runs in a desktop-like session
# (a session bus of its own, Xvfb with openbox), once where no accessibility bus runs and once
# where one runs with its registry but no screen reader listens, both at the same time. After
# a settling time it measures each clock's CPU (every thread's schedstat) over a fixed window,
# then its private dirty memory and PSS (smaps_rollup); the table gives the median of the runs.
# Private dirty is what the clock alone holds and cannot give back: its clean pages (shared
# libraries' code, the built-in pictures) count only while nothing else maps the same files,
# which swings by half a megabyte with what else runs.
#
# Usage: bench/accessibility_cost.sh [seconds (60)] [runs (3)]
#        QUORVEL=path measures another program than build/quorvel; CASES=none measures only the
#        session without an accessibility bus (for a build that would not join one).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
runs=${2:-3}
cases=${CASES:-none bus}
quorvel=$(realpath -m "${QUORVEL:-$root/build/quorvel}")
settle=5

# One run of one case, inside its own session bus: prints "cpu_ms private_dirty_kib pss_kib".
if [ -n "${QUORVEL_COST_CASE:-}" ]; then
  source "$root/tests/e2e/xsession.sh"
  start_x_session
  work=$(mktemp -d)
  trap 'kill ${clock:-} ${registry:-} 2>/dev/null || true; stop_x_session; rm -rf "$work"' EXIT
  unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_QPA_PLATFORM
  if [ "$QUORVEL_COST_CASE" = bus ]; then
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.a11y.Bus.GetAddress >/dev/null
    /usr/libexec/at-spi2-registryd >/dev/null 2>&1 &
    registry=$!
  fi
  (cd "$work" && exec "$quorvel") &
  clock=$!
  sleep "$settle"
  cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%d\n", n }'; }
  smaps_kib() { awk -v f="$2:" '$1 == f { print $2 }' "/proc/$1/smaps_rollup"; }
  before=$(cpu_ns "$clock")
  sleep "$seconds"
  after=$(cpu_ns "$clock")
  private=$(smaps_kib "$clock" Private_Dirty)
  # Measured as it was; only now asked whether it joined.
  if [ "$QUORVEL_COST_CASE" = bus ] &&
    ! timeout 20 /usr/bin/python3 "$root/tests/e2e/screen_reader.py" clocks | grep -q .; then
    echo "the clock did not join the accessibility bus" >&2
    exit 1
  fi
  echo "$(((after - before) / 1000000)) $private $(smaps_kib "$clock" Pss)"
  exit 0
fi

[ -x "$quorvel" ] || {
  echo "no program at $quorvel" >&2
  exit 1
}
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
one_case() {
  local runtime
  runtime=$(mktemp -d)
  QUORVEL_COST_CASE=$1 XDG_RUNTIME_DIR=$runtime dbus-run-session -- bash "$0" "$seconds" \
    >>"$results/$1" 2>"$results/$1.err" || {
    echo "$1: the run failed: $(grep -v dbus-daemon "$results/$1.err")" >&2
    exit 1
  }
  rm -rf "$runtime"
}
for _ in $(seq "$runs"); do
  for case in $cases; do
    one_case "$case" &
  done
  wait
done
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "| accessibility bus | CPU over ${seconds} s (ms) | private dirty (KiB) | PSS (KiB) |"
echo "|---|---|---|---|"
for case in $cases; do
  label=$([ "$case" = bus ] && echo "running, joined" || echo "none")
  printf '| %s | %s | %s | %s |\n' "$label" \
    "$(cut -d' ' -f1 "$results/$case" | median)" "$(cut -d' ' -f2 "$results/$case" | median)" \
    "$(cut -d' ' -f3 "$results/$case" | median)"
done
# Both cases of a round ran at the same time, on the same machine's load: their difference is
# the cost of joining in that round.
if [ -s "$results/none" ] && [ -s "$results/bus" ]; then
  echo "joining, round by round (private dirty KiB): $(paste -d' ' <(cut -d' ' -f2 "$results/none") \
    <(cut -d' ' -f2 "$results/bus") | awk '{ printf "%s%+d", (NR > 1 ? " " : ""), $2 - $1 }')"
fi
echo "runs: $runs; load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
