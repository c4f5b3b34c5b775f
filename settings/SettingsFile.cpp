// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "settings/SettingsFile.h"

#include "settings/TrustedPath.h"

#include <acl/libacl.h>
#include <algorithm>
#include <attr/libattr.h>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kTempNameAttempts = 100;
// A save of another clock may replace the file between our look at it and our opening it;
// then we look again.
constexpr int kWalkAttempts = 5;
// Where the file system takes no locks, a temporary file this old is no save in progress.
constexpr time_t kStaleTempSeconds = 3600;
// The name was taken by another file between looking at it and opening it.
constexpr int kChangedHands = -2;
// A new file could not be given all that the old one carries.
constexpr int kCannotCarryOver = -4;
// The name is a pipe, a device or a socket: the read takes nothing from it, and the save puts
// nothing into it.
constexpr int kNotRegular = -5;
// Another clock holds the lock of the file only while it writes a few dozen bytes. Held longer,
// it is some other program's (any reader of the file may take it), which must not keep this
// save, and with it the program's end, waiting: after this long the save goes on without it.
constexpr int kLockWaitMilliseconds = 1000;
constexpr int kLockPollMilliseconds = 10;

// Which of the two said no when a save fails: the file itself or the folder that holds it.
enum class Refused { kNeither, kFile, kFolder };

struct SaveResult {
    int error = 0; // 0, an errno value, kUntrustedLink, kPlanted, kChangedHands, kNotRegular
    Refused by = Refused::kNeither;
    bool inPlaceForRoom = false;  // no room for a new file: written where it is instead
    bool lockedElsewhere = false; // written without the lock another program kept
};

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the last name of `walk` with `flags`, provided it is still the file the walk found.
// Returns 0, an errno value or kChangedHands.
int OpenWalked(const TrustedPath& walk, int flags, FileDescriptor& opened) {
    opened = FileDescriptor(
        ::openat(walk.folder.get(), walk.name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    if (!opened.valid()) {
        return errno == ELOOP ? kChangedHands : errno; // a link now
    }
    struct stat st {};
    if (::fstat(opened.get(), &st) != 0) {
        return errno;
    }
    return SameFile(st, walk.status) ? 0 : kChangedHands;
}

// Reads until `size` bytes are in or the file ends; returns how many, or -1 with errno set.
ssize_t ReadUpTo(int fd, char* buffer, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got = ::read(fd, buffer + filled, size - filled);
        if (got == 0 || (got < 0 && errno != EINTR)) {
            return got < 0 ? -1 : static_cast<ssize_t>(filled);
        }
        filled += got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    return static_cast<ssize_t>(filled);
}

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) {
            return errno;
        }
        bytes.remove_prefix(written > 0 ? static_cast<std::size_t>(written) : 0);
    }
    return 0;
}

// A lock that is held elsewhere, as opposed to a file system that takes no locks.
bool LockedElsewhere(int error) {
    return error == EWOULDBLOCK || error == EAGAIN;
}

// Takes the file's lock, waiting kLockWaitMilliseconds at most; false when another program
// still holds it then. Where the file system takes no locks there is no turn to wait for.
bool TakeTurn(int fd) {
    for (int waited = 0;; waited += kLockPollMilliseconds) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || !LockedElsewhere(errno)) {
            return true;
        }
        if (waited >= kLockWaitMilliseconds) {
            return false;
        }
        const timespec pause{0, kLockPollMilliseconds * 1000000L};
        ::nanosleep(&pause, nullptr);
    }
}

// Writes a regular file where it is, so that a kill at any instant leaves the old settings or
// the new ones as the reader sees them. The new bytes go over the old ones in one write, with
// an end-of-contents byte (0x1A) after them when the old file is longer: the reader stops
// there and never reads the old tail, which is cut off only once the new bytes are on disk.
// The write lies within the file's first block, which it gets whole or not at all, so a full
// disk cannot cut it short; a size limit that would, stops it before it starts. Another clock
// saving at the same moment would cut our bytes at its own length, so saves take turns where
// the file system has locks, for a moment at most (`lockedElsewhere` says when it ran out).
int OverwriteInPlace(int fd, std::string_view bytes, bool& lockedElsewhere) {
    lockedElsewhere = !TakeTurn(fd);
    const auto size = static_cast<off_t>(bytes.size());
    struct stat old {};
    rlimit limit{};
    if (::fstat(fd, &old) != 0 || ::getrlimit(RLIMIT_FSIZE, &limit) != 0) {
        return errno;
    }
    const std::string front = std::string(bytes) + (old.st_size > size ? "\x1A" : "");
    if (limit.rlim_cur < front.size()) {
        return EFBIG;
    }
    const ssize_t written = ::pwrite(fd, front.data(), front.size(), 0);
    if (written != static_cast<ssize_t>(front.size())) {
        return written < 0 ? errno : EIO;
    }
    if (::fsync(fd) != 0 || (old.st_size > size && (::ftruncate(fd, size) || ::fsync(fd)))) {
        return errno;
    }
    return 0;
}

