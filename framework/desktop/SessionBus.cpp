// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/desktop/SessionBus.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The user's own bus socket, which the D-Bus library looks for before it starts a bus: the
// same tests it makes, on the name itself (a link there is no bus to the library).
bool UserBusIsThere() {
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (!runtimeDir)
        return false;
    const std::string socket = std::string(runtimeDir) + "/bus";
    struct stat st {};
    return lstat(socket.c_str(), &st) == 0 && st.st_uid == getuid() && S_ISSOCK(st.st_mode);
}
} // namespace

void UseOnlyAnExistingSessionBus() {
    // The library takes an empty address for none, and would start a bus.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if ((address && *address) || UserBusIsThere())
        return;
    // An address of no transport: every connection fails at once, and nothing is launched.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

void JoinAnyRunningAccessibilityBus() {
    // Qt reads it when the bus's owner appears (or is there at start), and then asks that
    // owner for the address; it never asks for the bus to be started.
    setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 0);
}
