// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Choosing the window system before Qt starts, and saying in one line why there is none.
// Layer-internal.
#pragma once

#include <string>

// Picks the Qt platform (X11 when there is a display, else Wayland) unless the user chose one,
// and checks that it can start: its plugin loads and, for X11, the display answers. Returns
// what is missing and what to do about it, or an empty text when the window system is there.
std::string PrepareWindowSystem();

// Whether the window system tells where a window is; Wayland does not.
bool WindowSystemReportsPositions();

// When the X server goes away under the running program, Xlib's last word is two lines and an
// exit. This makes it one line before the same exit(1), which still runs the exit handlers.
void EndInOneLineWhenTheDisplayGoes();
