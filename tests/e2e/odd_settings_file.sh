#!/usr/bin/env bash
# A td.ini that is no regular file: a pipe without a writer and a link to /dev/zero. The clock
# starts as without a file (one line says why), ticks, and ends with status 0 on SIGTERM.
set -euo pipefail
here=$(dirname "$0")
source "$here/window_tools.sh"
begin_session
cd "$work"
export XDG_RUNTIME_DIR=$work

for kind in pipe zero; do
  rm -f td.ini
  case $kind in
    pipe) mkfifo td.ini ;;
    zero) ln -s /dev/zero td.ini ;;
  esac
  TZ=$(steady_time_zone) "$QUORVEL" 2>stderr.txt &
  clock=$!
  window=$(wait_for_window Tindara) || fail "$kind: no window, the start hangs"
  wait_until position_is "$window" 100,100 || fail "$kind: not at the defaults' place"
  wait_until ticked "$window" || fail "$kind: the clock never ticked"
  kill -TERM "$clock"
  status=0
  wait "$clock" || status=$?
  [ "$status" -eq 0 ] || fail "$kind: exit status $status after SIGTERM"
  grep -q '^quorvel: td.ini is not a regular file' stderr.txt || fail "$kind: stderr was: $(cat stderr.txt)"
done
echo "ok: a pipe and /dev/zero as td.ini start the clock, which ends cleanly"
