// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The settings file's contents as pure functions over bytes: no file, no window.
// Line 1 holds five decimal numbers, line 2 the caption word; lines end in CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The six persisted values, in the order they stand in the file.
struct SettingsValues {
    std::int32_t savedTop{};
    std::int32_t savedLeft{};
    std::int32_t stayOnTop{};
    std::int32_t hourCount{};
    std::int32_t dateOnHand{};
    char handCaption[16]{}; // zero-terminated, at most 15 bytes, zero-filled after the end

    friend bool operator==(const SettingsValues&, const SettingsValues&) = default;
};

constexpr std::size_t kMaxCaptionBytes = sizeof(SettingsValues::handCaption) - 1;

// Used when the file cannot be opened at all. The caption has no default: it keeps the value
// it had, so only the five numbers are taken from here.
inline constexpr SettingsValues kSettingsDefaults{100, 100, 1, 0, 1, {}};

// Reads file contents over `before`. CR bytes are dropped and 0x1A ends the contents. Each
// value that is read replaces its field; reading stops at the first value that is missing or
// is not a valid signed 32-bit decimal number, and that field and all later ones keep their
// values from `before`. A caption word longer than 15 bytes keeps its first 15 bytes.
SettingsValues ParseSettings(std::string_view contents, const SettingsValues& before);

// The exact bytes of the file for `values`: "top left onTop hours date" CR LF caption CR LF.
std::string FormatSettings(const SettingsValues& values);
