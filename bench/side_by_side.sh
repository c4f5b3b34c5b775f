#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Compares Quorvel with the floor of its design on Qt (bench/qt_floor: a frameless 199 x 199
# Qt Widgets window with the same timing that repaints one label-sized box a second) and with
# `xclock -update 1`, and prints a markdown table ready for the README.
#
# Each run has two phases, each on fresh private X servers (Xvfb with openbox):
#  - together: all programs on one server at once; after a settling time it measures each
#    program over a fixed window: its own CPU (every thread's schedstat), its voluntary
#    context switches (the wake-ups it asked for; the involuntary ones depend on the machine's
#    load), and at the end its PSS and private dirty memory (smaps_rollup);
#  - alone: each program on a server of its own, plus one server with no program, all at
#    once; over the same window, the CPU of a program's server minus that of the idle server
#    is the X server's work for that program (where xclock does its drawing).
# Per program, the table shows the run whose own CPU is the median, with that run's other
# columns (so no row mixes runs). `tick_timing` (the timing alone, no window) runs beside them
# as an informational line.
# Wayland (where sway is installed): on a headless sway (pixman) beside an Xvfb with openbox,
# all at once, the clock as a layer as it starts, the clock as a layer with Qt's default buffer
# integration (wayland-egl, which maps EGL and Mesa; what it cost before it asked for shared
# memory alone) and the clock under X: own CPU, wake-ups, PSS and private dirty memory.
# Start-up: exec to the window being viewable and exec to its first painted picture, measured
# by bench/startup_probe under openbox on a fresh server per start, median of each column over
# the starts, after one unmeasured start that warms the caches.
#
# Usage: bench/side_by_side.sh [seconds (60)] [runs (3)] [starts (5)]
#        BUILD=dir selects the build (default build/; configure it with QUORVEL_BUILD_BENCH=ON);
#        QUORVEL=path measures another program than BUILD/quorvel.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
runs=${2:-3}
starts=${3:-5}
build=$(realpath -m "${BUILD:-$root/build}")
quorvel=$(realpath -m "${QUORVEL:-$build/quorvel}")
floor=$build/bench/qt_floor
timing=$build/bench/tick_timing
probe=$build/bench/startup_probe
settle=5 # seconds after the windows appear, so that start-up is not counted
size=199 # xclock gets the clock's window size

for program in "$quorvel" "$floor" "$timing" "$probe"; do
  [ -x "$program" ] || {
    echo "no program at $program (build with -DQUORVEL_BUILD_BENCH=ON, or set BUILD)" >&2
    exit 1
  }
done
for tool in Xvfb openbox xclock xdotool xprop; do
  command -v "$tool" >/dev/null || {
    echo "$tool is missing" >&2
    exit 1
  }
done
# The programs choose their window system themselves, as they do on a desktop.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

load_at_start=$(cut -d' ' -f1-3 /proc/loadavg)
workdir=$(mktemp -d)
mkdir "$workdir/quorvel" # the clock keeps its settings file in its working directory
results=$workdir/results
background=() # every process this script started, stopped at the end

stop_all() {
  local pid
  for pid in "${background[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${background[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  background=()
}
trap 'stop_all; rm -rf "$workdir"' EXIT

# Starts Xvfb and openbox as the end-to-end tests do; sets SERVER_PID and SERVER_DISPLAY.
# Several servers run at once, so each one's processes join `background` to be stopped.
source "$root/tests/e2e/xsession.sh"
start_server() {
  start_x_session
  SERVER_PID=$XVFB_PID
  SERVER_DISPLAY=$DISPLAY
  background+=("$XVFB_PID" "$WM_PID")
}

title_of() {
  case $1 in
  quorvel) echo Tindara ;;
  floor) echo qt-floor ;;
  xclock) echo xclock ;;
  esac
}

# Starts one program on a display; sets PROGRAM_PID.
launch() {
  local name=$1 display=$2
  case $name in
  quorvel) (cd "$workdir/quorvel" && DISPLAY=$display exec "$quorvel" 2>>"$workdir/quorvel.err") & ;;
  floor) DISPLAY=$display "$floor" 2>/dev/null & ;;
  xclock) DISPLAY=$display xclock -update 1 -geometry ${size}x${size}+0+300 2>/dev/null & ;;
  timing) "$timing" & ;;
  esac
  PROGRAM_PID=$!
  background+=("$PROGRAM_PID")
}

