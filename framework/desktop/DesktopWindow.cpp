// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/desktop/DesktopWindow.h"

#include "framework/desktop/WindowSystems.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace {
// The window system that TDesktopWindow::For uses. It does not own it: the constructor of
// TWindowSystem sets it, so the one built last counts, and the destructor clears it.
TWindowSystem* current = nullptr;

// The flag is captured by value because the maker is stored and runs long after this call has
// returned.
std::unique_ptr<TWindowSystem> Plain(bool reportsPositions) {
    return std::make_unique<TWindowSystem>([reportsPositions](QWidget& window) {
        return std::make_unique<TDesktopWindow>(window, reportsPositions);
    });
}
} // namespace

std::unique_ptr<TWindowSystem> TWindowSystem::Start() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return StartX11();
    // A prefix test, so that a platform name such as "wayland-egl" counts as Wayland too.
    if (!platform.startsWith(QLatin1String("wayland")))
        return Plain(true);
    // A null result means no layers, and the plain window below takes over.
    if (auto layers = StartLayers())
        return layers;
    std::fputs("quorvel: no X display; under Wayland alone the clock cannot place its window or "
               "keep it on top\n",
               stderr);
    return Plain(false);
}

TWindowSystem::TWindowSystem(TMaker make) : make_(std::move(make)) {
    current = this;
}

TWindowSystem::~TWindowSystem() {
    // If another window system has become current since, it stays so.
    if (current == this)
        current = nullptr;
}

// A window made while no window system runs (a form without an application) is an ordinary one.
std::unique_ptr<TDesktopWindow> TDesktopWindow::For(QWidget& window) {
    if (current)
        return current->MakeWindow(window);
    return std::make_unique<TDesktopWindow>(window);
}

Qt::WindowFlags TDesktopWindow::StyleFlags(bool frameless, bool onTop) {
    Qt::WindowFlags flags = Qt::Window;
    if (frameless)
        flags |= Qt::FramelessWindowHint;
    if (onTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

void TDesktopWindow::SetStyle(bool frameless, bool onTop) {
    SetLiveWindowFlags(window_, StyleFlags(frameless, onTop));
}

void SetLiveWindowFlags(QWidget& widget, Qt::WindowFlags flags) {
    if (QWindow* window = widget.windowHandle()) {
        // Changing the flags of a live window through QWidget would hide and re-create it;
        // the window itself can change its stacking in place and keeps its place and picture.
        widget.overrideWindowFlags(flags);
        // overrideWindowFlags only records the flags in the widget; this call passes them to the
        // live window, so both are needed to keep the two in step.
        window->setFlags(flags);
    } else {
        widget.setWindowFlags(flags);
    }
}

void TDesktopWindow::MoveTo(QPoint place) {
    window_.move(place);
}

void TDesktopWindow::SetGeometry(QPoint place, QSize size) {
    window_.move(place);
    // Sets the minimum and maximum size alike, so the user cannot resize the window.
    window_.setFixedSize(size);
}

QPoint TDesktopWindow::Position() const {
    return window_.pos();
}

bool TDesktopWindow::Minimized() const {
    return window_.isMinimized();
}

void TDesktopWindow::SetMinimized(bool minimized) {
    // Changes the minimised bit alone, so a maximised window is still maximised when it is
    // restored.
    window_.setWindowState(window_.windowState().setFlag(Qt::WindowMinimized, minimized));
}

QPoint TDesktopWindow::ReleasedOnScreen(const QMouseEvent& event, QPoint) const {
    // Rounds to whole pixels, 10.6 to 11; the point passed in is not needed, as the event carries
    // its own screen position.
    return event.globalPosition().toPoint();
}

QPoint TDesktopWindow::OnScreen(QPoint at) const {
    return window_.mapToGlobal(at);
}
