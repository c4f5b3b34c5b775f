#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# What a save keeps: a writable td.ini in a folder the user cannot write is saved where it is;
# an extended attribute survives the save that replaces the file; a second hard link sees the
# new settings; where the file system takes no locks (a preloaded library makes flock fail
# with ENOLCK) the save still works, leaves no temporary file and removes an old leftover.
set -euo pipefail
here=$(dirname "$0")
source "$here/window_tools.sh"
source "$here/other_users.sh"
command -v setfattr >/dev/null || fail "setfattr is missing (package attr; scripts/setup.sh installs it)"
begin_user_session

# Runs the clock once in the current directory, as $1 names it; the rest is the command that
# starts it (launch_clock or launch_clock_as_user).
one_run() {
  local name=$1
  shift
  "$@" "$name" 2>"$work/stderr.txt"
  wait_until position_is "$window" 330,250 || fail "$name: at $(window_position "$window")"
  wait_until ticked "$window" || fail "$name: the clock never ticked"
  stop_clock "$name"
}

# A folder of root's, the file the ordinary user's.
mkdir -m 0755 locked
printf '250 330 0 7 0\r\nHello\r\n' >locked/td.ini
chown "$clock_user:$clock_user" locked/td.ini
cd locked
one_run "unwritable folder" launch_clock_as_user
file_is "unwritable folder" $'250 330 0 8 0\r\nHello\r\n'
[ "$(ls -A)" = td.ini ] || fail "unwritable folder: it holds $(ls -A)"
cd ..

mkdir kept
cd kept
printf '250 330 0 7 0\r\nHello\r\n' >td.ini
setfattr -n user.note -v kept td.ini
one_run "extended attribute" launch_clock
file_is "extended attribute" $'250 330 0 8 0\r\nHello\r\n'
[ "$(getfattr --only-values -n user.note td.ini)" = kept ] || fail "the attribute user.note is gone"

ln td.ini other.ini
one_run "hard link" launch_clock
file_is "hard link" $'250 330 0 9 0\r\nHello\r\n'
cmp td.ini other.ini || fail "the other name holds $(od -c other.ini)"
[ "$(stat -c %h td.ini)" -eq 2 ] || fail "td.ini has $(stat -c %h td.ini) names"
cd ..

mkdir nolocks
cd nolocks
printf '250 330 0 7 0\r\nHello\r\n' >td.ini
: >.td.ini.0a1b2c
touch -d '2 hours ago' .td.ini.0a1b2c
clock_preload=$QUORVEL_NO_LOCKS one_run "no locks" launch_clock
file_is "no locks" $'250 330 0 8 0\r\nHello\r\n'
[ "$(ls -A)" = td.ini ] || fail "no locks: it holds $(ls -A)"
echo "ok: saved in an unwritable folder, with its attribute, to both names, and without locks"
