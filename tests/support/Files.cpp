// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "tests/support/Files.h"

#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

WorkingDirectory::WorkingDirectory() : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "quorvel-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary directory");
    path_ = pattern;
    fs::current_path(path_);
}

WorkingDirectory::~WorkingDirectory() {
    fs::current_path(previous_);
    // A test may have taken its own rights away.
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}
