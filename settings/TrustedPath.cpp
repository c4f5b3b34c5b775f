// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "settings/TrustedPath.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <unistd.h>

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = other.Release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

int FileDescriptor::Close() {
    const int fd = Release();
    return ::close(fd) == 0 ? 0 : errno;
}

namespace {

// The same bound the kernel puts on a chain of links.
constexpr int kMaxLinkHops = 40;

// Adds the names of `path` in front of `pending`, in order; empty names (from "//") go.
void PushNamesInFront(const std::string& path, std::deque<std::string>& pending) {
    std::deque<std::string> names;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) {
            names.push_back(path.substr(start, slash - start));
        }
        start = slash + 1;
    }
    pending.insert(pending.begin(), names.begin(), names.end());
}

FileDescriptor OpenStart(bool absolute) {
    return FileDescriptor(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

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
    if (length == 0) {
        return ENOENT;
    }
    text.assign(buffer, static_cast<std::size_t>(length));
    return 0;
}

bool Trusted(const struct stat& link, int folder) {
    if (link.st_uid == ::geteuid()) {
        return true;
    }
    struct stat holder {};
    return ::fstat(folder, &holder) == 0 && link.st_uid == holder.st_uid;
}

TrustedPath Failed(TrustedPath walk, int error) {
    walk.error = error;
    walk.object = FileDescriptor();
    return walk;
}

} // namespace

TrustedPath WalkTrustedPath(const std::string& path) {
    TrustedPath walk;
    walk.folder = OpenStart(path.starts_with('/'));
    walk.shownFolder = path.starts_with('/') ? "/" : "";
    walk.shown = path;
    if (!walk.folder.valid()) {
        return Failed(std::move(walk), errno);
    }
    std::deque<std::string> pending;
    PushNamesInFront(path, pending);
    if (pending.empty()) {
        return Failed(std::move(walk), EISDIR);
    }
    int hops = 0;
    bool followed = false;
    while (!pending.empty()) {
        walk.name = std::move(pending.front());
        pending.pop_front();
        const bool last = pending.empty();
        const std::string here = walk.shownFolder + walk.name;
        if (followed) {
            walk.shown = here;
        }
        walk.object = FileDescriptor(
            ::openat(walk.folder.get(), walk.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!walk.object.valid()) {
            if (errno == ENOENT && last) {
                return walk; // a name to create
            }
            return Failed(std::move(walk), errno);
        }
        if (::fstat(walk.object.get(), &walk.status) != 0) {
            return Failed(std::move(walk), errno);
        }
        if (S_ISLNK(walk.status.st_mode)) {
            if (!Trusted(walk.status, walk.folder.get())) {
                walk.shown = here;
                return Failed(std::move(walk), kUntrustedLink);
            }
            if (++hops > kMaxLinkHops) {
                return Failed(std::move(walk), ELOOP);
            }
            std::string text;
            if (const int error = ReadLink(walk.object.get(), text)) {
                return Failed(std::move(walk), error);
            }
            if (text.starts_with('/')) {
                walk.folder = OpenStart(true);
                walk.shownFolder = "/";
                if (!walk.folder.valid()) {
                    return Failed(std::move(walk), errno);
                }
            }
            PushNamesInFront(text, pending);
            if (pending.empty()) {
                return Failed(std::move(walk), EISDIR); // a link to "/"
            }
            followed = true;
            continue;
        }
        if (last) {
            return walk;
        }
        if (!S_ISDIR(walk.status.st_mode)) {
            return Failed(std::move(walk), ENOTDIR);
        }
        walk.folder = std::move(walk.object);
        walk.shownFolder = here + "/";
    }
    return walk;
}
