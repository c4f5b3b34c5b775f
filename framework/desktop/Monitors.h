// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The monitors of the desktop, as the window system reports them: on X11 every RandR monitor,
// an output's own as well as one made with `xrandr --setmonitor`.
#pragma once

#include "framework/components/Types.h"

#include <functional>
#include <vector>

class QObject;

// Each monitor's rectangle in screen pixels, panels included.
std::vector<TRect> MonitorBounds();

// Layer-internal: calls `changed` once the event loop is free after monitors were added,
// removed, moved or resized, once for all the changes that came together. Stops when `owner`
// goes.
void WatchMonitors(QObject* owner, std::function<void()> changed);
