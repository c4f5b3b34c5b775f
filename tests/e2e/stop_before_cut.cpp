// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Preloaded into the program by save_in_place.sh: an ftruncate() of a file named td.ini stops
// the process first (SIGSTOP), so that the test finds the save between writing the new
// settings over the old ones and cutting off the old tail, and can kill it there.
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace {
bool IsSettingsFile(int fd) {
    char link[64];
    char target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length < 0) {
        return false;
    }
    target[length] = '\0';
    const char* slash = std::strrchr(target, '/');
    return slash && std::strcmp(slash + 1, "td.ini") == 0;
}
} // namespace

extern "C" int ftruncate(int fd, off_t length) {
    if (IsSettingsFile(fd)) {
        ::raise(SIGSTOP);
    }
    return static_cast<int>(::syscall(SYS_ftruncate, fd, length));
}
