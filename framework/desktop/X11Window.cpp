// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Qt's X11 platform: the window is placed and stacked through Qt, but onto a monitor of another
// scale it first asks the X server for its place itself.

#include "framework/components/QtConvert.h"
#include "framework/desktop/Monitors.h"
#include "framework/desktop/WindowSystems.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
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

// A monitor's rectangle in screen pixels: its corner is the same in Qt's pixels, and from there
// each of Qt's pixels is the monitor's ratio of screen pixels across.
QRect ScreenPixels(const QScreen& screen) {
    return {screen.geometry().topLeft(), screen.geometry().size() * screen.devicePixelRatio()};
}

// The monitor a window lies on, from its rectangle in screen pixels, as MonitorOfPlace picks it;
// null where it lies on none.
QScreen* MonitorUnder(QScreen* own, const QRect& shown) {
    if (own && ScreenPixels(*own).contains(shown.center()))
        return own;
    QScreen* overlapped = nullptr;
    for (QScreen* screen : QGuiApplication::screens()) {
        if (ScreenPixels(*screen).contains(shown.center()))
            return screen;
        if (ScreenPixels(*screen).intersects(shown))
            overlapped = screen;
    }
    return overlapped;
}

// The monitor nearest a window that lies on none, by the rule the form brings it within reach.
QScreen* NearestMonitor(const QRect& shown) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    std::vector<TRect> bounds;
    for (const QScreen* screen : screens)
        bounds.push_back(ToTRect(ScreenPixels(*screen)));
    const TRect* nearest =
        MonitorOf(TPoint{shown.x(), shown.y()}, shown.width(), shown.height(), bounds);
    return nearest ? screens[static_cast<int>(nearest - bounds.data())] : nullptr;
}

template <typename T> using TReply = std::unique_ptr<T, decltype(&std::free)>;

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
    //
    // A window that stands where it landed, off the place it asked for, moves from where it
    // is: a manager that put it off its place as it opened (i3) puts it where it asks from
    // then on, so it asks for the same offset. A drag then lands the grabbed point where it
    // was released, and the place read back is still the one given.
    void MoveTo(QPoint place) override {
        const QPoint at = place + LandingOffset();
        Asked(place, window_.size(), at);
        AskForPlaceOnOtherScale(at);
        TDesktopWindow::MoveTo(at);
    }
    void SetGeometry(QPoint place, QSize size) override {
        Asked(place, size, place);
        TDesktopWindow::SetGeometry(place, size);
    }

    // A manager that frames a window may put it a little off the place it asked for (i3 puts
    // it 2 px right and 18 px down, as if to make room for a title): while it stays where it
    // landed, its place is the one it asked for, so that a place read back and given to the
    // next start does not creep. Once the user or the manager moves it, it is where it is.
    QPoint Position() const override { return TDesktopWindow::Position() - LandingOffset(); }

    // Qt 6.4 gives a window the ratio of another monitor but never its size there, and does not
    // notice monitors rearranged under a window that stays where it is: so whenever monitors
    // change, and whenever the window has moved or changed size other than in a drag, it takes
    // the monitor it really lies on, that monitor's ratio and its size there.
    void MonitorsChanged() override {
        // Whatever is reported from now on comes from the change, not from a frame.
        landing_ = false;
        requested_.reset();
        FitToMonitor(true);
    }
    bool TakeEvent(QEvent* event) override {
        if (event->type() == QEvent::Move)
            Landed();
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && !pressed_)
            FitSoon();
        return false;
    }
    void Pressed(const QMouseEvent&) override {
        pressed_ = true;
        landing_ = false;
    }
    void ReleaseMeasured(const QMouseEvent& event) override {
        if (event.buttons() != Qt::NoButton)
            return;
        pressed_ = false;
        FitSoon();
    }

  private:
    // How far off the place it asked for the window stands, while it stays where it landed.
    QPoint LandingOffset() const {
        return landed_ && TDesktopWindow::Position() == *landed_ ? *landed_ - asked_ : QPoint();
    }
    void AskForPlaceOnOtherScale(QPoint topLeft) const;
    void Configure(QPoint at, QSize size) const;
    bool Live() const;
    std::optional<QRect> ShownAt() const;
    // Gives the window the size it has on the monitor it lies on; `takeMonitor` when monitors
    // have changed, so that Qt may not have noticed which one that is.
    void FitToMonitor(bool takeMonitor);
    void Resize(QSize size) const;
    void FitSoon();

    // `place` is what the form gave, `requested` the place asked of the window system for it.
    void Asked(QPoint place, QSize size, QPoint requested) {
        asked_ = place;
        requested_ = requested;
        const QScreen* from = window_.screen();
        askedOn_ = from ? MonitorOfPlace(*from, QRect(place, size)) : nullptr;
        landed_.reset();
        landing_ = true;
    }
    // The first place the window system reports after a place was asked for is where the
    // window landed, when it is near and on the monitor asked for: a frame's offset, not a move
    // of its own. Qt reports a place of its own before the window shows, and Qt 6.8 a place in
    // a new arrangement of monitors before the clock hears of it. Reported at the very place
    // requested, the window has landed whatever came before: Qt 6.8 first reports a place of
    // its own on the way onto a monitor of another scale.
    void Landed() {
        constexpr int kFrameOffset = 64;
        if (!window_.isVisible())
            return;
        const QPoint at = TDesktopWindow::Position();
        if (requested_ && at == *requested_)
            landed_ = at;
        else if (landing_ && askedOn_ && window_.screen() == askedOn_ &&
                 std::abs(at.x() - asked_.x()) <= kFrameOffset &&
                 std::abs(at.y() - asked_.y()) <= kFrameOffset)
            landed_ = at;
        landing_ = false;
    }

    xcb_connection_t* connection_;
    QPoint asked_;
    std::optional<QPoint> requested_; // none once monitors have changed
    QPointer<const QScreen> askedOn_; // null once that monitor is gone
    std::optional<QPoint> landed_;
    bool landing_ = false;
    bool pressed_ = false;
    bool fitQueued_ = false;
};

