// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// How a Wayland window's pictures reach the compositor. Layer-internal.
#pragma once

class QString;

// Before Qt starts on Wayland: every window paints in shared memory, so Qt's Wayland plugin is
// asked for no client buffer integration, and the EGL and Mesa drivers its default one maps
// (some 10 MiB of private memory) stay out. A buffer integration the user named stands.
void PaintInSharedMemory();
// Whether a message of Qt's only says that no buffer integration was loaded, as asked above.
bool IsSharedMemoryNote(const QString& category, const QString& message);
