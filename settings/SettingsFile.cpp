// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "settings/SettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The same bound the kernel puts on a chain of links.
constexpr int kMaxLinkHops = 40;
constexpr int kTempNameAttempts = 100;

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now, so that a failing close can be seen; returns 0 or an errno value.
    int Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links from `path` to the name they end at, which need not exist yet.
// Returns 0 or an errno value.
int ResolveLinks(std::string& path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            return errno == ENOENT ? 0 : errno;
        }
        if (!S_ISLNK(st.st_mode)) {
            return 0;
        }
        std::string target(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 256, '\0');
        for (;;) {
            const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
            if (length < 0) {
                return errno;
            }
            if (static_cast<std::size_t>(length) < target.size()) {
                target.resize(static_cast<std::size_t>(length));
                break;
            }
            target.resize(target.size() * 2); // the link grew since lstat
        }
        path = target.starts_with('/') ? target : DirectoryOf(path) + "/" + target;
    }
    return ELOOP;
}

// Reads until `size` bytes are in or the file ends; returns how many, or -1 with errno set.
ssize_t ReadUpTo(int fd, char* buffer, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got = ::read(fd, buffer + filled, size - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(filled);
}

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Devices and pipes cannot be replaced by renaming (and must not be: a link to /dev/null is a
// way to keep nothing), so they are written where they are. Without blocking: a pipe that
// nobody reads must not keep the program from ending.
int WriteInPlace(const std::string& target, std::string_view bytes) {
    FileDescriptor fd(
        ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) {
        return errno;
    }
    if (const int error = WriteAll(fd.get(), bytes)) {
        return error;
    }
    return fd.Close();
}

// Temporary files beside `target` are named by a dot, the target's name, a dot and six
// lowercase hexadecimal digits.
std::string TempStem(const std::string& target) {
    return "." + BaseNameOf(target) + ".";
}
constexpr std::size_t kTempSuffixLength = 6;

bool IsTempName(const std::string& name, const std::string& stem) {
    if (name.size() != stem.size() + kTempSuffixLength || !name.starts_with(stem)) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(stem.size()), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Creates a new, empty file beside `target` with mode 0666 (the umask applies) and a name no
// other file has, and locks it: the lock tells other saves that it is being written. Returns
// the descriptor, or -1 with errno set.
int CreateTempBeside(const std::string& target, std::string& tempPath) {
    const std::string stem = DirectoryOf(target) + "/" + TempStem(target);
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long seed = static_cast<unsigned long long>(now.tv_nsec) ^
                              (static_cast<unsigned long long>(::getpid()) << 32);
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "%06llx", (seed >> 40) & 0xFFFFFF);
        tempPath = stem + suffix;
        FileDescriptor fd(
            ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
        if (!fd.valid()) {
            if (errno != EEXIST) {
                return -1;
            }
            continue;
        }
        // Another save may have taken the new file for a leftover before the lock was on it;
        // then it has removed the name, or is about to, and another name is needed.
        struct stat opened {};
        struct stat named {};
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && ::fstat(fd.get(), &opened) == 0 &&
            ::lstat(tempPath.c_str(), &named) == 0 && SameFile(opened, named)) {
            return fd.Release();
        }
    }
    errno = EEXIST;
    return -1;
}

// Removes the temporary files of saves that were killed before they could rename them: those
// that nobody holds a lock on. A file that another save is writing is locked and stays.
void RemoveLeftoverTemps(const std::string& target) {
    const std::string directory = DirectoryOf(target);
    const std::string stem = TempStem(target);
    DIR* listing = ::opendir(directory.c_str());
    if (!listing) {
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsTempName(entry->d_name, stem)) {
            continue;
        }
        const std::string path = directory + "/" + entry->d_name;
        FileDescriptor fd(
            ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat opened {};
        struct stat named {};
        if (fd.valid() && ::fstat(fd.get(), &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            SameFile(opened, named)) {
            ::unlink(path.c_str());
        }
    }
    ::closedir(listing);
}

bool HoldsExactly(const std::string& path, std::string_view bytes) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) {
        return false;
    }
    std::string held(bytes.size() + 1, '\0');
    const ssize_t got = ReadUpTo(fd.get(), held.data(), held.size());
    return got == static_cast<ssize_t>(bytes.size()) && held.starts_with(bytes);
}

