// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/Timer.h"

#include "framework/Application.h"
#include "framework/Exception.h"

#include <QTimer>

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), timer_(std::make_unique<QTimer>()) {
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        // No tick once the application has been told to end, nor while a form is being
        // made: a message box during its creation runs the event loop, and the form is
        // only half there.
        if (OnTimer && Application && !Application->Terminated() && !Application->CreatingForm())
            Application->Dispatch([this] { OnTimer(this); });
    });
}

TTimer::~TTimer() = default;

bool TTimer::Running() const {
    return timer_->isActive();
}

int TTimer::RemainingTime() const {
    return timer_->remainingTime();
}

void TTimer::SetInterval(int value) {
    if (value == interval_)
        return;
    if (value < 0)
        throw Exception("Timer interval must not be negative");
    timer_->stop();
    // A timer that could not start is stopped, and says so: the next assignment of the
    // same value must start it rather than count as no change.
    interval_ = 0;
    if (value != 0) {
        if (!Start(value))
            throw Exception("Not enough timers available");
        interval_ = value;
    }
}

bool TTimer::Start(int milliseconds) {
    timer_->start(milliseconds);
    return timer_->isActive();
}
