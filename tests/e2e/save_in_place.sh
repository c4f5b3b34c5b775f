#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# Saves written where the file is. An ordinary user's save is stopped (a preloaded library)
# between writing the new settings over the old, longer ones and cutting off the old tail:
# the file then reads as the new settings, to another clock started meanwhile and after the
# stopped one is killed. An ordinary user's save keeps what root gave the file: attributes in
# the trusted and security namespaces, and root as owner of a group-writable file. On a full
# file system, a save that finds no room for a new file writes the old one in place, and
# root's clock says so in one line.
set -euo pipefail
here=$(dirname "$0")
source "$here/window_tools.sh"
source "$here/other_users.sh"
begin_user_session
mkdir -m 0755 folder
chown "$clock_user:$clock_user" folder
cd folder

# The process is stopped.
stopped() { [[ $(ps -o stat= -p "$1") == T* ]]; }

# Longer than what the clock writes: nothing after the caption is read.
old=$'250 330 0 7 0\r\nYesterday\r\nand words after it\r\n'
printf '%s' "$old" >td.ini
chown "$clock_user:$clock_user" td.ini
clock_preload=$QUORVEL_STOP_BEFORE_CUT launch_clock_as_user "stopped save"
wait_until position_is "$window" 330,250 || fail "stopped save: at $(window_position "$window")"
wait_until ticked "$window" || fail "stopped save: the clock never ticked"
xdotool windowmove "$window" 400 300
wait_until position_is "$window" 400,300 || fail "stopped save: not moved, at $(window_position "$window")"
stopped_clock=$clock
kill -TERM "$stopped_clock"
wait_until stopped "$stopped_clock" || fail "the save never stopped before the cut"
new=$'300 400 0 8 0\r\nYesterday\r\n'
held=$(od -An -c td.ini | tr -s ' \n' ' ')
expected=$(printf '%s\x1a%s' "$new" "${old:${#new}+1}" | od -An -c | tr -s ' \n' ' ')
[ "$held" = "$expected" ] || fail "between the steps td.ini holds $held, expected $expected"
launch_clock_as_user "started meanwhile"
wait_until position_is "$window" 400,300 || fail "started meanwhile: at $(window_position "$window")"
kill -KILL "$clock"
wait "$clock" 2>/dev/null || true
kill -KILL "$stopped_clock"
wait "$stopped_clock" 2>/dev/null || true
launch_clock_as_user "after the kill"
wait_until position_is "$window" 400,300 || fail "after the kill: at $(window_position "$window")"
wait_until ticked "$window" || fail "after the kill: the clock never ticked"
stop_clock "after the kill"
file_is "after the kill" $'300 400 0 9 0\r\nYesterday\r\n'

# Root's attributes on the user's file, and root's group-writable file.
command -v setfattr >/dev/null || fail "setfattr is missing (package attr; scripts/setup.sh installs it)"
setfattr -n trusted.note -v kept td.ini
setfattr -n security.note -v kept td.ini
inode=$(stat -c %i td.ini)
launch_clock_as_user "root's attributes"
wait_until ticked "$window" || fail "root's attributes: the clock never ticked"
stop_clock "root's attributes"
file_is "root's attributes" $'300 400 0 10 0\r\nYesterday\r\n'
for name in trusted.note security.note; do
  [ "$(getfattr --only-values -n "$name" td.ini 2>/dev/null)" = kept ] || fail "$name is gone"
done
[ "$(stat -c %i td.ini)" = "$inode" ] || fail "td.ini was replaced"
chown "root:$clock_user" td.ini
chmod 0664 td.ini
launch_clock_as_user "root's file" 2>../stderr.txt
wait_until ticked "$window" || fail "root's file: the clock never ticked"
stop_clock "root's file"
file_is "root's file" $'300 400 0 11 0\r\nYesterday\r\n'
[ "$(stat -c '%U:%g %a' td.ini)" = "root:$clock_user 664" ] ||
  fail "root's file became $(stat -c '%U:%g %a' td.ini)"
[ ! -s ../stderr.txt ] || fail "root's file: said $(cat ../stderr.txt)"
cd ..

# A full file system with room in place: for root, who would otherwise rename a new file over
# td.ini, and for the ordinary user.
mkdir full
if ! mount -t tmpfs -o size=64k,mode=0777 tmpfs full 2>/dev/null; then
  echo "skipped: cannot mount a small tmpfs here"
  exit 77
fi
trap 'kill "${clock:-}" 2>/dev/null || true; cd /; umount "$work/full"; stop_x_session; rm -rf "$work"' EXIT
cd full
printf '%s' "$old" >td.ini
chown "$clock_user:$clock_user" td.ini
dd if=/dev/zero of=filler bs=4k 2>/dev/null || true
if printf 'x' 2>/dev/null >probe; then fail "the small tmpfs is not full"; fi
rm -f probe
launch_clock "full, root" 2>../stderr.txt
wait_until ticked "$window" || fail "full, root: the clock never ticked"
stop_clock "full, root"
file_is "full, root" $'250 330 0 8 0\r\nYesterday\r\n'
grep -qxF 'quorvel: no room for a new copy of td.ini; saved it in place' ../stderr.txt ||
  fail "full, root: said $(cat ../stderr.txt)"
launch_clock_as_user "full, user" 2>../stderr.txt
wait_until ticked "$window" || fail "full, user: the clock never ticked"
stop_clock "full, user"
file_is "full, user" $'250 330 0 9 0\r\nYesterday\r\n'
[ ! -s ../stderr.txt ] || fail "full, user: said $(cat ../stderr.txt)"
[ "$(ls -A)" = "$(printf 'filler\ntd.ini')" ] || fail "full: the folder holds $(ls -A)"
echo "ok: a stopped or killed save read whole; root's attributes and file kept; saved when full"
