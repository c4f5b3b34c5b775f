// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Reading and writing the settings file. The contents are handled by SettingsFormat; this
// layer only opens, reads, writes and replaces files.
#pragma once

#include "settings/SettingsFormat.h"

#include <cstdio>
#include <optional>
#include <string>

// The settings file, relative to the working directory.
inline constexpr const char* kSettingsFileName = "td.ini";

// No more of the file is read: the values stand in its first few dozen bytes.
inline constexpr std::size_t kMaxSettingsBytes = 4096;

// The first kMaxSettingsBytes of `path`, or nothing when it cannot be opened or read
// (missing, unreadable, a directory). Only a regular file, or a link to one, is read; for
// anything else (a pipe, a device) one line naming it goes to `errors`. Links and shared
// folders are trusted as TrustedPath.h says; what another user may have steered counts as no
// file, with one line naming it.
std::optional<std::string> ReadSettingsFile(const char* path, std::FILE* errors = stderr);

// The values stored in `path`, read over `current`. When the file cannot be read, the five
// numbers take their defaults and the caption stays as it is in `current`.
SettingsValues LoadSettingsFile(const char* path, const SettingsValues& current,
                                std::FILE* errors = stderr);

// Replaces the contents of `path` with `values` so that a kill or a failure at any point
// leaves the old settings or the new ones. A symbolic link is followed and its target
// written, so the link stays a link; links and shared folders are trusted as TrustedPath.h
// says, and what another user may have steered is left alone.
// A new file is written beside the name and renamed over it; it gets 0666 less the umask.
// An existing regular file is written where it is, which keeps its owner, group, permissions
// and every extended attribute, and lets every hard link of it see the new settings. Only root,
// who can see and set every attribute, replaces a file of one name by renaming a new one over
// it that carries them (as /etc/xattr.conf says); where that cannot be done, or the folder
// takes no new file, or there is no room for one, root's save goes in place too, the last
// with one line saying so.
// Leaves the file alone when opening it for writing would fail (read-only, a directory), and
// anything that is no regular file (a pipe, a device), which the read would not read either.
// Saves of other clocks take turns by the file's lock; one that another program keeps is
// waited for a second at most, then the file is written without it, with one line saying so.
// A write beyond the file-size limit fails as any other (SIGXFSZ is ignored while saving).
// On failure writes one line naming the file, what refused (the file or its folder) and the
// reason to `errors`, and returns false.
bool SaveSettingsFile(const char* path, const SettingsValues& values, std::FILE* errors = stderr);
