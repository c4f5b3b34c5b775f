// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The command line, read before anything of the window system starts: the program's own
// options answer at once and end it; Qt's options are left for Qt.
#pragma once

#include <iosfwd>
#include <optional>

// Answers --help, -h, --version and any option or argument that neither the program nor Qt
// knows, on `out` or `err`, and returns the exit status; returns nothing when the clock
// should run.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err);
