#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
#
# Installs the packages on this machine, then, as a throwaway ordinary user with a home folder,
# starts the clock the way a desktop starts a menu entry (gio launch, from /) and ends it with
# SIGTERM: the settings must land in ~/.config/quorvel/ (or $XDG_CONFIG_HOME/quorvel/), while
# a start from a terminal keeps them in the working directory, and a folder that another user
# decides about is not used. Removes the user and the packages afterwards. Needs root;
# skipped (77) otherwise or when quorvel is already installed.
# Usage: menu_launch.sh <package-dir>
set -euo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/package_tools.sh"
source "$here/../e2e/xsession.sh"
find_packages "${1:?package directory}"

if [ "$(id -u)" -ne 0 ]; then
  echo "installing a package needs root; skipped"
  exit 77
fi
if dpkg-query -W -f='${Status}' quorvel 2>/dev/null | grep -q 'ok installed'; then
  echo "quorvel is already installed here; not replacing it; skipped"
  exit 77
fi

user=qvmenu$$
clock=
others=()
cleanup() {
  [ -z "$clock" ] || kill -KILL "$clock" 2>/dev/null || true
  [ ${#others[@]} -eq 0 ] || rm -rf "${others[@]}"
  stop_x_session
  if id "$user" >/dev/null 2>&1; then
    pkill -KILL -u "$user" 2>/dev/null || true
    userdel --remove "$user" 2>/dev/null || true
  fi
  # dpkg itself: unlike apt-get, it removes what is there when one of the two is not.
  dpkg --purge quorvel-dbgsym quorvel >/dev/null 2>&1 || true
}
trap cleanup EXIT

# Both packages, as apt and dpkg install them; then dpkg checks every installed file.
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  -o DPkg::Lock::Timeout=300 "$package" >/dev/null || fail "apt-get could not install $package"
if [ -n "$dbgsym" ]; then
  dpkg -i "$dbgsym" >/dev/null || fail "dpkg could not install $dbgsym"
fi
verify=$(dpkg --verify quorvel ${dbgsym:+quorvel-dbgsym}) || true
[ -z "$verify" ] || fail "dpkg --verify: $verify"

useradd --create-home --user-group --shell /bin/sh "$user"
home=$(getent passwd "$user" | cut -d: -f6)
start_x_session

as_user() {
  setpriv --reuid="$user" --regid="$user" --init-groups --reset-env env DISPLAY="$DISPLAY" "$@"
}

# Waits for the user's one clock to show its window; sets `clock` to its process id and
# `window` to the window's id. Only then does the clock listen for SIGTERM.
wait_for_clock() {
  clock= window=
  for _ in $(seq 200); do
    clock=$(pgrep -u "$user" -x quorvel | head -n1) && [ -n "$clock" ] &&
      window=$(xdotool search --pid "$clock" 2>/dev/null | head -n1) && [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$clock" ] || fail "no clock started ($1)"
  [ -n "$window" ] || fail "the clock shows no window ($1)"
}

# Ends the clock as a logout would and waits until it has gone.
stop_clock() {
  kill -TERM "$clock"
  for _ in $(seq 100); do
    [ -e "/proc/$clock" ] || break
    sleep 0.05
  done
  [ ! -e "/proc/$clock" ] || fail "the clock did not end on SIGTERM ($1)"
  clock=
}

entry=/usr/share/applications/quorvel.desktop
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")

# 1. From the menu, with no configuration folder yet, from / as some launchers do.
rm -rf "${home:?}/.config"
(cd / && as_user gio launch "$entry") || fail "gio launch failed"
wait_for_clock "menu"
[ "$(readlink "/proc/$clock/cwd")" = "$home/.config/quorvel" ] ||
  fail "the menu started the clock in $(readlink "/proc/$clock/cwd")"
# The entry's StartupWMClass is the class of the window the clock shows.
class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= "\(.*\)", "\(.*\)"$/\2/p')
[ "$class" = "$wm_class" ] || fail "WM_CLASS class is '$class', the entry says '$wm_class'"
stop_clock "menu"
settings=$home/.config/quorvel/td.ini
[ -s "$settings" ] || fail "no settings in $settings"
[ "$(stat -c %U "$settings")" = "$user" ] || fail "$settings belongs to $(stat -c %U "$settings")"
[ "$(stat -c %a "$home/.config/quorvel")" = 700 ] || fail "the settings folder is open to others"
head -n1 "$settings" | grep -q '^100 100 1 ' || fail "unexpected settings: $(head -n1 "$settings")"
[ ! -e "$home/td.ini" ] && [ ! -e /td.ini ] || fail "settings were also written outside ~/.config/quorvel"

# 2. From the menu again: the same file is read back and written again.
printf '25 640 0 7 0\r\nLunch\r\n' >"$settings"
(cd "$home" && as_user gio launch "$entry") || fail "gio launch failed"
wait_for_clock "menu, second start"
stop_clock "menu, second start"
[ "$(head -n1 "$settings" | cut -d' ' -f1-3)" = "25 640 0" ] || fail "the saved settings were not read: $(head -n1 "$settings")"
grep -qx $'Lunch\r' "$settings" || fail "the caption was lost"

# 3. With XDG_CONFIG_HOME set, the settings follow it.
as_user mkdir "$home/elsewhere"
(cd / && as_user XDG_CONFIG_HOME="$home/elsewhere" gio launch "$entry") || fail "gio launch failed"
wait_for_clock "XDG_CONFIG_HOME"
stop_clock "XDG_CONFIG_HOME"
[ -s "$home/elsewhere/quorvel/td.ini" ] || fail "XDG_CONFIG_HOME was not followed"

# 4. From a terminal, the settings stay in the working directory.
as_user mkdir "$home/work"
(cd "$home/work" && as_user sh -c 'cd "$1" && exec quorvel' sh "$home/work") &
terminal=$!
wait_for_clock "terminal"
stop_clock "terminal"
wait "$terminal" || fail "the clock started from a terminal did not exit with 0"
[ -s "$home/work/td.ini" ] || fail "a start from a terminal saved no td.ini in its directory"

# 5. The launcher itself in odd environments: its line names the folder as it stands (printf,
# not echo), a HOME that starts with a dash is a path (mkdir -p --), and an unset HOME is
# named as such. The clock starts all the same, in the folder the line gives.
launcher=$(sed -n 's/^Exec=//p' "$entry")
said=$(mktemp)
odd_start() { # <what> <expected line or empty> <expected working folder> <env arguments...>
  local what=$1 line=$2 folder=$3
  shift 3
  (cd "$home/work" && as_user env "$@" "$launcher" 2>"$said") &
  wait_for_clock "$what"
  [ "$(readlink "/proc/$clock/cwd")" = "$folder" ] ||
    fail "$what: the clock runs in $(readlink "/proc/$clock/cwd"), not $folder"
  stop_clock "$what"
  wait $! || fail "$what: the clock did not exit with 0"
  if [ -n "$line" ]; then
    grep -qxF -- "$line" "$said" || fail "$what: the launcher said: $(cat "$said")"
  else
    ! grep -q '^quorvel: \|mkdir\|option' "$said" || fail "$what: the launcher said: $(cat "$said")"
  fi
}
odd_start "HOME unset" "quorvel: HOME is not set; the settings go to $home/work" "$home/work" -u HOME
odd_start "HOME=-x" "" "$home/work/-x/.config/quorvel" HOME=-x
odd_start "backslashes" "quorvel: cannot use /proc/no\cway/quorvel for the settings; they go to $home/work" \
  "$home/work" 'XDG_CONFIG_HOME=/proc/no\cway'

# 6. Folders the launcher must not use, since someone else decides what td.ini in them is:
# another user's quorvel/ in a shared folder, with td.ini a link to the user's private file;
# quorvel a link of another user's to a private folder of the user's; the user's own quorvel/
# that anyone may write. The clock starts in ~/.config/quorvel instead, and the user's files
# stay as they were.
attacker=4242
printf '1 2 0 3 0\r\nPrivate\r\n' >"$home/private.ini"
as_user mkdir -m 0700 "$home/secret" "$home/open"
cp "$home/private.ini" "$home/secret/td.ini"
chown "$user:$user" "$home/private.ini" "$home/secret/td.ini"
chmod 0600 "$home/private.ini" "$home/secret/td.ini"
shared=$(mktemp -d) theirs=$(mktemp -d)
others+=("$shared" "$theirs")
chmod 1777 "$shared"
chmod 0777 "$theirs"
chown "$attacker:$attacker" "$theirs"
setpriv --reuid=$attacker --regid=$attacker --clear-groups sh -c \
  'mkdir -m 0777 "$1/quorvel" && ln -s "$2" "$1/quorvel/td.ini" && ln -s "$3" "$4/quorvel"' \
  sh "$shared" "$home/private.ini" "$home/secret" "$theirs"
as_user mkdir -m 0777 "$home/open/quorvel"
as_user chmod 0777 "$home/open/quorvel"
said=$(mktemp)
for row in "$shared:it belongs to another user" "$theirs:it is a link" "$home/open:others may write to it"; do
  folder=${row%%:*}
  odd_start "${row#*:}" \
    "quorvel: not using $folder/quorvel for the settings (${row#*:}); they go to $home/.config/quorvel" \
    "$home/.config/quorvel" XDG_CONFIG_HOME="$folder" HOME="$home"
done
rm -f "$said"
for file in "$home/private.ini" "$home/secret/td.ini"; do
  [ "$(cat "$file")" = $'1 2 0 3 0\r\nPrivate\r' ] || fail "$file was written: $(cat "$file")"
done
[ ! -e "$home/open/quorvel/td.ini" ] || fail "the clock wrote a folder that anyone may write"

echo "menu launch ok"
