// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The Wayland compositor's end under the program. Layer-internal.
#pragma once

class QString;

// Whether a message of Qt's says that the connection to the Wayland compositor is lost; Qt's
// Wayland plugin ends the process with _exit right after it, so that no exit handler runs.
bool SaysWaylandConnectionLost(const QString& message);

// Ends the program as the X display's loss does: one line (once, whichever threads come here),
// the exit handlers (which save the settings) and status 1. The line is ours for a connection
// that broke, and Qt's own (a protocol error, say) for any other loss. Callable from any thread:
// from another than the GUI thread, which alone may read the window's state, the end is handed to
// the GUI thread, and if that thread does not take it within a few seconds the program ends without
// saving.
[[noreturn]] void EndAtWaylandConnectionLoss(const QString& qtMessage);