// A framed window's place is its frame's, which the manager works out; the clock has none.
bool TX11Window::Live() const {
    return connection_ && window_.windowFlags().testFlag(Qt::FramelessWindowHint) &&
           window_.isVisible() && window_.testAttribute(Qt::WA_WState_Created) &&
           window_.windowHandle();
}

void TX11Window::AskForPlaceOnOtherScale(QPoint topLeft) const {
    const QScreen* from = window_.screen();
    if (!from || !Live())
        return;
    const QRect place(topLeft, window_.size());
    const QScreen* to = MonitorOfPlace(*from, place);
    if (to->devicePixelRatio() == from->devicePixelRatio())
        return;
    // A monitor's corner has the same coordinates in Qt's pixels as on the screen; from there
    // on each of Qt's pixels is the monitor's ratio of screen pixels across.
    const qreal ratio = to->devicePixelRatio();
    const QPoint corner = to->geometry().topLeft();
    Configure(corner + (place.topLeft() - corner) * ratio, place.size() * ratio);
}

// Asks the X server for a place and size in screen pixels, in one request. Its coordinates are
// 16-bit, as Qt bounds its own.
void TX11Window::Configure(QPoint at, QSize size) const {
    constexpr int kLargest = 32767;
    const std::int32_t values[] = {
        std::clamp(at.x(), -kLargest, kLargest), std::clamp(at.y(), -kLargest, kLargest),
        std::clamp(size.width(), 1, kLargest), std::clamp(size.height(), 1, kLargest)};
    xcb_configure_window(connection_, static_cast<xcb_window_t>(window_.winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(connection_);
}

void TX11Window::Resize(QSize size) const {
    constexpr int kLargest = 32767;
    const std::uint32_t values[] = {
        static_cast<std::uint32_t>(std::clamp(size.width(), 1, kLargest)),
        static_cast<std::uint32_t>(std::clamp(size.height(), 1, kLargest))};
    xcb_configure_window(connection_, static_cast<xcb_window_t>(window_.winId()),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(connection_);
}

// Where the window is on the screen and how big, as the X server has it now.
std::optional<QRect> TX11Window::ShownAt() const {
    const auto id = static_cast<xcb_window_t>(window_.winId());
    const TReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, id), nullptr),
        &std::free);
    if (!geometry)
        return std::nullopt;
    const TReply<xcb_translate_coordinates_reply_t> corner(
        xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, id, geometry->root, 0, 0), nullptr),
        &std::free);
    if (!corner)
        return std::nullopt;
    return QRect(corner->dst_x, corner->dst_y, geometry->width, geometry->height);
}

void TX11Window::FitToMonitor(bool takeMonitor) {
    if (!Live())
        return;
    const std::optional<QRect> shown = ShownAt();
    if (!shown)
        return;
    QScreen* monitor = MonitorUnder(window_.screen(), *shown);
    // Off every monitor, after monitors changed, the window's place in Qt's pixels is still
    // made true, by the nearest monitor, for the form to bring it within reach from there.
    if (!monitor && takeMonitor)
        monitor = NearestMonitor(*shown);
    if (!monitor)
        return; // the form moves it within reach, and then it fits
    QWindow& handle = *window_.windowHandle();
    if (handle.screen() != monitor) {
        // Only when monitors have changed: after a move Qt's idea of the monitor can be newer
        // than what the X server shows, while the window manager has yet to move it.
        if (!takeMonitor)
            return;
        // The window stays where it is on the screen; Qt's idea of its monitor, of its ratio
        // and of its place in Qt's pixels follows.
        handle.setScreen(monitor);
        landed_.reset(); // the place asked for was in the monitors' old arrangement
        const qreal ratio = monitor->devicePixelRatio();
        const QPoint corner = monitor->geometry().topLeft();
        window_.move(corner + (QPointF(shown->topLeft() - corner) / ratio).toPoint());
    }
    // Its size alone, so as not to undo a move on its way through the window manager.
    const QSize size = window_.minimumSize() * monitor->devicePixelRatio();
    if (shown->size() != size)
        Resize(size);
}

void TX11Window::FitSoon() {
    if (fitQueued_)
        return;
    fitQueued_ = true;
    QMetaObject::invokeMethod(
        &window_,
        [this] {
            fitQueued_ = false;
            FitToMonitor(false);
        },
        Qt::QueuedConnection);
}

} // namespace

std::unique_ptr<TWindowSystem> StartX11() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    return std::make_unique<TWindowSystem>(
        [connection](QWidget& window) { return std::make_unique<TX11Window>(window, connection); });
}
