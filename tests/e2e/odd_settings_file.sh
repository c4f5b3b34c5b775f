#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# A td.ini that is no regular file: a pipe without a writer and a link to /dev/zero. The clock
# starts as without a file (one line says why), ticks, and ends with status 0 on SIGTERM,
# leaving the file as it is (one more line).
set -euo pipefail
here=$(dirname "$0")
source "$here/window_tools.sh"
begin_session
export XDG_RUNTIME_DIR=$work

for kind in pipe zero; do
  rm -f td.ini
  case $kind in
    pipe) mkfifo td.ini ;;
    zero) ln -s /dev/zero td.ini ;;
  esac
  launch_clock "$kind" 2>stderr.txt
  wait_until position_is "$window" 100,100 || fail "$kind: not at the defaults' place"
  wait_until ticked "$window" || fail "$kind: the clock never ticked"
  stop_clock "$kind"
  grep -q '^quorvel: td.ini is not a regular file' stderr.txt || fail "$kind: stderr was: $(cat stderr.txt)"
  # Nor does the save write it.
  shown=
  [ "$kind" = pipe ] || shown=" (/dev/zero)"
  grep -qxF "quorvel: could not save settings to td.ini$shown: it is not a regular file" stderr.txt ||
    fail "$kind: stderr was: $(cat stderr.txt)"
done
echo "ok: a pipe and /dev/zero as td.ini start the clock, which ends cleanly"
