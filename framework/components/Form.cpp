// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/components/Form.h"

#include "framework/components/Application.h"
#include "framework/components/FormWidget.h"
#include "framework/components/QtConvert.h"
#include "framework/desktop/AccessibleTree.h"
#include "framework/desktop/Monitors.h"
#include "framework/desktop/WindowSystem.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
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
} // namespace

TForm::TForm(TComponent* AOwner) : TControl(AOwner), widget_(std::make_unique<TFormWidget>(*this)) {
    visible_ = false;
    ApplyWindowFlags();
    WatchMonitors(widget_.get(), [this] { MonitorsChanged(); });
}

TForm::~TForm() {
    // The controls leave this form while it still exists.
    DestroyComponents();
    if (flushListed_ && Application)
        Application->ForgetFlush(this);
}

QWidget* TForm::Widget() const {
    return widget_.get();
}

void TForm::FinishCreation() {
    // An error here is the caller's: the form is not made, and nothing of it may run.
    if (OnCreate)
        OnCreate(this);
    created_ = true;
    if (visible_)
        widget_->show();
}

void TForm::BeforeDestruction() {
    Hide();
    // A form whose creation failed never came to life; it has nothing to wind up.
    if (OnDestroy && created_) {
        destroyHandled_ = true;
        Application->Dispatch([this] { OnDestroy(this); });
    }
}

void TForm::WindUp() {
    // Once the destruction has run OnDestroy, or is running it, there is nothing to add.
    if (!OnDestroy || !created_ || destroyHandled_)
        return;
    try {
        OnDestroy(this);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quorvel: %s\n", error.what());
    }
}

void TForm::Hide() {
    SetVisible(false);
}

void TForm::Close() {
    if (Application && Application->MainForm == this)
        Application->Terminate();
    else
        Hide();
}

bool TForm::GetVisible() const {
    return visible_;
}

void TForm::SetVisible(bool value) {
    visible_ = value;
    // A form marked visible while it is being created shows once OnCreate has run.
    if (created_ || !value)
        widget_->setVisible(value);
}

// Where the window system cannot tell where a window is (Wayland), the place the window was
// last given is the answer: it holds the position the settings brought, never a made-up 0, 0.
// So is a place given in a handler that has not ended yet.
int TForm::GetLeft() const {
    return WindowSystemReportsPositions() && !placePending_ ? widget_->x() : placedLeft_;
}
void TForm::SetLeft(int value) {
    Place(value, GetTop());
}
int TForm::GetTop() const {
    return WindowSystemReportsPositions() && !placePending_ ? widget_->y() : placedTop_;
}
void TForm::SetTop(int value) {
    Place(GetLeft(), value);
}

// Inside a handler the window moves once, at the handler's end, to where Left and Top were
// last set: a window that reaches a monitor of another scale takes its new size there, never
// for a moment in the place between.
void TForm::Place(int left, int top) {
    placedLeft_ = left;
    placedTop_ = top;
    if (Application && Application->Dispatching()) {
        placePending_ = true;
        FlushAfterHandler();
        return;
    }
    MoveWindow(left, top);
}

void TForm::SetBounds(int left, int top, int width, int height) {
    width_ = width;
    height_ = height;
    placedLeft_ = left;
    placedTop_ = top;
    placePending_ = false;
    widget_->move(left, top);
    widget_->setFixedSize(width, height);
    widget_->PlaceLayer(left, top);
}

// Qt tells the window manager the fixed size a window has on the monitor it moves to before it
// asks for the move, and a manager that applies a new fixed size at once (openbox does) shows
// the window at its new size in the old place for a moment. So onto a monitor of another scale
// the window first asks for its new place and size itself, in one request: a manager that still
// holds it to its old size moves it at that size, and gives it the new size only where it is.
void TForm::MoveWindow(int left, int top) {
    AskForPlaceOnOtherScale(left, top);
    widget_->move(left, top);
    widget_->PlaceLayer(left, top);
}

