// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A timer that cannot start a given number of times, as when the system has none to give.
#pragma once

#include "framework/components/Timer.h"

class ScarceTimer : public TTimer {
  public:
    using TTimer::TTimer;
    int failures = 0; // starts still to fail

  protected:
    bool Start(int milliseconds) override {
        if (failures > 0) {
            --failures;
            return false;
        }
        return TTimer::Start(milliseconds);
    }
};
