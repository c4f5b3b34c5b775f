# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT

# The shell tests' one way out: says what went wrong and ends the script with status 1.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
