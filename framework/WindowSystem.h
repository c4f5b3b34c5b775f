// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Choosing the window system before Qt starts, and saying in one line why there is none.
// Layer-internal.
#pragma once

#include <string>

// Picks the Qt platform unless the user chose one, in QT_QPA_PLATFORM or with Qt's -platform
// or -display on the command line: Wayland where the compositor offers layers (then readied
// for them), else X11 when there is a display, else plain Wayland. Returns what is missing
// when there is no display at all, else an empty text.
std::string ChooseWindowSystem(int argc, const char* const* argv);

// Why the chosen platform could not start, in words that say what to install or set, from
// the messages Qt gave while it tried.
std::string WhyNoWindowSystem(const std::string& qtMessages);

// Once the platform runs: says in one line what a Wayland session lacks without X or layers.
void NoteWhatTheWindowSystemLacks(bool layered);

// Whether the window system tells where a window is; Wayland does not.
bool WindowSystemReportsPositions();

// When the X server goes away under the running program, Qt (or Xlib) says so in its own words
// and exits. This makes it one line of ours before the same exit(1), which still runs the exit
// handlers. Installs a message handler that passes every other message on.
void EndInOneLineWhenTheDisplayGoes();