wait_for_window() {
  local name=$1 display=$2 title
  title=$(title_of "$name")
  for _ in $(seq 200); do
    DISPLAY=$display xdotool search --name "^${title}\$" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "no window '$title' appeared" >&2
  cat "$workdir/quorvel.err" >&2 2>/dev/null || true
  exit 1
}

# CPU time of every thread of the process, in nanoseconds (the first field of schedstat).
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%d\n", n }'
}

# Voluntary context switches of every thread: the times it went to sleep waiting for something.
wakeups() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}

# Processes other than these that map the Qt libraries: they share Qt's pages, so while any
# run, the Qt programs' PSS is smaller (private dirty is not affected).
other_qt_processes() {
  local maps count=0 pid
  for maps in /proc/[0-9]*/maps; do
    pid=${maps#/proc/}
    pid=${pid%/maps}
    [[ " $* " == *" $pid "* ]] && continue
    grep -q libQt6Core "$maps" 2>/dev/null && count=$((count + 1))
  done
  echo "$count"
}

smaps_kib() { awk -v f="$2:" '$1 == f { print $2 }' "/proc/$1/smaps_rollup"; }

# All programs on one server. Appends "together RUN NAME CPU_NS WAKEUPS PSS_KIB DIRTY_KIB",
# then "sharers RUN BEFORE AFTER": other processes mapping Qt just before and after the
# memory is read.
run_together() {
  local run=$1 name i
  local names=(quorvel floor xclock timing) pids=() cpu0=() wake0=()
  start_server
  for name in "${names[@]}"; do
    launch "$name" "$SERVER_DISPLAY"
    pids+=("$PROGRAM_PID")
  done
  for name in quorvel floor xclock; do
    wait_for_window "$name" "$SERVER_DISPLAY"
  done
  sleep "$settle"
  for i in "${!names[@]}"; do
    cpu0[i]=$(cpu_ns "${pids[i]}")
    wake0[i]=$(wakeups "${pids[i]}")
  done
  sleep "$seconds"
  require_alive "$SERVER_PID" "the X server (together)"
  local sharers
  sharers=$(other_qt_processes "${pids[@]}")
  for i in "${!names[@]}"; do
    require_alive "${pids[i]}" "${names[i]} (together)"
    echo "together $run ${names[i]} $(($(cpu_ns "${pids[i]}") - cpu0[i]))" \
      "$(($(wakeups "${pids[i]}") - wake0[i]))" \
      "$(smaps_kib "${pids[i]}" Pss) $(smaps_kib "${pids[i]}" Private_Dirty)" >>"$run_file"
  done
  echo "sharers $run $sharers $(other_qt_processes "${pids[@]}")" >>"$run_file"
  stop_all
}

# A number measured from a process that has ended would be no measure at all.
require_alive() {
  kill -0 "$1" 2>/dev/null || {
    echo "$2 ended during the measurement" >&2
    exit 1
  }
}

# Each program on a server of its own, and one idle server. Appends
# "server RUN NAME SERVER_CPU_NS PROGRAM_CPU_NS" (the program's own CPU alone, for reference).
run_alone() {
  local run=$1 name i
  local names=(idle quorvel floor xclock) servers=() programs=() cpu0=() own0=()
  for name in "${names[@]}"; do
    start_server
    servers+=("$SERVER_PID")
    PROGRAM_PID=$SERVER_PID # the idle server has no program
    if [ "$name" != idle ]; then
      launch "$name" "$SERVER_DISPLAY"
      wait_for_window "$name" "$SERVER_DISPLAY"
    fi
    programs+=("$PROGRAM_PID")
  done
  sleep "$settle"
  for i in "${!names[@]}"; do
    cpu0[i]=$(cpu_ns "${servers[i]}")
    own0[i]=$(cpu_ns "${programs[i]}")
  done
  sleep "$seconds"
  for i in "${!names[@]}"; do
    require_alive "${servers[i]}" "the X server of ${names[i]} (alone)"
    require_alive "${programs[i]}" "${names[i]} (alone)"
    echo "server $run ${names[i]} $(($(cpu_ns "${servers[i]}") - cpu0[i]))" \
      "$(($(cpu_ns "${programs[i]}") - own0[i]))" >>"$run_file"
  done
  stop_all
}

# The Wayland phase, in a subshell: the end-to-end helpers start sway as an ordinary user and
# stop all they started when it ends. Appends "wayland RUN NAME CPU_NS WAKEUPS PSS_KIB DIRTY_KIB".
run_wayland() (
  local run=$1 name i
  QUORVEL=$quorvel
  source "$root/tests/e2e/wayland_tools.sh"
  start_sway
  local wayland=$WAYLAND_DISPLAY
  start_x_session
  started_pids+=("$XVFB_PID" "$WM_PID")
  local x=$DISPLAY
  unset DISPLAY
  export WAYLAND_DISPLAY=$wayland
  local names=(layer layer-egl x) pids=() cpu0=() wake0=() left=0
  for name in "${names[@]}"; do
    mkdir -p "$work/$name"
    # Side by side, each at its own place.
    printf '0 %d 1 0 1\r\n\r\n' "$left" >"$work/$name/td.ini"
    chmod -R a+rwX "$work/$name"
    case $name in
    layer) started env --chdir="$work/$name" "$QUORVEL" ;;
    layer-egl) started env --chdir="$work/$name" QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl \
      "$QUORVEL" ;;
    x) (cd "$work/$name" && exec env -u WAYLAND_DISPLAY DISPLAY="$x" "$QUORVEL") &
      last_pid=$!
      started_pids+=("$last_pid") ;;
    esac
    pids+=("$last_pid")
    left=$((left + 250))
  done
  wait_until clock_shows "0,0 199x199" || fail "no layer clock"
  wait_until clock_shows "250,0 199x199" || fail "no layer clock with wayland-egl"
  DISPLAY=$x wait_for_window Tindara "${pids[2]}" >/dev/null || fail "no clock under X"
  sleep "$settle"
  for i in "${!names[@]}"; do
    cpu0[i]=$(cpu_ns "${pids[i]}")
    wake0[i]=$(wakeups "${pids[i]}")
  done
  sleep "$seconds"
  for i in "${!names[@]}"; do
    require_alive "${pids[i]}" "${names[i]} (wayland)"
    echo "wayland $run ${names[i]} $(($(cpu_ns "${pids[i]}") - cpu0[i]))" \
      "$(($(wakeups "${pids[i]}") - wake0[i]))" \
      "$(smaps_kib "${pids[i]}" Pss) $(smaps_kib "${pids[i]}" Private_Dirty)" >>"$run_file"
  done
  # The clocks end before their compositor, which they would report gone.
  kill "${pids[@]}" 2>/dev/null || true
  wait "${pids[@]}" 2>/dev/null || true
)

