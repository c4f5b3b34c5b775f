// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A build without Qt's private headers or libwayland-client: no window becomes a layer, and
// Wayland desktops get the plain window of a Wayland session without layer-shell.
#include "framework/desktop/WindowSystems.h"

bool PrepareLayerShell() {
    return false;
}

bool WaylandConnectionBroken() {
    return false;
}

std::unique_ptr<TWindowSystem> StartLayers() {
    return nullptr;
}
