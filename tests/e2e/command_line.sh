#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
# The program's own options, run where there is no display: --help, -h and --version answer
# on stdout with status 0, an unknown option gets one line and the hint on stderr with
# status 2, before or after --help; none of them needs a display or leaves a td.ini.
set -euo pipefail
source "$(dirname "$0")/window_tools.sh"
begin_without_display

# arguments | status | pattern of stdout's first line | pattern of stderr ("" for none)
cases=(
  "--help|0|^Usage: quorvel |"
  "-h|0|^Usage: quorvel |"
  "--version|0|^quorvel [0-9]+\.[0-9]+\.[0-9]+$|"
  "-platform offscreen --version|0|^quorvel [0-9]|"
  "--frobnicate|2||^quorvel: unknown option '--frobnicate'$"
  "--help extra|2||^quorvel: unexpected argument 'extra'$"
  "extra --help|2||^quorvel: unexpected argument 'extra'$"
)
for case in "${cases[@]}"; do
  IFS='|' read -r args expected out_pattern err_pattern <<<"$case"
  status=0
  # shellcheck disable=SC2086 # the arguments are split on purpose
  timeout 20 "$QUORVEL" $args >stdout.txt 2>stderr.txt || status=$?
  [ "$status" -eq "$expected" ] || fail "$args: exit status $status, not $expected ($(cat stderr.txt))"
  if [ -n "$out_pattern" ]; then
    head -n1 stdout.txt | grep -Eq "$out_pattern" || fail "$args: stdout was: $(cat stdout.txt)"
  else
    [ ! -s stdout.txt ] || fail "$args: wrote to stdout: $(cat stdout.txt)"
  fi
  if [ -n "$err_pattern" ]; then
    [ "$(wc -l <stderr.txt)" -eq 2 ] || fail "$args: stderr was: $(cat stderr.txt)"
    head -n1 stderr.txt | grep -Eq "$err_pattern" || fail "$args: stderr was: $(cat stderr.txt)"
    sed -n 2p stderr.txt | grep -q -- "quorvel --help" || fail "$args: no hint: $(cat stderr.txt)"
  else
    [ ! -s stderr.txt ] || fail "$args: wrote to stderr: $(cat stderr.txt)"
  fi
  [ ! -e td.ini ] || fail "$args: wrote td.ini"
done
# The help names what a user looks for.
"$QUORVEL" --help >stdout.txt
for words in td.ini XDG_CONFIG_HOME "man quorvel" --version; do
  grep -qF -- "$words" stdout.txt || fail "--help does not mention $words"
done
echo "ok: --help, -h and --version answered and an unknown option was refused, with no display"
