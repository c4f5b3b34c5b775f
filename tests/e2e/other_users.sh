# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT

# Running the clock as an ordinary user from a test that runs as root. Source it after
# window_tools.sh, and call need_user_switching before begin_session (begin_user_session does
# both).

# Ordinary user ids for the tests; no account is needed for either.
clock_user=65534
other_user=4242

# Skips the test (77) unless we are root and the ordinary user can run the program.
need_user_switching() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: running the clock as another user needs root"
    exit 77
  fi
  if ! as_user "$clock_user" test -x "$QUORVEL"; then
    echo "skipped: the ordinary user cannot reach $QUORVEL (a private checkout)"
    exit 77
  fi
}

# Runs a command as the user with this id and no supplementary groups.
as_user() {
  local id=$1
  shift
  setpriv --reuid="$id" --regid="$id" --clear-groups "$@"
}

# Opens the session's working directory to the ordinary user and gives that user a home and
# runtime directory of its own there.
open_work_to_clock_user() {
  chmod 0755 "$work"
  mkdir -m 0700 "$work/.home"
  chown "$clock_user:$clock_user" "$work/.home"
}

# launch_clock, with the clock run as the ordinary user ($clock_preload as there). setpriv
# runs the program in its own process, so that $clock is the clock's process id.
launch_clock_as_user() {
  TZ=$(steady_time_zone) HOME=$work/.home XDG_RUNTIME_DIR=$work/.home \
    setpriv --reuid="$clock_user" --regid="$clock_user" --clear-groups \
    env ${clock_preload:+LD_PRELOAD="$(preload_into_clock "$clock_preload")"} "$QUORVEL" &
  clock=$!
  window=$(wait_for_window Tindara "$clock") || fail "${1:+$1: }no window titled Tindara"
}

# The start of a test that runs the clock as the ordinary user: need_user_switching,
# begin_session (with its arguments) and open_work_to_clock_user.
begin_user_session() {
  need_user_switching
  begin_session "$@"
  open_work_to_clock_user
}
