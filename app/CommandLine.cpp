// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "app/CommandLine.h"

#include "framework/desktop/QtOptions.h"

#include <ostream>
#include <string_view>

namespace {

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

// The message goes to `err` alone, so `out` stays empty on a refused line. Status 2 differs from
// the 1 that RunApplication returns for an error while running.
int Refuse(std::ostream& err, std::string_view what, std::string_view arg) {
    err << "quorvel: " << what << " '" << arg << "'\n"
        << "Try 'quorvel --help' for more information.\n";
    return 2;
}

} // namespace

// Nothing is printed until the loop has passed every argument: `--version stray` gives only the
// error and 2, not the version first.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err) {
    // Anything neither the program nor Qt knows refuses the whole line, wherever it stands;
    // otherwise the first of the program's own options answers.
    std::optional<std::string_view> answer;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool ours = arg == "--help" || arg == "-h" || arg == "--version";
        if (ours && !answer)
            answer = arg;
        if (ours)
            continue;
        // The length test comes first because an empty argument has no arg[0] to read; it also
        // refuses a lone "-".
        if (arg.size() < 2 || arg[0] != '-')
            return Refuse(err, "unexpected argument", arg);
        const TQtOption qt = QtOptionOf(arg);
        if (qt == TQtOption::None)
            return Refuse(err, "unknown option", arg);
        // Skipping the value keeps it from being judged as an option or a stray argument. After a
        // last option i passes argc, which still ends the loop.
        if (qt == TQtOption::WithValue)
            ++i; // Qt reads the value; a missing one it ignores
    }
    // Empty differs from 0 here: main ends on any status, 0 included, and starts the clock only
    // without one.
    if (!answer)
        return std::nullopt;
    if (*answer == "--version")
        out << "quorvel " << QUORVEL_VERSION << "\n";
    else
        out << kUsage;
    return 0;
}
