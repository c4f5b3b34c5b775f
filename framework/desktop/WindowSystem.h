// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Choosing the window system before Qt starts, and saying in one line why there is none.
// Layer-internal.
#pragma once

#include <string>

// Before Qt starts: picks the Qt platform unless the user chose one, in QT_QPA_PLATFORM or with
// Qt's -platform or -display on the command line: Wayland where the compositor offers layers
// (then readied for them), else X11 when there is a display, else plain Wayland. Without any
// display the program ends here, with 1 and one line that says what is missing. What Qt says
// while it starts the platform is then held back: if the start fails, one line of ours replaces
// it all, saying what to install or set, and the program ends with 1 rather than with the abort
// (and core) of Qt's fatal error. Nothing is checked ahead of Qt, which would cost every start a
// second connection and plugin search.
void ChooseWindowSystem(int argc, const char* const* argv);

// Once the platform runs: what Qt said while it started is printed as it would have been. From
// then on, when the X server goes away under the program, Qt (or Xlib) says so in its own words
// and exits; that becomes one line of ours before the same exit(1), which still runs the exit
// handlers. Under Wayland the compositor's end, which Qt reports from any thread (even while the
// platform starts) before its own _exit, ends the program the same way (WaylandLoss.h). Every
// other message passes on.
void WindowSystemStarted();
