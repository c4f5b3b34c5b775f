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
// anything else (a pipe, a device) one line naming it goes to `errors`. A symbolic link on
// the way is followed only when it belongs to us or to the owner of its folder; another
// user's link counts as no file, with one line naming it.
std::optional<std::string> ReadSettingsFile(const char* path, std::FILE* errors = stderr);

// The values stored in `path`, read over `current`. When the file cannot be read, the five
// numbers take their defaults and the caption stays as it is in `current`.
SettingsValues LoadSettingsFile(const char* path, const SettingsValues& current,
                                std::FILE* errors = stderr);

// Replaces the contents of `path` with `values` in one step: the bytes go to a temporary file
// beside it, reach the disk, and are renamed over it, so a failure at any point leaves the old
// file whole. A symbolic link is followed and its target replaced, so the link stays a link;
// links are trusted as by ReadSettingsFile, and another user's link is left alone with its
// target. An existing file keeps its owner, permission bits and extended attributes (ACLs
// among them); a new one gets 0666 less the umask.
// A file with other hard links, or in a folder that takes no new file, is written where it
// is instead, so that every name of it sees the new settings.
// Leaves the file alone when opening it for writing would fail (read-only, a directory).
// On failure writes one line naming the file, what refused (the file or its folder) and the
// reason to `errors`, and returns false.
bool SaveSettingsFile(const char* path, const SettingsValues& values, std::FILE* errors = stderr);
