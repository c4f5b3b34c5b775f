// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string_view>

namespace {

// The whole answer to --help, written out as it stands. Nothing ties its sizes, option names and
// paths to the code, so a change to any of those has to be repeated here by hand.
constexpr std::string_view kUsage =
    "Usage: quorvel [--help | --version] [Qt option...]\n"
    "\n"
    "A small analog clock: one frameless 199 x 199 window that stays on top of other\n"
    "windows. Right-click it for its menu; to move it, press a mouse button on it and\n"
    "release the button where it should go.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the name and version and exit\n"
    "Qt's own options, such as -platform NAME or -display DISPLAY, are passed to Qt.\n"
    "\n"
    "The settings file td.ini is kept in the directory the clock is started from; started\n"
    "from the desktop's menu, in ${XDG_CONFIG_HOME:-~/.config}/quorvel/.\n"
    "\n"
    "More in the manual: man quorvel\n";

// Options that Qt's application object and its X11 plugin take, each also with two dashes.
constexpr std::array<std::string_view, 16> kQtOptionsWithValue = {"platform",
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
// These take no value, so the argument after one is judged on its own: "-sync clock" is refused
// because of "clock".
constexpr std::array<std::string_view, 6> kQtFlags = {"reverse", "testability", "nograb",
                                                      "dograb",  "sync",        "widgetcount"};
// Matched as prefixes, with the value in the same argument: "-style=fusion" matches here, while
// "-style fusion" is found in the list with values.
constexpr std::array<std::string_view, 3> kQtOptionsJoined = {
    "style=", "stylesheet=", "qmljsdebugger="};

bool Among(const auto& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The option's name without its one or two leading dashes.
std::string_view QtName(std::string_view arg) {
    // Needs an argument that starts with a dash. "-style" and "--style" both give "style"; a bare
    // "--" gives an empty name, which no list matches, so it is refused as unknown.
    arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
    return arg;
}

bool IsJoinedQtOption(std::string_view name) {
    return std::any_of(kQtOptionsJoined.begin(), kQtOptionsJoined.end(),
                       [name](std::string_view prefix) { return name.starts_with(prefix); });
}

int Refuse(std::ostream& err, std::string_view what, std::string_view arg) {
    err << "quorvel: " << what << " '" << arg << "'\n"
        << "Try 'quorvel --help' for more information.\n";
    // Differs from the 1 that RunApplication returns for an error, so a caller can tell a bad
    // command line from a failed run.
    return 2;
}

} // namespace

// Arguments are judged from left to right and the first that settles the matter wins: "--version
// --help" prints only the version. argv is left as it was, so main can hand the same arguments to
// TApplication.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return 0;
        }
        if (arg == "--version") {
            out << "quorvel " << QUORVEL_VERSION << "\n";
            return 0;
        }
        // The length is tested first because an empty argument has no first character to look at.
        // A lone "-" is refused here too.
        if (arg.size() < 2 || arg[0] != '-')
            return Refuse(err, "unexpected argument", arg);
        const std::string_view name = QtName(arg);
        // The value is skipped unseen, so in "-title --help" the second word is a title and no
        // help is printed. When the option comes last, the index passes argc and the loop ends.
        if (Among(kQtOptionsWithValue, name))
            ++i; // Qt reads the value; a missing one it ignores
        else if (!Among(kQtFlags, name) && !IsJoinedQtOption(name))
            return Refuse(err, "unknown option", arg);
    }
    // Not the same as 0: main tests whether a status is present, so the 0 from --help still ends
    // the program.
    return std::nullopt;
}