// Temporary files beside the file are named by a dot, the file's name, a dot and six
// lowercase hexadecimal digits.
std::string TempStem(const std::string& name) {
    return "." + name + ".";
}
constexpr std::size_t kTempSuffixLength = 6;

bool IsTempName(const std::string& name, const std::string& stem) {
    if (name.size() != stem.size() + kTempSuffixLength || !name.starts_with(stem)) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(stem.size()), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Creates a new, empty file in `folder` with `mode` (the umask applies) and a name no other
// file has, and locks it where the file system allows: the lock tells other saves that it is
// being written. Returns the descriptor, or -1 with errno set.
int CreateTempBeside(int folder, const std::string& name, mode_t mode, std::string& tempName) {
    const std::string stem = TempStem(name);
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long seed = static_cast<unsigned long long>(now.tv_nsec) ^
                              (static_cast<unsigned long long>(::getpid()) << 32);
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "%06llx", (seed >> 40) & 0xFFFFFF);
        tempName = stem + suffix;
        FileDescriptor fd(::openat(folder, tempName.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode));
        if (!fd.valid()) {
            if (errno != EEXIST) {
                return -1;
            }
            continue;
        }
        // Another save may have taken the new file for a leftover and locked it first; then
        // it removes the name, or has already, and another name is needed. Without lock
        // support there is no such race to lose, and the save goes on without a lock.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && LockedElsewhere(errno)) {
            continue;
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd.get(), &opened) == 0 &&
            ::fstatat(folder, tempName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(opened, named)) {
            return fd.Release();
        }
    }
    errno = EEXIST;
    return -1;
}

// Whether the temporary file behind `fd` was left by a save of ours that was killed: it is
// our own regular file, and nobody holds a lock on it. Where the file system takes no locks,
// only its age can tell.
bool IsLeftover(int fd, const struct stat& st) {
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return true;
    }
    return !LockedElsewhere(errno) && std::time(nullptr) - st.st_mtime > kStaleTempSeconds;
}

