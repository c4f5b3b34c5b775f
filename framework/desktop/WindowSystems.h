// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The window systems behind TWindowSystem::Start, one file each. Layer-internal.
#pragma once

#include "framework/desktop/DesktopWindow.h"

// Qt's X11 platform (X11Window.cpp).
std::unique_ptr<TWindowSystem> StartX11();
// The layers of a Wayland desktop, where the compositor offers them and the program was readied
// for them before Qt started (LayerWindow.cpp); null otherwise, and in a build without them.
std::unique_ptr<TWindowSystem> StartLayers();

// Before the Qt application exists: when the Wayland compositor Qt will use offers layer
// surfaces, asks Qt's Wayland plugin for roleless surfaces and returns true. Connects once to
// the compositor to ask. Always false in a build without layers.
bool PrepareLayerShell();
// Whether Qt's Wayland connection broke while Qt started: Qt then has no compositor to make a
// window with (Qt 6.4 crashes making one) and says nothing of it until its next read. Always
// false in a build without layers.
bool WaylandConnectionBroken();

// Changes a window's flags; a live window keeps its platform window, place and picture.
void SetLiveWindowFlags(QWidget& window, Qt::WindowFlags flags);
