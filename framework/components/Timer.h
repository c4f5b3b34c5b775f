// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A timer whose Interval is the whole interface: a different value restarts it with that
// period, the same value changes nothing, and 0 stops it.
#pragma once

#include "framework/components/Component.h"
#include "framework/components/Property.h"

#include <memory>

class TTimer : public TComponent {
  private:
    int GetInterval() const { return interval_; }
    void SetInterval(int value);

  public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    Property<TTimer, int, &TTimer::GetInterval, &TTimer::SetInterval> Interval{this};
    TNotifyEvent OnTimer;
    bool Running() const;
    int RemainingTime() const; // milliseconds to the next event, -1 when stopped

  protected:
    // Starts the system timer; false when the system has none to give.
    virtual bool Start(int milliseconds);

  private:
    class Clockwork;
    int interval_ = 0;
    std::unique_ptr<Clockwork> clockwork_;
};
