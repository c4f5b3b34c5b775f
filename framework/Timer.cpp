// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/Timer.h"

#include "framework/Application.h"
#include "framework/Exception.h"

#include <QTimer>

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), timer_(std::make_unique<QTimer>()) {
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        // No tick once the application has been told to end.
        if (OnTimer && Application && !Application->Terminated())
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
    interval_ = value;
    timer_->stop();
    if (value != 0) {
        timer_->start(value);
        if (!timer_->isActive())
            throw Exception("Not enough timers available");
    }
}
