#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Runs Quorvel, `xclock -update 1` and `oclock` side by side on one private X server with a
# window manager, and prints what each used over a fixed time once all three are up: CPU
# seconds (user + system), wake-ups (voluntary + involuntary context switches of all its
# threads), resident and private memory at the end, and the dirty part of the private memory
# (what it wrote itself: the clean part is library code that no other process happens to map);
# then Quorvel's ratios to each. Beside them runs `tick-timing` (bench/tick_timing.cpp), a
# windowless loop with the clock's tick timing alone, which shows what those wake-ups cost.
# With several runs it prints each run and then the medians.
#
# Usage: bench/side_by_side.sh [seconds (60)] [runs (1)]
#        QUORVEL=path/to/quorvel to measure another build than build/quorvel.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
runs=${2:-1}
quorvel=$(realpath -m "${QUORVEL:-$root/build/quorvel}")
settle=5 # seconds after the windows appear, so that start-up is not counted

[ -x "$quorvel" ] || {
  echo "no program at $quorvel (build first, or set QUORVEL)" >&2
  exit 1
}
for tool in Xvfb openbox xclock oclock xdotool xprop c++; do
  command -v "$tool" >/dev/null || {
    echo "$tool is missing" >&2
    exit 1
  }
done

source "$root/tests/e2e/xsession.sh"

names=(quorvel xclock oclock tick-timing)
workdir=$(mktemp -d)
pids=()
c++ -std=c++20 -O2 -o "$workdir/tick-timing" "$root/bench/tick_timing.cpp"

cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  stop_x_session
  rm -rf "$workdir"
}
trap cleanup EXIT

# CPU time of every thread of the process, in nanoseconds (the first field of schedstat,
# far finer than the clock ticks of /proc/PID/stat).
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%d\n", n }'
}

# Context switches of every thread of the process.
wakeups() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

private_kib() {
  awk '/^Private_(Clean|Dirty):/ { n += $2 } END { print n + 0 }' "/proc/$1/smaps_rollup"
}

dirty_kib() { awk '/^Private_Dirty:/ { print $2 }' "/proc/$1/smaps_rollup"; }

# Other processes that map the Qt libraries: while there are any, the library pages count as
# shared, and Quorvel's private memory is smaller than when it runs alone.
qt_sharers() {
  local maps count=0
  for maps in /proc/[0-9]*/maps; do
    [ "$maps" = "/proc/$1/maps" ] && continue
    grep -q libQt6Core "$maps" 2>/dev/null && count=$((count + 1))
  done
  echo "$count"
}

# One run: prints one line per program: name cpu_seconds wakeups rss_kib private_kib dirty_kib.
run_once() {
  start_x_session
  pids=()
  mkdir -p "$workdir/quorvel"
  # Its own working directory: the clock keeps its settings file there.
  (cd "$workdir/quorvel" && exec env -u QT_QPA_PLATFORM "$quorvel" 2>"$workdir/quorvel.err") &
  pids+=($!)
  xclock -update 1 -geometry 164x164+0+300 2>/dev/null &
  pids+=($!)
  oclock -geometry 164x164+300+300 2>/dev/null &
  pids+=($!)
  "$workdir/tick-timing" &
  pids+=($!)
  for title in Tindara xclock oclock; do
    wait_for_window "$title" >/dev/null || {
      echo "no window '$title' appeared" >&2
      cat "$workdir/quorvel.err" >&2
      exit 1
    }
  done
  sleep "$settle"

  local i cpu0=() wake0=()
  for i in "${!names[@]}"; do
    cpu0[i]=$(cpu_ns "${pids[i]}")
    wake0[i]=$(wakeups "${pids[i]}")
  done
  sleep "$seconds"
  for i in "${!names[@]}"; do
    local cpu wake
    cpu=$(cpu_ns "${pids[i]}")
    wake=$(wakeups "${pids[i]}")
    echo "${names[i]} $(awk -v t=$((cpu - cpu0[i])) 'BEGIN { printf "%.3f", t / 1e9 }') \
      $((wake - wake0[i])) $(rss_kib "${pids[i]}") \
      $(private_kib "${pids[i]}") $(dirty_kib "${pids[i]}")"
  done
  echo "# $(qt_sharers "${pids[0]}")"

  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  pids=()
  stop_x_session
  XVFB_PID='' WM_PID=''
}

# Prints the table and the ratios for lines "name cpu wakeups rss private dirty".
report() {
  awk -v seconds="$seconds" '
    $1 == "#" { sharers = $2; next }
    { ++n; name[n] = $1; cpu[n] = $2; wake[n] = $3; rss[n] = $4; priv[n] = $5; dirty[n] = $6 }
    function ratio(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "-" }
    END {
      printf "%-12s %12s %10s %10s %13s %11s\n", "program", "CPU s/" seconds "s", "wake-ups",
        "RSS KiB", "private KiB", "dirty KiB"
      for (i = 1; i <= n; i++)
        printf "%-12s %12.3f %10d %10d %13d %11d\n", name[i], cpu[i], wake[i], rss[i], priv[i], dirty[i]
      # The peers are the other clocks; the timing loop is a yardstick, not a peer.
      for (i = 2; i <= n; i++)
        if (name[i] != "tick-timing")
          printf "%-12s %12s %10s %10s %13s %11s\n", "/" name[i], ratio(cpu[1], cpu[i]),
            ratio(wake[1], wake[i]), ratio(rss[1], rss[i]), ratio(priv[1], priv[i]),
            ratio(dirty[1], dirty[i])
      if (sharers != "")
        printf "other processes mapping the Qt libraries: %d%s\n", sharers,
          (sharers > 0 ? " (so part of Quorvel'"'"'s library pages count as shared)" : "")
    }'
}

all=$workdir/all
for run in $(seq "$runs"); do
  # Not in a subshell: the clean-up must know the processes of this run.
  run_once >"$workdir/run"
  cat "$workdir/run" >>"$all"
  if [ "$runs" -gt 1 ]; then
    echo "run $run of $runs:"
  fi
  report <"$workdir/run"
  echo
done

if [ "$runs" -gt 1 ]; then
  echo "medians of $runs runs:"
  for name in "${names[@]}"; do
    line=$name
    for column in 2 3 4 5 6; do
      line+=" $(awk -v n="$name" -v c=$column '$1 == n { print $c }' "$all" | sort -g |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')"
    done
    echo "$line"
  done | report
  awk '$1 == "#" && $2 > 0 { n++ } END { printf "runs with other processes mapping the Qt libraries: %d\n", n }' "$all"
fi
