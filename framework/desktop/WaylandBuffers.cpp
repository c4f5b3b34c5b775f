// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/desktop/WaylandBuffers.h"

#include <QString>
#include <QtGlobal>

namespace {
constexpr char kVariable[] = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION";
// No plugin goes by this name; Qt then paints every window in shared memory.
constexpr char kNone[] = "none";
bool asked = false;
} // namespace

void PaintInSharedMemory() {
    if (qEnvironmentVariableIsSet(kVariable))
        return;
    qputenv(kVariable, kNone);
    asked = true;
}

// Qt's words for it (6.4 says it in two messages, later releases in one).
bool IsSharedMemoryNote(const QString& category, const QString& message) {
    if (!asked || category != QLatin1String("qt.qpa.wayland"))
        return false;
    return message.startsWith(
               QLatin1String("Failed to load client buffer integration: \"none\"")) ||
           message.startsWith(QLatin1String("Available client buffer integrations:"));
}
