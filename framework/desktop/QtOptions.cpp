// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/desktop/QtOptions.h"

#include <algorithm>
#include <array>

namespace {
// Options that Qt's application object and its X11 plugin take.
constexpr std::array<std::string_view, 16> kWithValue = {"platform",
                                                         "platformpluginpath",
                                                         "platformtheme",
                                                         "plugin",
                                                         "qwindowgeometry",
                                                         "geometry",
                                                         "qwindowtitle",
                                                         "title",
                                                         "qwindowicon",
                                                         "icon",
                                                         "session",
                                                         "display",
                                                         "name",
                                                         "visual",
                                                         "style",
                                                         "stylesheet"};
constexpr std::array<std::string_view, 6> kAlone = {"reverse", "testability", "nograb",
                                                    "dograb",  "sync",        "widgetcount"};
// These carry their value after the equals sign, so they are matched by prefix and take no further
// argument.
constexpr std::array<std::string_view, 3> kJoined = {"style=", "stylesheet=", "qmljsdebugger="};

bool Among(const auto& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The option's name without its one or two leading dashes; empty for no option.
std::string_view NameOf(std::string_view arg) {
    // A lone "-" is too short to be an option. A bare "--" passes this test but loses both dashes
    // below, so it too ends up empty, and an empty name matches no list.
    if (arg.size() < 2 || arg[0] != '-')
        return {};
    arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
    return arg;
}
} // namespace

// Names match whole and in exact case, apart from the joined ones: "--style" is WithValue, while
// "-style=fusion" matches only the prefix "style=" and is Alone, so the argument after it is not
// taken as its value.
TQtOption QtOptionOf(std::string_view arg) {
    const std::string_view name = NameOf(arg);
    if (Among(kWithValue, name))
        return TQtOption::WithValue;
    const bool joined =
        std::any_of(kJoined.begin(), kJoined.end(),
                    [name](std::string_view prefix) { return name.starts_with(prefix); });
    return Among(kAlone, name) || joined ? TQtOption::Alone : TQtOption::None;
}

TQtChoices QtChoicesOf(int argc, const char* const* argv) {
    TQtChoices choices;
    for (int i = 1; i < argc; ++i) {
        // An option that ends the command line has no value to read and changes nothing.
        if (QtOptionOf(argv[i]) != TQtOption::WithValue || i + 1 >= argc)
            continue;
        const std::string_view name = NameOf(argv[i]);
        // Stepping over the value keeps it from being read as an option: in "-title -platform
        // xcb", "-platform" is the title and no platform is chosen.
        const char* value = argv[++i];
        if (name == "platform")
            choices.platform = value;
        else if (name == "display")
            choices.display = value;
    }
    return choices;
}

// Cutting at the semicolon first matters: "wayland;xcb:foo" gives "wayland", where cutting at the
// colon alone would leave "wayland;xcb". With neither separator the whole text is the name.
std::string PlatformName(std::string_view platforms) {
    const std::string_view first = platforms.substr(0, platforms.find(';'));
    return std::string(first.substr(0, first.find(':')));
}
