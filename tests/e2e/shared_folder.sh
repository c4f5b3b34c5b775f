#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# A clock run by an ordinary user in a world-writable sticky folder (as /tmp), beside another
# user who plants things there. A pipe, the other user's own file, or a second name of one of
# the user's private files, planted as td.ini, is neither read nor written: the clock starts
# as without a file and says so, once at start and once at exit. The clean-up after a save
# removes only the user's own leftover temporary files; the other user's, fresh or old, and a
# link or a pipe of that name stay, with locks and without.
set -euo pipefail
here=$(dirname "$0")
source "$here/window_tools.sh"
source "$here/other_users.sh"
begin_user_session
mkdir -m 1777 shared
mkdir -m 0700 private
chown "$clock_user:$clock_user" private
printf '250 330 0 7 0\r\nHello\r\n' >private/td.ini
chown "$clock_user:$clock_user" private/td.ini
chmod 0600 private/td.ini
planted_line="another user may have planted td.ini in the shared folder $work/shared"

# One run of the clock in the shared folder, which must start at the defaults' place and
# report the planted td.ini twice.
planted_run() {
  local name=$1
  cd shared
  launch_clock_as_user "$name" 2>../stderr.txt
  wait_until position_is "$window" 100,100 || fail "$name: at $(window_position "$window"), not the defaults' place"
  wait_until ticked "$window" || fail "$name: the clock never ticked"
  stop_clock "$name"
  cd ..
  grep -qxF "quorvel: $planted_line; using the default settings" stderr.txt ||
    fail "$name: no line about td.ini at start: $(cat stderr.txt)"
  grep -qxF "quorvel: could not save settings to td.ini: $planted_line" stderr.txt ||
    fail "$name: no line about td.ini at exit: $(cat stderr.txt)"
  [ "$(ls -A shared)" = td.ini ] || fail "$name: the shared folder holds $(ls -A shared)"
}

as_user "$other_user" mkfifo -m 0666 shared/td.ini
planted_run "a planted pipe"
[ -p shared/td.ini ] || fail "the planted pipe is gone"
rm shared/td.ini

as_user "$other_user" sh -c "printf '40 50 0 3 0\r\nTheirs\r\n' >shared/td.ini; chmod 0666 shared/td.ini"
planted_run "the other user's file"
(cd shared && file_is "the other user's file" $'40 50 0 3 0\r\nTheirs\r\n')
rm shared/td.ini

# With protected_hardlinks off, anyone may link a file they cannot read; root makes the link
# here so that the test does not depend on that setting.
ln private/td.ini shared/td.ini
planted_run "a second name of the user's private file"
(cd private && file_is "the private file" $'250 330 0 7 0\r\nHello\r\n')
rm shared/td.ini

# Leftover temporary files beside a save that creates td.ini, in a sticky folder of the
# user's own (where the user may remove anything): only the user's own unlocked ones go (with
# locks), or only the user's own old one (without locks). The other user's files are
# readable, so that a lock on them could be taken.
mkdir -m 1777 mine
chown "$clock_user:$clock_user" mine
plant_temporaries() {
  rm -f mine/.td.ini.* mine/td.ini
  as_user "$clock_user" sh -c ': >mine/.td.ini.0000a1; : >mine/.td.ini.0000a2
    touch -d "3 hours ago" mine/.td.ini.0000a2'
  as_user "$other_user" sh -c 'umask 022; : >mine/.td.ini.0000b1; : >mine/.td.ini.0000b2
    touch -d "3 hours ago" mine/.td.ini.0000b2; ln -s ../private/td.ini mine/.td.ini.0000b3
    mkfifo mine/.td.ini.0000b4'
}
temporaries_run() {
  local name=$1 expected=$2
  plant_temporaries
  cd mine
  launch_clock_as_user "$name" 2>../stderr.txt
  wait_until ticked "$window" || fail "$name: the clock never ticked"
  stop_clock "$name"
  file_is "$name" $'100 100 1 1 1\r\n\r\n'
  cd ..
  [ "$(cd mine && ls -A | LC_ALL=C sort | tr '\n' ' ')" = "$expected" ] ||
    fail "$name: the folder holds $(ls -lA mine)"
  [ ! -s stderr.txt ] || fail "$name: said $(cat stderr.txt)"
}
temporaries_run "temporary files, with locks" \
  ".td.ini.0000b1 .td.ini.0000b2 .td.ini.0000b3 .td.ini.0000b4 td.ini "
clock_preload=$QUORVEL_NO_LOCKS temporaries_run "temporary files, without locks" \
  ".td.ini.0000a1 .td.ini.0000b1 .td.ini.0000b2 .td.ini.0000b3 .td.ini.0000b4 td.ini "
(cd private && file_is "the private file after the clean-ups" $'250 330 0 7 0\r\nHello\r\n')
echo "ok: nothing another user planted in the shared folder was read, written or removed"
