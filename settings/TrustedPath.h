// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Who may plant what on the way to the settings file, and what the clock trusts.
//
// The clock runs as one user and uses one file, td.ini, by a path from its working directory.
// Other users may write folders on that path: a sticky folder that anyone may write (as
// /tmp), or a folder another user owns or lets others write. There they may plant symbolic
// links, hard links, pipes and files of their own under any name, and swap them mid-walk.
// - A symbolic link is followed when it belongs to the user or to the owner of the folder it
//   sits in, whatever the folder (the kernel's protected_symlinks rule). So a folder's owner
//   is trusted: whoever runs the clock in a folder someone else owns trusts that owner, who
//   can replace anything there anyway. Another user's link elsewhere is not followed.
// - In a sticky folder that others may write, td.ini is used only when it is the user's own
//   regular file with one name, whatever the kernel's protected_regular and
//   protected_hardlinks say: a pipe, another user's file, or a file with a second name that
//   anyone may have linked there is neither read nor written.
// - The save removes only temporary files this user's clocks left: regular, the user's own,
//   not locked (and where the file system has no locks, over an hour old).
// What breaks a rule is named in one line on standard error; the defaults are used, or the file
// is left as it was. Every step works on descriptors (nothing is looked up twice by name), so a
// link or folder swapped in mid-walk is judged too.
#pragma once

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// Owns one file descriptor; closes it when it goes.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        Close();
        fd_ = other.Release();
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int Release() { return std::exchange(fd_, -1); }
    // Closes now, so that a failing close can be seen; returns 0 or an errno value.
    int Close() {
        const int fd = Release();
        return fd < 0 || ::close(fd) == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

// Where a walk ended.
struct TrustedPath {
    // 0, an errno value, kUntrustedLink or kPlanted.
    int error = 0;
    // The folder that holds the last name (an O_PATH descriptor).
    FileDescriptor folder;
    // The last name, without any slash.
    std::string name;
    // The last name, or the link that was not followed, as a path for messages: `path`
    // itself when no link was followed.
    std::string shown;
    // The folder as a path for messages; empty for the working directory.
    std::string shownFolder;
    // What the last name is (an O_PATH descriptor, never opened for reading or writing) and
    // its status; not valid when the name does not exist yet.
    FileDescriptor object;
    struct stat status {};
};

// A link on the way belongs to another user, in a folder not theirs.
inline constexpr int kUntrustedLink = -1;
// The last name, in a shared sticky folder, is not the user's own regular file of one name.
inline constexpr int kPlanted = -3;

// Walks `path` from the working directory (or the root, for an absolute path). Ends with the
// folder of the last name and, when it exists, the last name itself; fails with an errno
// value (ENOENT for a missing folder on the way, ENOTDIR, ELOOP), kUntrustedLink or kPlanted.
TrustedPath WalkTrustedPath(const std::string& path);