// The rename itself is made durable by syncing the directory that holds it. Best effort:
// the new contents are already safe in the file.
void SyncDirectory(const std::string& directory) {
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) {
        ::fsync(fd.get());
    }
}

// Returns 0 or an errno value; the old file is untouched unless 0 is returned.
int ReplaceContents(const std::string& target, std::string_view bytes) {
    struct stat old {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        return errno;
    }
    if (exists) {
        if (S_ISDIR(old.st_mode)) {
            return EISDIR;
        }
        if (!S_ISREG(old.st_mode)) {
            return WriteInPlace(target, bytes);
        }
        // A file we could not open for writing stays as it is, even though the directory
        // would let us replace it.
        FileDescriptor probe(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
        if (!probe.valid()) {
            return errno;
        }
        // Saved already (the session's end saves before the exit does): nothing to write.
        if (HoldsExactly(target, bytes)) {
            return 0;
        }
    }

    std::string tempPath;
    FileDescriptor fd(CreateTempBeside(target, tempPath));
    if (!fd.valid()) {
        return errno;
    }
    if (exists) {
        // Best effort: without the rights to do so the new file keeps our owner. The owner
        // goes first because changing it clears set-id bits.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(fd.get(), old.st_uid, old.st_gid);
        }
        ::fchmod(fd.get(), old.st_mode & 07777);
    }
    // The lock lives as long as any descriptor of the open file: this one keeps it until the
    // name is gone.
    const FileDescriptor keepsLock(::dup(fd.get()));
    int error = keepsLock.valid() ? WriteAll(fd.get(), bytes) : errno;
    if (error == 0 && ::fsync(fd.get()) != 0) {
        error = errno;
    }
    const int closeError = fd.Close();
    if (error == 0) {
        error = closeError;
    }
    if (error == 0 && ::rename(tempPath.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(tempPath.c_str());
        return error;
    }
    SyncDirectory(DirectoryOf(target));
    RemoveLeftoverTemps(target);
    return 0;
}

std::nullopt_t NotARegularFile(const char* path, std::FILE* errors) {
    std::fprintf(errors, "quorvel: %s is not a regular file; using the default settings\n", path);
    std::fflush(errors);
    return std::nullopt;
}

} // namespace

std::optional<std::string> ReadSettingsFile(const char* path, std::FILE* errors) {
    // Only a regular file is opened: opening a pipe could wait for a writer, and a device
    // could act on being opened. Without blocking all the same, and looked at again once
    // open, since the name may have changed hands in between.
    struct stat st {};
    if (::stat(path, &st) != 0 || S_ISDIR(st.st_mode)) {
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        return NotARegularFile(path, errors);
    }
    FileDescriptor fd(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) {
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        return NotARegularFile(path, errors);
    }
    // Only the first few dozen bytes can matter; a huge file costs no more than a small one.
    std::string contents(kMaxSettingsBytes, '\0');
    const ssize_t got = ReadUpTo(fd.get(), contents.data(), contents.size());
    if (got < 0) {
        return std::nullopt;
    }
    contents.resize(static_cast<std::size_t>(got));
    return contents;
}

SettingsValues LoadSettingsFile(const char* path, const SettingsValues& current,
                                std::FILE* errors) {
    if (const auto contents = ReadSettingsFile(path, errors)) {
        return ParseSettings(*contents, current);
    }
    SettingsValues values = kSettingsDefaults;
    std::memcpy(values.handCaption, current.handCaption, sizeof values.handCaption);
    return values;
}

bool SaveSettingsFile(const char* path, const SettingsValues& values, std::FILE* errors) {
    std::string target = path;
    int error = ResolveLinks(target);
    if (error == 0) {
        error = ReplaceContents(target, FormatSettings(values));
    }
    if (error == 0) {
        return true;
    }
    if (target == path) {
        std::fprintf(errors, "quorvel: could not save settings to %s: %s\n", path,
                     std::strerror(error));
    } else {
        std::fprintf(errors, "quorvel: could not save settings to %s (%s): %s\n", path,
                     target.c_str(), std::strerror(error));
    }
    std::fflush(errors);
    return false;
}
