// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Feeds arbitrary bytes to the settings reader. The caption must never outgrow its buffer, and
// whatever was read must come back unchanged after writing it and reading it again.
#include "settings/SettingsFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_settings: %s\n", what);
    std::abort();
}

// Earlier values that a partial read must leave in place, caption included.
SettingsValues Earlier() {
    SettingsValues values{11, -22, 33, 44, 55, {}};
    const std::string_view caption = "Earlier";
    caption.copy(values.handCaption, caption.size());
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view contents(reinterpret_cast<const char*>(data), size);
    for (const SettingsValues& before : {SettingsValues{}, Earlier()}) {
        const SettingsValues read = ParseSettings(contents, before);
        if (read.handCaption[kMaxCaptionBytes] != '\0') {
            Fail("caption longer than 15 bytes");
        }
        const std::string written = FormatSettings(read);
        if (ParseSettings(written, SettingsValues{}) != read) {
            Fail("values changed after writing and reading again");
        }
    }
    return 0;
}