# Appends "startup NAME MAPPED_MS PAINTED_MS" for one start on a fresh server (none if warm-up).
start_once() {
  local name=$1 warmup=$2 line
  start_server
  local program=$floor
  [ "$name" = floor ] || program=$quorvel
  line=$(cd "$workdir/quorvel" && DISPLAY=$SERVER_DISPLAY "$probe" "$program" 2>"$workdir/probe.err") || {
    echo "start-up of $name:" >&2
    cat "$workdir/probe.err" >&2
    exit 1
  }
  [ "$warmup" = 1 ] || echo "startup $name $line" >>"$results"
  stop_all
}

# Now and then a program's own server does no work at all over the whole window: its window
# showed nothing then (seen with both Qt programs and xclock). Such a run measures nothing for
# that program, so it is done again.
run_file=$workdir/run
repeated=0
for run in $(seq "$runs"); do
  for attempt in 1 2 3; do
    echo "run $run of $runs: together, then alone ($seconds s each)" >&2
    : >"$run_file"
    run_together "$run"
    run_alone "$run"
    if command -v sway >/dev/null; then
      run_wayland "$run"
    fi
    awk '$1 == "server" && $3 != "idle" && $4 == 0 { idle = 1 } END { exit !idle }' "$run_file" ||
      break
    echo "run $run: an X server did no work for its program; the run is done again:" >&2
    grep '^server' "$run_file" >&2
    repeated=$((repeated + 1))
    [ "$attempt" -lt 3 ] || {
      echo "three attempts at run $run failed" >&2
      exit 1
    }
  done
  cat "$run_file" >>"$results"
