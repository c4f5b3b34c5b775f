// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The desktop's session bus, when there is one. Layer-internal.
#pragma once

#include <string>

// Without a session bus, the D-Bus library starts one of its own for the first connection
// (Qt's accessibility bridge makes one as soon as the window is up), and that daemon outlives
// the clock until the X server ends. Called before Qt starts: when the environment names no
// bus and the user has none in XDG_RUNTIME_DIR, the clock goes without one (an empty address names
// none). A bus that is there is used as before.
void UseOnlyAnExistingSessionBus();

// Screen readers find the clock on the accessibility bus. Qt's bridge to it connects to
// whatever address the bus's owner names, and the clock's thread waits meanwhile (Qt 6.4 to
// 6.8), without end when that socket never answers. Called once Qt's application exists,
// before its first window: asks the session bus's org.a11y.Bus, if a process of the user
// holds that name now, for the bus's address, and makes the connection that Qt's bridge will
// use, to that address when a bus run by the user answers there within a second, otherwise
// to none. The bridge joins no other bus later: one that starts or restarts after the clock
// is not joined. Where none runs, nothing is started.
void JoinTheRunningAccessibilityBus();

// The first entry of a D-Bus address that names a local socket ("unix:path=..." or
// "unix:abstract=...", with its keys as given); empty when there is none.
std::string LocalSocketEntry(const std::string& address);

// Whether a bus listens at such an entry, is run by the user (when ownOnly) and lets the user
// in, all within the given time.
bool BusAnswers(const std::string& entry, bool ownOnly, int milliseconds);
