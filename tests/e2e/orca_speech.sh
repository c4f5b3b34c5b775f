#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# What a blind user hears: Orca itself, with a private HOME, speaks through speech-dispatcher,
# whose output module writes each utterance to a file instead of a sound card. Two clocks run
# on the private X server with openbox, their time standing still (libfaketime): the one under
# test at a time read from a file that this script rewrites to move it to the next minute
# when it wants one, and a second one to move the focus to. Keys go in with xdotool.
#   - a clock started after Orca speaks the window, the time and the date as it takes the
#     focus; Alt+Tab to a clock started before Orca does the same;
#   - the new time once at the minute while the clock has the focus, nothing while it has not;
#   - the Menu key and Shift+F10: the first item and its description at once; Escape: the
#     clock again; a right click: the menu, and its first item at the first key;
#   - Orca's "where am I": the time and the date;
#   - an option chosen from the keyboard: its new state once and the clock again (the state
#     first through Orca 43, last through Orca 48), for both options, each chosen twice to
#     leave it as it was.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/accessibility_session.sh"
own_session_bus "$0" "$@"
source "$here/window_tools.sh"
command -v orca >/dev/null || fail "orca is not installed (scripts/setup.sh installs it)"
command -v speech-dispatcher >/dev/null ||
  fail "speech-dispatcher is not installed (scripts/setup.sh installs it)"
