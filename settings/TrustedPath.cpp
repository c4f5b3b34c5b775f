// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "settings/TrustedPath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The same bound the kernel puts on a chain of links.
constexpr int kMaxLinkHops = 40;

// The text of the link behind `link` (an O_PATH descriptor of the link itself), or an errno
// value. Reading through the descriptor reads the very link that was judged.
int ReadLink(int link, std::string& text) {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlinkat(link, "", buffer, sizeof buffer);
    if (length < 0) {
        return errno;
    }
    if (static_cast<std::size_t>(length) >= sizeof buffer) {
        return ENAMETOOLONG;
    }
    text.assign(buffer, static_cast<std::size_t>(length));
    return length == 0 ? ENOENT : 0;
}

bool Trusted(const struct stat& link, int folder) {
    struct stat holder {};
    return link.st_uid == ::geteuid() ||
           (::fstat(folder, &holder) == 0 && link.st_uid == holder.st_uid);
}

// What sits in a sticky folder that others may write must be ours alone: anyone may have put
// a pipe, a file or a second name of one of our files there.
bool Planted(const TrustedPath& at) {
    struct stat holder {};
    if (!at.object.valid()) {
        return false; // a new name is created by us alone, and fails if taken
    }
    if (::fstat(at.folder.get(), &holder) != 0) {
        return true;
    }
    const bool shared = (holder.st_mode & S_ISVTX) && (holder.st_mode & (S_IWGRP | S_IWOTH));
    return shared && !(S_ISREG(at.status.st_mode) && at.status.st_uid == ::geteuid() &&
                       at.status.st_nlink == 1);
}

// One walk under way: where it stands, and the names still to take.
struct Walker {
    TrustedPath at;
    std::deque<std::string> pending;
    int hops = 0;
    bool followed = false;

    std::string Here() const { return at.shownFolder + at.name; }

    // Goes (back) to the root, or to the working directory.
    int StartAt(bool absolute) {
        at.folder = FileDescriptor(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        at.shownFolder = std::string(absolute ? 1 : 0, '/');
        return at.folder.valid() ? 0 : errno;
    }

    // Puts the names of `path` in front of those still to take; empty names (from "//") go.
    // A path of no name at all ("/", or a link to it) is a folder.
    int PushNames(const std::string& path) {
        std::deque<std::string> names;
        for (std::size_t start = 0, slash = 0; start <= path.size(); start = slash + 1) {
            slash = std::min(path.find('/', start), path.size());
            if (slash > start) {
                names.push_back(path.substr(start, slash - start));
            }
        }
        pending.insert(pending.begin(), names.begin(), names.end());
        return pending.empty() ? EISDIR : 0;
    }

    // Opens the next name without following it and looks at it; a missing last name is one to
    // create.
    int OpenNext() {
        at.name = std::move(pending.front());
        pending.pop_front();
        if (followed) {
            at.shown = Here();
        }
        at.object = FileDescriptor(
            ::openat(at.folder.get(), at.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!at.object.valid()) {
            return errno == ENOENT && pending.empty() ? 0 : errno;
        }
        return ::fstat(at.object.get(), &at.status) == 0 ? 0 : errno;
    }

    int FollowLink() {
        if (!Trusted(at.status, at.folder.get())) {
            at.shown = Here();
            return kUntrustedLink;
        }
        std::string text;
        const int error = ++hops > kMaxLinkHops ? ELOOP : ReadLink(at.object.get(), text);
        if (error != 0) {
            return error;
        }
        followed = true;
        if (text.starts_with('/')) {
            if (const int startError = StartAt(true)) {
                return startError;
            }
        }
        return PushNames(text);
    }

    int EnterFolder() {
        if (!S_ISDIR(at.status.st_mode)) {
            return ENOTDIR;
        }
        at.shownFolder = Here() + "/";
        at.folder = std::move(at.object);
        return 0;
    }

    int Step() {
        if (const int error = OpenNext()) {
            return error;
        }
        if (!at.object.valid()) {
            return 0;
        }
        if (S_ISLNK(at.status.st_mode)) {
            return FollowLink();
        }
        return pending.empty() ? 0 : EnterFolder();
    }
};

} // namespace

TrustedPath WalkTrustedPath(const std::string& path) {
    Walker walker;
    walker.at.shown = path;
    int error = walker.StartAt(path.starts_with('/'));
    if (error == 0) {
        error = walker.PushNames(path);
    }
    while (error == 0 && !walker.pending.empty()) {
        error = walker.Step();
    }
    if (error == 0 && Planted(walker.at)) {
        error = kPlanted;
    }
    walker.at.error = error;
    if (error != 0) {
        walker.at.object = FileDescriptor();
    }
    return std::move(walker.at);
}
