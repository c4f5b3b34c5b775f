// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Preloaded into the program by settings_file_kept.sh: every flock() fails with ENOLCK, as on
// a network file system whose lock service is not running.
#include <cerrno>
#include <sys/file.h>

extern "C" int flock(int, int) {
    errno = ENOLCK;
    return -1;
}