# The thread-safe build: the clock reads the time in several threads, and the plain one,
# reading its file afresh at every call, sometimes hands one of them the real time.
faketime=$(ls /usr/lib/*/faketime/libfaketimeMT.so.1 2>/dev/null | head -n1)
[ -n "$faketime" ] || fail "libfaketime is not installed (scripts/setup.sh installs it)"
begin_session
start_accessibility_bus
# On failure the end of Orca's own log says what it made of the last events.
trap 'status=$?; [ "$status" -eq 0 ] || tail -n 40 "$work/orca.log" 2>/dev/null
      kill ${tested:-} ${other:-} ${registry:-} ${orca:-} ${speechd:-} 2>/dev/null || true
      stop_x_session; rm -rf "$work"' EXIT

# Every utterance on a line of its own, in UTF-8; no sound.
speech=$work/speech.txt
: >"$speech"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher/modules"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
AddModule "textlog" "sd_generic" "textlog.conf"
DefaultModule textlog
AudioOutputMethod "alsa"
EOF
# Orca 47 asks for the language of its locale, "c" in the C locale; a language the module does
# not list would be written in ISO 8859-1, and the menu's Japanese lost.
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/textlog.conf" <<EOF
GenericExecuteSynth "echo '\$DATA' >> $speech"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "c" "en" "utf-8"
AddVoice "en" "MALE1" "default"
EOF
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"

# Orca counts every process of the user named orca as another Orca, whatever its session: it
# will not start beside one, and with --replace it kills it, so two of these tests at once (or
# the tester's own screen reader) would silence each other. In a process namespace of its own
# it sees only itself, and it ends with the unshare that started it. Where no namespace can
# be made, Orca runs as it is, and only while no other Orca runs.
own_processes=(unshare --pid --fork --mount-proc --kill-child)
[ "$(id -u)" = 0 ] || own_processes=(unshare --user --map-current-user "${own_processes[@]:1}")
if ! "${own_processes[@]}" true 2>/dev/null; then
  echo "note: Orca shares the process list (no namespace: $("${own_processes[@]}" true 2>&1))" >&2
  own_processes=()
fi

# The tested clock's time: 2026-12-16 at the given time of day (UTC, the clock's zone), until
# set again. A time that ran on would close each step's window when its minute ends, and on a
# loaded machine a sanitized clock has taken most of that minute just to be read. The clock
# looks at the minute only when the second is new, so each time set has a second of its own.
clock_time_file=$work/faketime
set_clock_time() {
  echo "2026-12-16 $1" >"$clock_time_file.new"
  mv "$clock_time_file.new" "$clock_time_file"
}
# Starts a clock in folder $1 (its settings file) with the time given by the libfaketime
# variables after it; sets $clock and $window.
start_clock() {
  mkdir -p "$work/$1"
  (cd "$work/$1" && exec env LD_PRELOAD="$(preload_into_clock "$faketime")" "${@:2}" \
    FAKETIME_DONT_FAKE_MONOTONIC=1 TZ=UTC LANG=C.UTF-8 LC_ALL= "$QUORVEL") &
  clock=$!
  window=$(wait_for_window Tindara "$clock") || fail "$1: no window titled Tindara"
}
focused() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# Alt+Tab to window $1, the $2 clock, showing the time $3: done once X's active window is that
# window and, on the accessibility bus, its window is the only active one, as a screen reader
# finds it. On a loaded machine openbox now and then lets the keys pass without moving the
# focus: they go again only while the focus stays where it was, after a wait far longer than a
# slow focus takes, since keys sent after a merely slow switch would turn the focus back.
switch_to() {
  local from wait
  from=$(xdotool getactivewindow 2>/dev/null) || true
  for wait in 10 20 30; do
    xdotool key alt+Tab
    within "$wait" focused "$1" && break
    focused "$from" || break
    echo "note: Alt+Tab did not move the focus to the $2 clock in $wait s; again" >&2
  done
  within_a_minute focused "$1" || fail "Alt+Tab did not move the focus to the $2 clock"
  within_a_minute only_active_clock_reads "$3" ||
    fail "after Alt+Tab the $2 clock's window is not the only active one: $(cat "$read_out")"
}
# Runs a command until it succeeds or $1 seconds have passed, however long each try takes.
within() {
  local deadline=$((SECONDS + $1))
  while [ "$SECONDS" -lt "$deadline" ]; do
    "${@:2}" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
within_a_minute() { within 60 "$@"; }
# The clocks' names as the accessibility bus has them; the last reading, or why there was
# none, stays in $read_out for the failure message.
reader=(/usr/bin/python3 "$here/screen_reader.py")
read_out=$work/clocks.txt
a_clock_reads() {
  timeout 20 "${reader[@]}" clocks >"$read_out" 2>&1
  grep -qx "$1" "$read_out"
}
only_active_clock_reads() {
  timeout 20 "${reader[@]}" active >"$read_out" 2>&1
  [ "$(cat "$read_out")" = "$1" ]
}

# What was spoken since the mark (a line count of the speech file), trailing blanks cut.
mark() { wc -l <"$speech"; }
spoken_since() { tail -n +"$(($1 + 1))" "$speech" | sed 's/[[:space:]]*$//'; }
# The lines after the mark $1 hold the utterances $2... in this order, perhaps among others;
# "a|b" stands for either a or b.
said_in_order() {
  local since=$1
  shift
  spoken_since "$since" | awk -v want="$(printf '%s\n' "$@")" '
    BEGIN { n = split(want, w, "\n"); i = 1 }
    i <= n && index("|" w[i] "|", "|" $0 "|") { i++ }
    END { exit !(i > n) }'
}
# Waits up to a minute until the utterances $3... have been spoken since mark $2; $1 names
# the case.
expect_said() {
  local what=$1 since=$2
  shift 2
  within_a_minute said_in_order "$since" "$@" && return 0
  fail "$what: Orca said
$(spoken_since "$since")
expected, in this order
$(printf '%s\n' "$@")"
}

date_words="Clock, Wednesday, 16 December 2026"
# Orca names a window that comes to the front as a frame (with a full stop up to Orca 43,
# without one later), or, when the clock's focus comes first, by its name alone as the
# clock's surroundings.
window_words="Tindara frame.|Tindara frame|Tindara"
first_item=("常に手前に表示 check box checked." "Keep the clock above other windows.")

# The clock under test starts before Orca does.
set_clock_time 10:10:20
start_clock tested FAKETIME_TIMESTAMP_FILE="$clock_time_file" FAKETIME_NO_CACHE=1
tested=$clock
tested_window=$window
speech-dispatcher --run-single --timeout 0 >/dev/null 2>&1 &
speechd=$!
"${own_processes[@]}" orca --disable braille --debug-file="$work/orca.log" >/dev/null 2>&1 &
orca=$!
expect_said "Orca's start" 0 "Screen reader on."

# The second clock, at 8:05 for good, takes the focus as it starts.
m=$(mark)
start_clock other FAKETIME="2026-12-16 08:05:00"
other=$clock
other_window=$window
within_a_minute focused "$other_window" || fail "the second clock did not take the focus"
expect_said "a clock started after Orca" "$m" "$window_words" "8:05." "$date_words."

within_a_minute a_clock_reads 10:10 ||
  fail "the tested clock does not read 10:10; the clocks read: $(cat "$read_out")"
m=$(mark)
switch_to "$tested_window" tested 10:10
expect_said "Alt+Tab to a clock started before Orca" "$m" "$window_words" "10:10." "$date_words."

m=$(mark)
set_clock_time 10:11:00
# Orca 43 speaks the new name as it stands, later ones end it with a full stop.
expect_said "the minute while the clock has the focus" "$m" "10:11|10:11."
m_menu=$(mark)
xdotool key Menu
expect_said "the Menu key" "$m_menu" "${first_item[@]}"
[ "$(spoken_since "$m" | grep -cxE '10:11\.?')" = 1 ] ||
  fail "the new time was not spoken once: $(spoken_since "$m")"
m=$(mark)
xdotool key Escape
expect_said "Escape from the menu" "$m" "10:11." "$date_words."
m=$(mark)
xdotool key shift+F10
expect_said "Shift+F10" "$m" "${first_item[@]}"
m=$(mark)
xdotool key Escape
expect_said "Escape from the menu again" "$m" "10:11." "$date_words."

# A right click opens the menu with no item current: Orca names the menu ("popup menu" is
# its role in Qt), and the first key makes the first item current.
m=$(mark)
xdotool mousemove --window "$tested_window" 100 60 click 3
expect_said "a right click" "$m" "Tindara popup menu.|Tindara menu.|menu."
m=$(mark)
xdotool key Down
expect_said "Down in the menu a right click opened" "$m" "${first_item[@]}"
m=$(mark)
xdotool key Escape
expect_said "Escape from the menu a right click opened" "$m" "10:11." "$date_words."

m=$(mark)
xdotool key KP_Enter
# Orca 43 says the name and the description in one breath, later ones in two.
where_am_i_said() { said_in_order "$m" "10:11 $date_words." || said_in_order "$m" "10:11." "$date_words."; }
within_a_minute where_am_i_said ||
  fail "Orca's where am I: Orca said
$(spoken_since "$m")
expected the time and the date"

# Away from the clock its minute passes unheard; back on it, the window, the new time and the
# date are the first words about it. The minute changes only once Orca has followed the focus
# away: a screen reader that lags behind the desktop speaks the minute of the clock it still
# takes for the focus, and, when the focus is back before it has looked, it finds it never
# left and says nothing.
m=$(mark)
switch_to "$other_window" second 8:05
expect_said "Alt+Tab to the second clock" "$m" "$window_words" "8:05." "$date_words."
m=$(mark)
set_clock_time 10:12:10
within_a_minute a_clock_reads 10:12 ||
  fail "the tested clock's minute did not change; the clocks read: $(cat "$read_out")"
switch_to "$tested_window" tested 10:12
expect_said "Alt+Tab back after an unseen minute" "$m" "$window_words" "10:12." "$date_words."
! spoken_since "$m" | sed '/^Tindara\( frame\.\{0,1\}\)\{0,1\}$/,$d' | grep -n '10:12' ||
  fail "the minute above was spoken while the clock had no focus"

# Opens the menu from the keyboard, walks down to item $1 (0 the first) and chooses it with
# Return: Orca says the state $2, the time ($clock_words) and the date, the state first up to
# Orca 47 and last from Orca 48 on ($orca_major). $3... name the items' first lines, in the
# menu's order. That the state was said once is seen once Orca has spoken of a later key.
choose_option() {
  local item=$1 state=$2 i words
  shift 2
  m=$(mark)
  xdotool key shift+F10
  expect_said "Shift+F10 to choose ${*:item+1:1}" "$m" "$1"
  said_state_once
  for ((i = 1; i <= item; i++)); do
    m=$(mark)
    xdotool key Down
    expect_said "Down to ${*:i+1:1}" "$m" "${*:i+1:1}"
  done
  m=$(mark)
  xdotool key Return
  words=("$state" "$clock_words" "$date_words.")
  [ "${orca_major:-0}" -lt 48 ] || words=("$clock_words" "$date_words." "$state")
  expect_said "choosing ${*:item+1:1}" "$m" "${words[@]}"
  chosen=${*:item+1:1}
  chosen_at=$m
}
# Since the last choice, a new state was said once.
said_state_once() {
  [ -n "${chosen_at:-}" ] || return 0
  [ "$(spoken_since "$chosen_at" | grep -cxE "(not )?checked\.?")" = 1 ] ||
    fail "choosing $chosen: the new state was not said once: $(spoken_since "$chosen_at")"
}
on_top=常に手前に表示
date_on_hand=秒針に日付を表示
# The clock starts above other windows, and the date option (its default) on. (Last of the
# steps: after the stacking has changed twice, openbox's Alt+Tab sometimes reaches the clock
# without Qt making its window active.)
clock_words=10:12.
# Orca 43 (Debian 12) takes the events in the order they come: the new state, told while the
# item still has the focus, then the focus back on the clock. Orca 48 (Debian 13) takes focus
# changes before state changes and drops the item's new state as news of an item that has lost
# the focus: the clock announces the state once its focus has been heard. ("orca --version"
# says "43.1" in one, "Orca version 48.1, ..." in the other.)
orca_major=$(orca --version 2>/dev/null | grep -oE '[0-9]+[.][0-9]+' | head -n1 | cut -d. -f1)
choose_option 0 "not checked|not checked." "$on_top check box checked."
choose_option 0 "checked|checked." "$on_top check box not checked."
choose_option 1 "not checked|not checked." "$on_top check box checked." \
  "$date_on_hand check box checked."
choose_option 1 "checked|checked." "$on_top check box checked." \
  "$date_on_hand check box not checked."
# The menu once more, heard after all Orca said of the last choice.
m=$(mark)
xdotool key shift+F10
expect_said "Shift+F10 after the choices" "$m" "$on_top check box checked."
said_state_once
m=$(mark)
xdotool key Escape
expect_said "Escape after the choices" "$m" "10:12." "$date_words."

kill "$other"
clock=$tested
stop_clock

# Orca understood every event it was sent.
! grep -n 'bad content\|Traceback' "$work/orca.log" ||
  fail "Orca met events it could not present (above)"
