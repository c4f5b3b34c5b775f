// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The desktop's session bus, when there is one. Layer-internal.
#pragma once

// Without a session bus, the D-Bus library starts one of its own for the first connection
// (Qt's accessibility bridge makes one as soon as the window is up), and that daemon outlives
// the clock until the X server ends. Called before Qt starts: when the environment names no
// bus and the user has none in XDG_RUNTIME_DIR, the clock goes without one (an empty address names
// none). A bus that is there is used as before.
void UseOnlyAnExistingSessionBus();

// Screen readers find the clock on the accessibility bus. Qt joins that bus only if
// accessibility is switched on when it looks (at start, or when the bus appears) and is not
// told when it is switched on later, so a screen reader started after the clock would not
// hear it. Called before Qt starts: the clock joins an accessibility bus whenever one runs on
// the session bus, now or later; where none runs, nothing is started.
void JoinAnyRunningAccessibilityBus();
