// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Qt's X11 platform: the window is placed and stacked through Qt, but onto a monitor of another
// scale it first asks the X server for its place itself.

#include "framework/desktop/WindowSystems.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <xcb/xcb.h>

namespace {
// The monitor Qt gives a window moved to a place: its own while the window's centre is there,
// else the one under the centre, or where there is none, the last one the window overlaps.
const QScreen* MonitorOfPlace(const QScreen& from, const QRect& place) {
    if (from.geometry().contains(place.center()))
        return &from;
    if (const QScreen* under = QGuiApplication::screenAt(place.center()))
        return under;
    const QScreen* overlapped = &from;
    for (const QScreen* other : from.virtualSiblings())
        if (other->geometry().intersects(place))
            overlapped = other;
    return overlapped;
}

class TX11Window final : public TDesktopWindow {
  public:
    TX11Window(QWidget& window, xcb_connection_t* connection)
        : TDesktopWindow(window), connection_(connection) {}

    // Qt tells the window manager the fixed size a window has on the monitor it moves to before
    // it asks for the move, and a manager that applies a new fixed size at once (openbox does)
    // shows the window at its new size in the old place for a moment. So onto a monitor of
    // another scale the window first asks for its new place and size itself, in one request: a
    // manager that still holds it to its old size moves it at that size, and gives it the new
    // size only where it is.
    void MoveTo(QPoint place) override {
        AskForPlaceOnOtherScale(place);
        TDesktopWindow::MoveTo(place);
    }

  private:
    void AskForPlaceOnOtherScale(QPoint topLeft) const;

    xcb_connection_t* connection_;
};

void TX11Window::AskForPlaceOnOtherScale(QPoint topLeft) const {
    // A framed window's place is its frame's, which the manager works out; the clock has none.
    const QScreen* from = window_.screen();
    if (!connection_ || !from || !window_.windowFlags().testFlag(Qt::FramelessWindowHint) ||
        !window_.isVisible() || !window_.testAttribute(Qt::WA_WState_Created))
        return;
    const QRect place(topLeft, window_.size());
    const QScreen* to = MonitorOfPlace(*from, place);
    if (to->devicePixelRatio() == from->devicePixelRatio())
        return;
    // A monitor's corner has the same coordinates in Qt's pixels as on the screen; from there
    // on each of Qt's pixels is the monitor's ratio of screen pixels across. The X server's
    // coordinates are 16-bit, as Qt bounds its own.
    const qreal ratio = to->devicePixelRatio();
    const QPoint corner = to->geometry().topLeft();
    const QPoint at = corner + (place.topLeft() - corner) * ratio;
    const QSize size = place.size() * ratio;
    constexpr int kLargest = 32767;
    const std::int32_t values[] = {
        std::clamp(at.x(), -kLargest, kLargest), std::clamp(at.y(), -kLargest, kLargest),
        std::clamp(size.width(), 1, kLargest), std::clamp(size.height(), 1, kLargest)};
    xcb_configure_window(connection_, static_cast<xcb_window_t>(window_.winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
}

} // namespace

std::unique_ptr<TWindowSystem> StartX11() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    return std::make_unique<TWindowSystem>(
        [connection](QWidget& window) { return std::make_unique<TX11Window>(window, connection); });
}
