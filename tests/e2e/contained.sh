#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Runs an end-to-end script so that nothing it starts outlives it, however it ends: at its
# own end, with daemons it started still running; killed with its whole tree, as at CTest's
# time-out; or killed alone. The script's traps may not run then, so the ending cannot be
# theirs.
#
# The script runs in a process namespace of its own (a user namespace too when not root):
# when the namespace's first process ends, the kernel kills every other one in it, whatever
# user it runs as and however far it has wandered from its parent. That first process ends
# with unshare (--kill-child), and unshare with this launcher (--pdeathsig). Where no
# namespace can be made, reaper.py adopts every orphan of the script instead, so that all
# stay in the tree CTest kills, and kills what is left when the script ends
# (QUORVEL_CONTAIN_BY_REAPER=1 asks for it anyway, for nothing_left.sh).
# Usage: contained.sh SCRIPT [ARGUMENT...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Makes the paths reachable to the ordinary user in this mount namespace, as root, where a
# folder on the way is closed to others (a checkout under /root): the folder is covered with
# an empty one the user may pass through, and what lies on the way below it is put back in
# it. Nothing outside the namespace changes.
open_way_to() {
  local path folder child fd
  local -a children fds
  local -A seen covered
  while :; do
    folder=
    for path in "$@"; do
      [ -e "$path" ] && ! as_ordinary_user test -e "$path" || continue
      folder=$(closed_folder "$path") && break
    done
    # None left, or one still closed once covered: left as it is.
    [ -n "$folder" ] && [ -z "${covered[$folder]:-}" ] || return 0
    covered[$folder]=1
    children=()
    seen=()
    for path in "$@"; do
      [[ $path == "$folder"/* ]] || continue
      child=${path#"$folder"/}
      child=${child%%/*}
      [ -n "${seen[$child]:-}" ] || children+=("$child")
      seen[$child]=1
    done
    fds=()
    for child in "${children[@]}"; do
      exec {fd}<"$folder/$child"
      fds+=("$fd")
    done
    mount -t tmpfs -o mode=0711 quorvel-open-way "$folder"
    for child in "${!children[@]}"; do
      mkdir "$folder/${children[child]}"
      fd=${fds[child]}
      mount --no-canonicalize --bind "/proc/self/fd/$fd" "$folder/${children[child]}"
      exec {fd}<&-
    done
  done
}
# Prints the first folder on the way to the path that the ordinary user may not enter.
closed_folder() {
  local folder= part
  local -a parts
  IFS=/ read -ra parts <<<"${1#/}"
  for part in "${parts[@]}"; do
    if [ -n "$folder" ] && ! as_ordinary_user test -x "$folder"; then
      echo "$folder"
      return 0
    fi
    folder=$folder/$part
  done
  return 1
}
as_ordinary_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@" 2>/dev/null; }

if [ "${QUORVEL_CONTAINED:-}" = namespace-init ]; then
  # The namespace's first process: the script runs as its child, since a first process
  # ignores the signals it has no handler for and the script may rely on them.
  export QUORVEL_CONTAINED=namespace
  # Some tests run the program as the ordinary user: the programs and libraries they are
  # given, the tests' own folder and the working one stay where they are and become reachable.
  if [ "$(id -u)" -eq 0 ]; then
    mapfile -t paths < <(env | sed -n 's|^QUORVEL[A-Z_]*=\(/.*\)|\1|p')
    open_way_to "$here" "$PWD" "${paths[@]}"
  fi
  bash "$@" &
  status=0
  wait $! || status=$?
  exit "$status"
fi
# Already inside (a script run by hand that calls another): nothing more to do.
[ -z "${QUORVEL_CONTAINED:-}" ] || exec bash "$@"

namespace=(unshare --pid --fork --kill-child --mount-proc)
[ "$(id -u)" -eq 0 ] || namespace=(unshare --user --map-current-user "${namespace[@]:1}")
# unshare holds SIGTERM back while it waits, so it is killed; the reaper ends what it adopted
# when told to end.
if why=$("${namespace[@]}" true 2>&1) && [ -z "${QUORVEL_CONTAIN_BY_REAPER:-}" ]; then
  signal=KILL
  command=(env QUORVEL_CONTAINED=namespace-init "${namespace[@]}" bash "$here/contained.sh" "$@")
else
  [ -n "${QUORVEL_CONTAIN_BY_REAPER:-}" ] ||
    echo "note: no process namespace ($why); the script's orphans are reaped instead" >&2
  signal=TERM
  command=(env QUORVEL_CONTAINED=reaper python3 "$here/reaper.py" bash "$@")
fi
# A signal to this launcher ends the lot, as its death does.
setpriv --pdeathsig "$signal" "${command[@]}" &
child=$!
trap 'kill -$signal "$child" 2>/dev/null || true' TERM INT HUP
status=0
wait "$child" || status=$?
# wait returns early when a trap ran: the child's own status still comes.
while kill -0 "$child" 2>/dev/null; do
  wait "$child" || status=$?
done
exit "$status"