// Removes the temporary files of this user's saves that were killed before they could rename
// them. A file that another save is writing stays, and so does anything of another user's.
void RemoveLeftoverTemps(int folder, const std::string& name) {
    FileDescriptor listed(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* listing = listed.valid() ? ::fdopendir(listed.get()) : nullptr;
    if (!listing) {
        return;
    }
    listed.Release(); // the listing's now
    const std::string stem = TempStem(name);
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsTempName(entry->d_name, stem)) {
            continue;
        }
        FileDescriptor fd(::openat(folder, entry->d_name,
                                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat opened {};
        struct stat named {};
        if (fd.valid() && ::fstat(fd.get(), &opened) == 0 && IsLeftover(fd.get(), opened) &&
            ::fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(opened, named)) {
            ::unlinkat(folder, entry->d_name, 0);
        }
    }
    ::closedir(listing);
}

bool HoldsExactly(const TrustedPath& walk, std::string_view bytes) {
    FileDescriptor fd;
    if (OpenWalked(walk, O_RDONLY | O_NONBLOCK, fd) != 0) {
        return false;
    }
    std::string held(bytes.size() + 1, '\0');
    const ssize_t got = ReadUpTo(fd.get(), held.data(), held.size());
    return got == static_cast<ssize_t>(bytes.size()) && held.starts_with(bytes);
}

// Gives the new file what the old one carried: owner and group, permission bits and ACL, and
// the extended attributes that /etc/xattr.conf says to copy. The owner goes first because
// changing it clears set-id bits. False when any of it could not be given.
bool CarryOver(int from, const struct stat& old, int to) {
    const bool owned = (old.st_uid == ::geteuid() && old.st_gid == ::getegid()) ||
                       ::fchown(to, old.st_uid, old.st_gid) == 0;
    return owned && ::fchmod(to, old.st_mode & 07777) == 0 &&
           ::perm_copy_fd("", from, "", to, nullptr) == 0 &&
           ::attr_copy_fd("", from, "", to, nullptr, nullptr) == 0;
}

// A save that had to go in place because a new file would not do: it would lose what the old
// one carries, the folder takes no new file, or there is no room for one.
bool MustGoInPlace(const SaveResult& renamed) {
    return renamed.error == kCannotCarryOver || renamed.by == Refused::kFolder ||
           renamed.error == ENOSPC || renamed.error == EDQUOT;
}

// Writes `bytes` to a new file beside the last name of `walk` and renames it over that name,
// so that a failure at any point leaves the old file whole. `old` is the file there now, if
// any, opened for writing.
SaveResult ReplaceByRename(const TrustedPath& walk, std::string_view bytes,
                           const FileDescriptor* old) {
    const int folder = walk.folder.get();
    std::string tempName;
    // Private while it is written; it gets the old file's permissions once written.
    FileDescriptor fd(CreateTempBeside(folder, walk.name, old ? 0600 : 0666, tempName));
    if (!fd.valid()) {
        return {errno, Refused::kFolder};
    }
    // The lock lives as long as any descriptor of the open file: this one keeps it until the
    // name is gone.
    const FileDescriptor keepsLock(::dup(fd.get()));
    int error = keepsLock.valid() ? WriteAll(fd.get(), bytes) : errno;
    if (error == 0 && old && !CarryOver(old->get(), walk.status, fd.get())) {
        error = kCannotCarryOver;
    }
    if (error == 0 && ::fsync(fd.get()) != 0) {
        error = errno;
    }
    const int closeError = fd.Close();
    if (error == 0) {
        error = closeError;
    }
    if (error == 0 && ::renameat(folder, tempName.c_str(), folder, walk.name.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlinkat(folder, tempName.c_str(), 0);
        return {error, Refused::kFile};
    }
    // The rename itself is made durable by syncing the folder that holds it. Best effort: the
    // new contents are already safe in the file.
    ::fsync(FileDescriptor(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)).get());
    RemoveLeftoverTemps(folder, walk.name);
    return {};
}

SaveResult ReplaceContents(const TrustedPath& walk, std::string_view bytes) {
    if (!walk.object.valid()) {
        return ReplaceByRename(walk, bytes, nullptr);
    }
    if (S_ISDIR(walk.status.st_mode)) {
        return {EISDIR, Refused::kNeither};
    }
    // The save writes only what the read would read: a pipe or a device is neither written
    // nor replaced by a file (whoever put it there meant it to be no file, or to catch the
    // settings).
    if (!S_ISREG(walk.status.st_mode)) {
        return {kNotRegular, Refused::kFile};
    }
    FileDescriptor file;
    // A file we cannot open for writing stays as it is, even though the folder would let us
    // replace it.
    if (const int error = OpenWalked(walk, O_WRONLY | O_NONBLOCK, file)) {
        return {error, Refused::kFile};
    }
    // Saved already (the session's end saves before the exit does): nothing to write.
    if (HoldsExactly(walk, bytes)) {
        return {};
    }
    // Other names of the file must see the new settings too. And only root sees every
    // attribute a new file would have to carry: the trusted namespace is hidden from others.
    SaveResult result{0, Refused::kFile};
    if (walk.status.st_nlink == 1 && ::geteuid() == 0) {
        const SaveResult renamed = ReplaceByRename(walk, bytes, &file);
        if (!MustGoInPlace(renamed)) {
            return renamed;
        }
        result.inPlaceForRoom = renamed.error == ENOSPC || renamed.error == EDQUOT;
    }
    result.error = OverwriteInPlace(file.get(), bytes, result.lockedElsewhere);
    return result;
}

// The folder of the file as the user knows it.
std::string FolderForMessage(const TrustedPath& walk) {
    if (!walk.shownFolder.empty()) {
        return walk.shownFolder.size() > 1 ? walk.shownFolder.substr(0, walk.shownFolder.size() - 1)
                                           : walk.shownFolder;
    }
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? buffer : ".";
}

// A walk that another user may have steered, and why it was not used.
bool Distrusted(int error) {
    return error == kUntrustedLink || error == kPlanted;
}
std::string WhyDistrusted(const TrustedPath& walk) {
    if (walk.error == kPlanted) {
        return "another user may have planted " + walk.shown + " in the shared folder " +
               FolderForMessage(walk);
    }
    return "the link " + walk.shown + " belongs to another user";
}

std::string ReasonForMessage(const TrustedPath& walk, const SaveResult& result) {
    switch (result.error) {
    case kUntrustedLink:
    case kPlanted:
        return WhyDistrusted(walk);
    case kChangedHands:
        return "it kept changing while it was saved";
    case kNotRegular:
        return "it is not a regular file";
    default:
        break;
    }
    const std::string why = std::strerror(result.error);
    switch (result.by) {
    case Refused::kFile:
        return "cannot write the file: " + why;
    case Refused::kFolder:
        return "cannot create a file in " + FolderForMessage(walk) + ": " + why;
    case Refused::kNeither:
        break;
    }
    return why;
}

std::nullopt_t NotARegularFile(const char* path, std::FILE* errors) {
    std::fprintf(errors, "quorvel: %s is not a regular file; using the default settings\n", path);
    std::fflush(errors);
    return std::nullopt;
}

} // namespace

