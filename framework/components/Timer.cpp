// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/components/Timer.h"

#include "framework/components/Application.h"
#include "framework/components/Exception.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QTimerEvent>

// A precise Qt timer that keeps its timer id while it is stopped and started again, as the
// tick does several times a second: re-arming goes straight to the event loop's timer list,
// and an event reaches the handler without passing through a signal.
class TTimer::Clockwork : public QObject {
  public:
    explicit Clockwork(TTimer& owner) : owner_(owner) {}

    // The next event comes `interval` ms from now, then every `interval` ms.
    void Start(int interval) {
        if (id_ == 0) {
            id_ = startTimer(interval, Qt::PreciseTimer);
            active_ = id_ != 0;
            return;
        }
        QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(thread());
        if (active_)
            loop->unregisterTimer(id_);
        loop->registerTimer(id_, interval, Qt::PreciseTimer, this);
        active_ = true;
    }
    void Stop() {
        if (active_)
            QAbstractEventDispatcher::instance(thread())->unregisterTimer(id_);
        active_ = false;
    }
    bool Active() const { return active_; }
    int Remaining() const {
        return active_ ? QAbstractEventDispatcher::instance(thread())->remainingTime(id_) : -1;
    }

  protected:
    void timerEvent(QTimerEvent* event) override {
        if (event->timerId() != id_)
            return;
        // No tick once the application has been told to end, nor while a form is being
        // made: a message box during its creation runs the event loop, and the form is
        // only half there.
        if (owner_.OnTimer && Application && !Application->Terminated() &&
            !Application->CreatingForm())
            Application->Dispatch([this] { owner_.OnTimer(&owner_); });
    }

  private:
    TTimer& owner_;
    int id_ = 0; // released when the object goes
    bool active_ = false;
};

TTimer::TTimer(TComponent* AOwner)
    : TComponent(AOwner), clockwork_(std::make_unique<Clockwork>(*this)) {}

TTimer::~TTimer() = default;

bool TTimer::Running() const {
    return clockwork_->Active();
}

int TTimer::RemainingTime() const {
    return clockwork_->Remaining();
}

void TTimer::SetInterval(int value) {
    if (value == interval_)
        return;
    if (value < 0)
        throw Exception("Timer interval must not be negative");
    clockwork_->Stop();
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
    clockwork_->Start(milliseconds);
    return clockwork_->Active();
}
