#include "framework/Timer.h"

#include "framework/Application.h"
#include "framework/Exception.h"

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
        // No tick once the application has been told to end.
        if (owner_.OnTimer && Application && !Application->Terminated())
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
    interval_ = value;
    clockwork_->Stop();
    if (value != 0) {
        clockwork_->Start(value);
        if (!clockwork_->Active())
            throw Exception("Not enough timers available");
    }
}