std::optional<std::string> ReadSettingsFile(const char* path, std::FILE* errors) {
    for (int attempt = 0; attempt < kWalkAttempts; ++attempt) {
        // Nothing is opened for reading before its kind is known: opening a pipe could wait
        // for a writer, and a device could act on being opened.
        const TrustedPath walk = WalkTrustedPath(path);
        if (Distrusted(walk.error)) {
            std::fprintf(errors, "quorvel: %s; using the default settings\n",
                         WhyDistrusted(walk).c_str());
            std::fflush(errors);
            return std::nullopt;
        }
        if (walk.error != 0 || !walk.object.valid() || S_ISDIR(walk.status.st_mode)) {
            return std::nullopt;
        }
        if (!S_ISREG(walk.status.st_mode)) {
            return NotARegularFile(path, errors);
        }
        FileDescriptor fd;
        const int error = OpenWalked(walk, O_RDONLY | O_NONBLOCK, fd);
        if (error == kChangedHands) {
            continue;
        }
        if (error != 0) {
            return std::nullopt;
        }
        // Only the first few dozen bytes can matter; a huge file costs no more than a small
        // one.
        std::string contents(kMaxSettingsBytes, '\0');
        const ssize_t got = ReadUpTo(fd.get(), contents.data(), contents.size());
        if (got < 0) {
            return std::nullopt;
        }
        contents.resize(static_cast<std::size_t>(got));
        return contents;
    }
    return std::nullopt;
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

namespace {

// A write beyond the file-size limit fails with EFBIG like any other failure, instead of
// the kernel's SIGXFSZ ending the program half-way through a save.
class FileSizeSignalIgnored {
  public:
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        restore_ = ::sigaction(SIGXFSZ, &ignore, &previous_) == 0;
    }
    ~FileSizeSignalIgnored() {
        if (restore_) {
            ::sigaction(SIGXFSZ, &previous_, nullptr);
        }
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

  private:
    struct sigaction previous_ {};
    bool restore_ = false;
};

} // namespace

bool SaveSettingsFile(const char* path, const SettingsValues& values, std::FILE* errors) {
    const FileSizeSignalIgnored fileSizeSignalIgnored;
    const std::string bytes = FormatSettings(values);
    TrustedPath walk;
    SaveResult result;
    for (int attempt = 0; attempt < kWalkAttempts; ++attempt) {
        walk = WalkTrustedPath(path);
        result = walk.error != 0 ? SaveResult{walk.error, Refused::kNeither}
                                 : ReplaceContents(walk, bytes);
        if (result.error != kChangedHands) {
            break;
        }
    }
    if (result.error == 0) {
        if (result.inPlaceForRoom) {
            std::fprintf(errors, "quorvel: no room for a new copy of %s; saved it in place\n",
                         path);
        }
        if (result.lockedElsewhere) {
            std::fprintf(errors,
                         "quorvel: another program kept %s locked for %d ms; saved it without "
                         "the lock\n",
                         path, kLockWaitMilliseconds);
        }
        std::fflush(errors);
        return true;
    }
    const std::string reason = ReasonForMessage(walk, result);
    if (walk.shown == path || Distrusted(result.error)) {
        std::fprintf(errors, "quorvel: could not save settings to %s: %s\n", path, reason.c_str());
    } else {
        std::fprintf(errors, "quorvel: could not save settings to %s (%s): %s\n", path,
                     walk.shown.c_str(), reason.c_str());
    }
    std::fflush(errors);
    return false;
}
