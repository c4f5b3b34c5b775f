// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Preloaded into the program by create_failure.sh: the first allocation after td.ini has been
// opened for reading fails, as when memory runs out while the settings are read.
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <new>

namespace {
bool armed = false;

void Watch(const char* path, int flags) {
    const char* slash = std::strrchr(path, '/');
    if (std::strcmp(slash ? slash + 1 : path, "td.ini") == 0 && (flags & O_ACCMODE) == O_RDONLY &&
        (flags & O_PATH) == 0)
        armed = true;
}

} // namespace

// The program opens td.ini through open() or openat(), or the fortified form of openat() where
// the flags are not known when it is compiled; the real ones do the work.
#define MODE_ARGUMENT(flags, mode)                                                                 \
    mode_t mode = 0;                                                                               \
    if (flags & (O_CREAT | O_TMPFILE)) {                                                           \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        mode = va_arg(arguments, mode_t);                                                          \
        va_end(arguments);                                                                         \
    }

extern "C" int open(const char* path, int flags, ...) {
    MODE_ARGUMENT(flags, mode)
    Watch(path, flags);
    using Open = int (*)(const char*, int, ...);
    return reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"))(path, flags, mode);
}

extern "C" int openat(int folder, const char* path, int flags, ...) {
    MODE_ARGUMENT(flags, mode)
    Watch(path, flags);
    using OpenAt = int (*)(int, const char*, int, ...);
    return reinterpret_cast<OpenAt>(dlsym(RTLD_NEXT, "openat"))(folder, path, flags, mode);
}

extern "C" int __openat_2(int folder, const char* path, int flags) {
    Watch(path, flags);
    using OpenAt2 = int (*)(int, const char*, int);
    return reinterpret_cast<OpenAt2>(dlsym(RTLD_NEXT, "__openat_2"))(folder, path, flags);
}

void* operator new(std::size_t size) {
    if (armed) {
        armed = false;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
