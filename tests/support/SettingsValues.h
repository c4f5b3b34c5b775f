// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Helpers shared by the settings suites.
#pragma once

#include "settings/SettingsFormat.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

inline SettingsValues MakeValues(std::int32_t top, std::int32_t left, std::int32_t onTop,
                                 std::int32_t hours, std::int32_t date,
                                 std::string_view caption = {}) {
    SettingsValues values{top, left, onTop, hours, date, {}};
    // A longer caption is cut by bytes, even inside a UTF-8 character. The {} above zeroed the
    // buffer, so a '\0' still follows the copy.
    std::copy_n(caption.begin(), std::min(caption.size(), kMaxCaptionBytes), values.handCaption);
    return values;
}

// Non-printing bytes as \xNN so that a failing comparison shows what differs.
inline std::string Escaped(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0xC3 would be negative and index outside kHex; as
        // unsigned it gives \xC3.
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, as \x5C, so that a caption holding the text \x41 cannot
        // pass for an escaped byte.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

// GoogleTest finds this by argument-dependent lookup. It prints the whole caption buffer, so bytes
// after the terminator show too.
inline void PrintTo(const SettingsValues& v, std::ostream* os) {
    *os << "{" << v.savedTop << ", " << v.savedLeft << ", " << v.stayOnTop << ", " << v.hourCount
        << ", " << v.dateOnHand << ", \""
        << Escaped(std::string_view(v.handCaption, sizeof v.handCaption)) << "\"}";
}