void TForm::AskForPlaceOnOtherScale(int left, int top) {
    // A framed window's place is its frame's, which the manager works out; the clock has none.
    // Only Qt's X11 platform has X windows (the offscreen one may hold an X connection too).
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const QScreen* from = widget_->screen();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !from ||
        borderStyle_ != bsNone || !widget_->isVisible() ||
        !widget_->testAttribute(Qt::WA_WState_Created))
        return;
    const QRect place(QPoint(left, top), widget_->size());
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
    xcb_configure_window(x11->connection(), static_cast<xcb_window_t>(widget_->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
}

void TForm::MonitorsChanged() {
    // Until OnCreate has run the form has no place of its own to look after.
    if (OnMonitorsChange && created_ && Application)
        Application->Dispatch([this] { OnMonitorsChange(this); });
}

void TForm::SetCaption(std::string value) {
    caption_ = std::move(value);
    widget_->setWindowTitle(ToQString(caption_));
}

void TForm::SetBorderStyle(TBorderStyle value) {
    borderStyle_ = value;
    ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle value) {
    if (value == formStyle_)
        return;
    formStyle_ = value;
    ApplyWindowFlags();
}

void TForm::ApplyWindowFlags() {
    Qt::WindowFlags flags = Qt::Window;
    if (borderStyle_ == bsNone)
        flags |= Qt::FramelessWindowHint;
    if (formStyle_ == fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    flags = widget_->ApplyToLayer(flags);
    if (QWindow* window = widget_->windowHandle()) {
        // Changing the flags of a live window through QWidget would hide and re-create it;
        // the window itself can change its stacking in place and keeps its place and picture.
        widget_->overrideWindowFlags(flags);
        window->setFlags(flags);
    } else {
        widget_->setWindowFlags(flags);
    }
}

TWindowState TForm::GetWindowState() const {
    if (widget_->IsLayer())
        return widget_->LayerHidden() ? wsMinimized : wsNormal;
    return widget_->isMinimized() ? wsMinimized : wsNormal;
}

void TForm::SetWindowState(TWindowState value) {
    if (widget_->IsLayer()) {
        widget_->SetLayerHidden(value == wsMinimized);
        return;
    }
    if (value == wsMinimized)
        widget_->setWindowState(widget_->windowState() | Qt::WindowMinimized);
    else
        widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
}

void TForm::InsertControl(TControl* control) {
    controls_.push_back(control);
}

void TForm::RemoveControl(TControl* control) {
    for (auto it = pendingMoves_.begin(); it != pendingMoves_.end(); ++it) {
        if (it->control == control) {
            InvalidateArea(it->shownBox);
            pendingMoves_.erase(it);
            break;
        }
    }
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
}

void TForm::SetAccessibleText(const std::string& name, const std::string& description) {
    widget_->Clock()->SetText(ToQString(name), ToQString(description));
}

void TForm::ControlMoved(TControl* control, const TRect& before) {
    if (!widget_->isVisible())
        return; // nothing to repaint: a window that shows is painted whole
    if (!Application || !Application->Dispatching()) {
        InvalidateArea(before);
        InvalidateArea(control->BoundsRect());
        return;
    }
    for (const PendingMove& move : pendingMoves_)
        if (move.control == control)
            return; // the box it is shown in is already kept
    pendingMoves_.push_back({control, before});
    FlushAfterHandler();
}

void TForm::FlushAfterHandler() {
    if (!flushListed_)
        Application->FlushAfterHandler(this);
    flushListed_ = true;
}

void TForm::FlushMoves() {
    flushListed_ = false;
    if (placePending_) {
        placePending_ = false;
        MoveWindow(placedLeft_, placedTop_);
    }
    if (pendingMoves_.empty())
        return;
    QRegion boxes;
    for (const PendingMove& move : pendingMoves_) {
        boxes += ToQRect(move.shownBox);
        if (move.control->Visible)
            boxes += ToQRect(move.control->BoundsRect());
    }
    pendingMoves_.clear();
    // The handler has ended: paint now, with whatever else waits to be painted, rather than
    // take one more trip through the event loop for it.
    widget_->repaint(boxes);
}

void TForm::InvalidateArea(const TRect& rect) {
    widget_->update(ToQRect(rect));
}

TControl* TForm::ControlAt(int x, int y) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        const TControl* control = *it;
        const TRect box = control->BoundsRect();
        if (control->Visible && x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom)
            return *it;
    }
    return nullptr;
}