done
echo "start-up: $starts starts each, alternating" >&2
for start in $(seq 0 "$starts"); do
  for name in quorvel floor; do
    start_once "$name" $((start == 0))
  done
done

cpu_model=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
# Debian 13 names the package libqt6core6t64, and lists the old name with no version.
qt_version=$(dpkg-query -W -f='${Version}\n' 'libqt6core6*' 2>/dev/null | grep . | head -n1 || true)
qt_version=${qt_version:-unknown}
build_type=$(awk -F= '/^CMAKE_BUILD_TYPE:/ { print $2 }' "$build/CMakeCache.txt" 2>/dev/null || true)
echo "Machine: $cpu_model, $(nproc) cores; load average at start $load_at_start," \
  "at end $(cut -d' ' -f1-3 /proc/loadavg);" \
  "Qt $qt_version; $(date -u +%Y-%m-%d) UTC."
echo "Run: ${build_type:-unknown} build; Xvfb 1024x768x24 with openbox; $runs runs of $seconds s" \
  "measured $settle s after the windows appeared ($repeated runs done again);" \
  "xclock at ${size}x${size};" \
  "start-up median of $starts starts."
echo
echo "Per run (CPU in ms; X server = the program's own server minus the idle one), and each start:"
awk '
  $1 == "together" { print "  run " $2 ": " $3 " own " int($4 / 1e6 + 0.5) " ms, " $5 " wake-ups, PSS " $6 " KiB, dirty " $7 " KiB" }
  $1 == "server" { server[$2, $3] = $4; alone[$2, $3] = $5 }
  $1 == "sharers" { print "  run " $2 ": other processes mapping Qt around the memory reading: " $3 " before, " $4 " after" }
  $1 == "startup" { print "  start-up of " $2 ": mapped " $3 " ms, painted " $4 " ms" }
  $1 == "wayland" { print "  run " $2 ": wayland " $3 " own " int($4 / 1e6 + 0.5) " ms, " $5 " wake-ups, PSS " $6 " KiB, dirty " $7 " KiB" }
  END {
    for (key in server) {
      split(key, part, SUBSEP)
      if (part[2] != "idle")
        printf "  run %s: %s X server %.1f ms (idle server %.1f ms), own %.1f ms alone\n", part[1],
          part[2], (server[key] - server[part[1], "idle"]) / 1e6, server[part[1], "idle"] / 1e6,
          alone[key] / 1e6
    }
  }' "$results" | sort -s -k1,2
