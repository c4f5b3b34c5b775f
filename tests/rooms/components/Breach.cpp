// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A component that reaches the X server itself, which the room rules refuse.
#include <xcb/xcb.h>
