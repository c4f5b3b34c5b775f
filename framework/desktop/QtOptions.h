// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Qt's own command-line options, as Qt's application object and its X11 plugin read them: the
// one list the program's command line lets through and the window system reads its choices
// from. Plain C++, for the program's own code too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// What an argument is to Qt: none of its options, an option alone, or one that takes the next
// argument as its value. Qt takes its options with one dash or two.
enum class TQtOption { None, Alone, WithValue };
TQtOption QtOptionOf(std::string_view arg);

// The platform and the X display a command line names, the last of each as Qt takes it.
struct TQtChoices {
    std::optional<std::string> platform; // -platform, as given (it may carry options)
    std::optional<std::string> display;  // -display
};
TQtChoices QtChoicesOf(int argc, const char* const* argv);

// A platform's name without its options ("xcb:foo;wayland" is xcb), as Qt reads QT_QPA_PLATFORM
// and -platform.
std::string PlatformName(std::string_view platforms);
