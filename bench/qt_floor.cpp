// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The least a Qt 6 Widgets program can do with the clock's timing: a frameless 199 x 199
// window whose only work is one 70 x 16 label-sized box that moves once a second. The first
// tick comes after 100 ms; each tick stops the timer, re-arms it at 20 ms while the second is
// the same, and otherwise moves the box and re-arms it at 901 ms. It chooses the same
// environment as the clock, so side_by_side.sh can use it as the floor of its table.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <ctime>
#include <numbers>

namespace {
constexpr int kWindowSize = 199;
constexpr int kBoxWidth = 70;
constexpr int kBoxHeight = 16;
constexpr int kCentre = 100;
constexpr int kOrbit = 60; // the box's centre circles the window's centre
constexpr int kFirstTickMs = 100;
constexpr int kPollMs = 20;
constexpr int kAfterNewSecondMs = 901;
const QColor kFace(0x20, 0x40, 0x60);
const QColor kBox(0xf0, 0xf0, 0xd0);

// Same choices as the clock makes before Qt starts: X11 when there is a display, and repaints
// through the socket rather than shared memory.
void ChooseEnvironment() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

class FloorWindow : public QWidget {
  public:
    FloorWindow() {
        setWindowFlag(Qt::FramelessWindowHint);
        setWindowTitle(QStringLiteral("qt-floor"));
        setFixedSize(kWindowSize, kWindowSize);
        // Every paint covers its whole region itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, &FloorWindow::Tick);
        timer_.start(kFirstTickMs);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), kFace);
        if (!event->region().intersects(box_))
            return;
        painter.fillRect(box_, kBox);
        painter.drawText(box_, Qt::AlignCenter, text_);
    }

  private:
    void Tick() {
        timer_.stop();
        const std::time_t now = std::time(nullptr);
        if (now == second_) {
            timer_.start(kPollMs);
            return;
        }
        second_ = now;
        MoveBox(static_cast<int>(now % 60));
        timer_.start(kAfterNewSecondMs);
    }

    void MoveBox(int second) {
        const double angle = second * std::numbers::pi / 30;
        const QRect moved(
            kCentre + static_cast<int>(std::lround(kOrbit * std::sin(angle))) - kBoxWidth / 2,
            kCentre - static_cast<int>(std::lround(kOrbit * std::cos(angle))) - kBoxHeight / 2,
            kBoxWidth, kBoxHeight);
        update(box_);
        box_ = moved;
        text_ = QString::number(second);
        update(box_);
    }

    QTimer timer_;
    std::time_t second_ = -1;
    QRect box_;
    QString text_;
};
} // namespace

int main(int argc, char** argv) {
    ChooseEnvironment();
    QApplication app(argc, argv);
    FloorWindow window;
    window.show();
    return app.exec();
}
