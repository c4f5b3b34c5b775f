#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# A clock run by an ordinary user in a world-writable sticky folder, where another user has
# planted td.ini as a link to the first user's private settings: the clock starts as without a
# file, writes nothing through the link, and says so in one line each time. A link the user
# made themselves to the same file is read and written through as before.
set -euo pipefail
here=$(dirname "$0")
source "$here/window_tools.sh"
source "$here/other_users.sh"
begin_user_session

mkdir -m 0700 private shared mine
chown "$clock_user:$clock_user" private mine
chmod 1777 shared
printf '250 330 0 7 0\r\nHello\r\n' >private/td.ini
chown "$clock_user:$clock_user" private/td.ini
chmod 0600 private/td.ini
as_user "$other_user" ln -s ../private/td.ini shared/td.ini

cd shared
launch_clock_as_user planted 2>../stderr.txt
wait_until position_is "$window" 100,100 || fail "planted: at $(window_position "$window"), not the defaults' place"
wait_until ticked "$window" || fail "planted: the clock never ticked"
stop_clock planted
cd ..
(cd private && file_is "the private file after the planted run" $'250 330 0 7 0\r\nHello\r\n')
[ "$(readlink shared/td.ini)" = ../private/td.ini ] || fail "the planted link changed"
[ "$(ls -A shared)" = td.ini ] || fail "the shared folder holds $(ls -A shared)"
grep -qx 'quorvel: the link td.ini belongs to another user; using the default settings' stderr.txt ||
  fail "no line about the link at start: $(cat stderr.txt)"
grep -qx 'quorvel: could not save settings to td.ini: the link td.ini belongs to another user' stderr.txt ||
  fail "no line about the link at exit: $(cat stderr.txt)"

as_user "$clock_user" ln -s ../private/td.ini mine/td.ini
cd mine
launch_clock_as_user own
wait_until position_is "$window" 330,250 || fail "own link: at $(window_position "$window")"
wait_until ticked "$window" || fail "own link: the clock never ticked"
stop_clock own
cd ..
[ "$(readlink mine/td.ini)" = ../private/td.ini ] || fail "the user's own link changed"
(cd private && file_is "saved through the user's own link" $'250 330 0 8 0\r\nHello\r\n')
echo "ok: a planted link was neither read nor written through; the user's own link was"