echo
awk -v seconds="$seconds" -v runs="$runs" -v starts="$starts" '
  function median(list, count,   sorted, i, j, t) {
    for (i = 1; i <= count; i++) sorted[i] = list[i]
    for (i = 2; i <= count; i++)
      for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) {
        t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
      }
    return count % 2 ? sorted[(count + 1) / 2] : (sorted[count / 2] + sorted[count / 2 + 1]) / 2
  }
  function ratio(a, b) { return (a != "" && b != "" && b > 0) ? sprintf("%.2f", a / b) : "–" }
  function show(v, format) { return v == "" ? "–" : sprintf(format, v) }
  $1 == "together" { n = ++runsOf[$3]; run[$3, n] = $2; cpu[$3, n] = $4; wake[$3, n] = $5; pss[$3, n] = $6; dirty[$3, n] = $7 }
  $1 == "server" { server[$2, $3] = $4 }
  $1 == "startup" { n = ++startsOf[$2]; mapped[$2, n] = $3; painted[$2, n] = $4 }
  END {
    split("floor quorvel xclock timing", names, " ")
    for (k = 1; k <= 4; k++) {
      p = names[k]
      # The run with the median own CPU (the lower middle one for an even count).
      best = 0
      for (i = 1; i <= runsOf[p]; i++) {
        below = 0; same = 0
        for (j = 1; j <= runsOf[p]; j++) {
          below += cpu[p, j] < cpu[p, i]; same += cpu[p, j] == cpu[p, i] && j < i
        }
        if (below + same == int((runsOf[p] - 1) / 2)) best = i
      }
      r = run[p, best]
      own[p] = cpu[p, best] / 1e6
      if (p != "timing") {
        xs[p] = (server[r, p] - server[r, "idle"]) / 1e6
        total[p] = own[p] + xs[p]
        ps[p] = pss[p, best]; dt[p] = dirty[p, best]
      }
      wk[p] = wake[p, best]; chosen[p] = r
      if (startsOf[p]) {
        for (i = 1; i <= startsOf[p]; i++) { m[i] = mapped[p, i]; q[i] = painted[p, i] }
        mp[p] = median(m, startsOf[p]); pt[p] = median(q, startsOf[p])
      }
    }
    label["floor"] = "Qt floor (`bench/qt_floor`)"; label["quorvel"] = "quorvel"
    label["xclock"] = "xclock -update 1"; label["timing"] = "the timing alone, no window (informational)"
    printf "| | own CPU ms / %d s | X server ms / %d s | CPU with X ms | voluntary wake-ups / %d s | PSS KiB | private dirty KiB | exec to mapped ms | exec to painted ms |\n", seconds, seconds, seconds
    print "|---|---:|---:|---:|---:|---:|---:|---:|---:|"
    for (k = 1; k <= 4; k++) {
      p = names[k]
      printf "| %s | %.1f | %s | %s | %d | %s | %s | %s | %s |\n", label[p], own[p], show(xs[p], "%.1f"),
        show(total[p], "%.1f"), wk[p], show(ps[p], "%d"), show(dt[p], "%d"), show(mp[p], "%.0f"), show(pt[p], "%.0f")
    }
    split("floor xclock", peers, " ")
    for (k = 1; k <= 2; k++) {
      p = peers[k]
      printf "| quorvel / %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", (p == "floor" ? "floor" : "xclock"),
        ratio(own["quorvel"], own[p]), ratio(xs["quorvel"], xs[p]), ratio(total["quorvel"], total[p]),
        ratio(wk["quorvel"], wk[p]), ratio(ps["quorvel"], ps[p]), ratio(dt["quorvel"], dt[p]),
        ratio(mp["quorvel"], mp[p]), ratio(pt["quorvel"], pt[p])
    }
    printf "\nEach row is one whole run of %d, the one with the program'"'"'s median own CPU (quorvel: run %d, floor: run %d, xclock: run %d);\n", runs, chosen["quorvel"], chosen["floor"], chosen["xclock"]
    printf "its X server share comes from the same run. Start-up columns are medians of %d starts each.\n", starts
  }' "$results"

# The Wayland phase: medians over the runs of each column on its own.
awk -v seconds="$seconds" '
  function median(list, count,   sorted, i, j, t) {
    for (i = 1; i <= count; i++) sorted[i] = list[i]
    for (i = 2; i <= count; i++)
      for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) {
        t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
      }
    return count % 2 ? sorted[(count + 1) / 2] : (sorted[count / 2] + sorted[count / 2 + 1]) / 2
  }
  $1 == "wayland" { n = ++count[$3]; for (c = 4; c <= 7; c++) v[$3, c, n] = $c }
  END {
    if (!count["layer"]) exit
    split("layer layer-egl x", names, " ")
    label["layer"] = "quorvel, a layer of sway"
    label["layer-egl"] = "quorvel, a layer, with wayland-egl"
    label["x"] = "quorvel under X, at the same time"
    printf "\nOn headless sway (pixman) beside Xvfb with openbox, all at once, medians of %d runs:\n\n", count["layer"]
    printf "| | own CPU ms / %d s | voluntary wake-ups / %d s | PSS KiB | private dirty KiB |\n", seconds, seconds
    print "|---|---:|---:|---:|---:|"
    for (k = 1; k <= 3; k++) {
      p = names[k]
      for (c = 4; c <= 7; c++) {
        for (i = 1; i <= count[p]; i++) list[i] = v[p, c, i]
        m[p, c] = median(list, count[p])
      }
      printf "| %s | %.1f | %d | %d | %d |\n", label[p], m[p, 4] / 1e6, m[p, 5], m[p, 6], m[p, 7]
    }
    split("layer-egl x", peers, " ")
    for (k = 1; k <= 2; k++) {
      p = peers[k]
      printf "| layer / %s | %.2f | %.2f | %.2f | %.2f |\n", (p == "x" ? "X" : "wayland-egl"),
        m["layer", 4] / m[p, 4], m["layer", 5] / m[p, 5], m["layer", 6] / m[p, 6], m["layer", 7] / m[p, 7]
    }
  }' "$results"
