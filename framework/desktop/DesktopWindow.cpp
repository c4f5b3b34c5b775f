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
TWindowSystem* current = nullptr;

// An ordinary Qt window, placed and minimised through Qt alone: on Qt's offscreen platform (and
// any other that is neither X11 nor Wayland), and on a Wayland desktop without layers, which
// neither tells nor takes a window's place.
class TPlainWindow final : public TDesktopWindow {
  public:
    TPlainWindow(QWidget& window, bool reportsPosition)
        : TDesktopWindow(window), reportsPosition_(reportsPosition) {}
    bool ReportsPosition() const override { return reportsPosition_; }

  private:
    bool reportsPosition_;
};

class TPlainSystem final : public TWindowSystem {
  public:
    explicit TPlainSystem(bool reportsPositions) : reportsPositions_(reportsPositions) {}
    std::unique_ptr<TDesktopWindow> MakeWindow(QWidget& window) override {
        return std::make_unique<TPlainWindow>(window, reportsPositions_);
    }

  private:
    bool reportsPositions_;
};
} // namespace

std::unique_ptr<TWindowSystem> TWindowSystem::Start() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return StartX11();
    if (!platform.startsWith(QLatin1String("wayland")))
        return std::make_unique<TPlainSystem>(true);
    if (auto layers = StartLayers())
        return layers;
    std::fputs("quorvel: no X display; under Wayland alone the clock cannot place its window or "
               "keep it on top\n",
               stderr);
    return std::make_unique<TPlainSystem>(false);
}

TWindowSystem::TWindowSystem() {
    current = this;
}

TWindowSystem::~TWindowSystem() {
    if (current == this)
        current = nullptr;
}

// A window made while no window system runs (a form without an application) is an ordinary one.
std::unique_ptr<TDesktopWindow> TDesktopWindow::For(QWidget& window) {
    if (current)
        return current->MakeWindow(window);
    return std::make_unique<TPlainWindow>(window, true);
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
    window_.setFixedSize(size);
}

bool TDesktopWindow::Minimized() const {
    return window_.isMinimized();
}

void TDesktopWindow::SetMinimized(bool minimized) {
    window_.setWindowState(window_.windowState().setFlag(Qt::WindowMinimized, minimized));
}

QPoint TDesktopWindow::ReleasedOnScreen(const QMouseEvent& event, QPoint) const {
    return event.globalPosition().toPoint();
}
