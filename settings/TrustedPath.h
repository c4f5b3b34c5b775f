// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Walking a path one name at a time, following only the symbolic links that we may trust: a
// link is followed when it belongs to us or to the owner of the folder it sits in, whatever
// the folder. Another user's link in a folder they do not own may have been planted there
// to make us read or write a file of ours they cannot reach. Every step works on descriptors
// (nothing is looked up twice by name), so a link swapped in mid-walk is seen and judged too.
#pragma once

#include <string>
#include <sys/stat.h>

// Owns one file descriptor; closes it when it goes.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now, so that a failing close can be seen; returns 0 or an errno value.
    int Close();

  private:
    int fd_;
};

// Where a walk ended.
struct TrustedPath {
    // 0, an errno value, or kUntrustedLink.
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

// Walks `path` from the working directory (or the root, for an absolute path). Ends with the
// folder of the last name and, when it exists, the last name itself; fails with an errno
// value (ENOENT for a missing folder on the way, ENOTDIR, ELOOP) or kUntrustedLink.
TrustedPath WalkTrustedPath(const std::string& path);
