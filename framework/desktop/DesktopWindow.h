// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// How a form's Qt window lives on the desktop the program runs on. The form asks its desktop
// window, never the window system itself, to place, stack, minimise and restore the window, to
// ready the popup menu and to say where a release happened. One implementation per window
// system (X11, Wayland layers, a plain Wayland window, Qt's offscreen platform), chosen once
// when the program starts. Layer-internal.
#pragma once

#include <QPoint>
#include <QSize>
#include <functional>
#include <memory>
#include <qnamespace.h>

class QEvent;
class QMenu;
class QMouseEvent;
class QWidget;

// As it stands, an ordinary Qt window, placed and minimised through Qt alone: the window of Qt's
// offscreen platform (and any other that is neither X11 nor Wayland), and of a Wayland desktop
// without layers, which neither tells nor takes a window's place.
class TDesktopWindow {
  public:
    // The desktop window of the window system the program runs on. The widget must outlive it.
    static std::unique_ptr<TDesktopWindow> For(QWidget& window);
    explicit TDesktopWindow(QWidget& window, bool reportsPosition = true)
        : window_(window), reportsPosition_(reportsPosition) {}
    virtual ~TDesktopWindow() = default;

    // Frameless or framed, above other windows or among them.
    virtual void SetStyle(bool frameless, bool onTop);
    // Puts the window's top-left corner at a place in desktop coordinates, in one step.
    virtual void MoveTo(QPoint place);
    // Gives the window its place and fixed size at once, as a form's bounds are set.
    virtual void SetGeometry(QPoint place, QSize size);
    // Where the window's top-left corner is in desktop coordinates, as a form's place reads.
    virtual QPoint Position() const;
    // Whether the window system tells where the window is (Wayland does not).
    bool ReportsPosition() const { return reportsPosition_; }
    virtual bool Minimized() const;
    virtual void SetMinimized(bool minimized);

    // Monitors were added, removed, moved or resized; told before the form's own handler runs.
    virtual void MonitorsChanged() {}

    // Sees each of the window's events first; true when it was the window system's alone.
    virtual bool TakeEvent(QEvent*) { return false; }
    // A press, before it is delivered.
    virtual void Pressed(const QMouseEvent&) {}
    // A release the window system keeps for itself (the click that restores a hidden window).
    virtual bool KeepsRelease(const QMouseEvent&) { return false; }
    // Where a release happened in window coordinates, given where Qt says it did, and on the
    // screen; asked before the release is delivered (its handler may move the window).
    virtual QPoint ReleasedAt(const QMouseEvent&, QPoint at) { return at; }
    virtual QPoint ReleasedOnScreen(const QMouseEvent& event, QPoint at) const;
    // Where a point of the window is on the screen (the keyboard's menu opens at its centre).
    virtual QPoint OnScreen(QPoint at) const;
    // The release has been measured; the press it ends is over when no button is held.
    virtual void ReleaseMeasured(const QMouseEvent&) {}
    // The popup menu opens from this window at a screen position, and has closed again.
    virtual void MenuOpening(QMenu&, QPoint) {}
    virtual void MenuClosed() {}

  protected:
    // The window's flags for a style, before a window system adds its own.
    static Qt::WindowFlags StyleFlags(bool frameless, bool onTop);

    QWidget& window_;

  private:
    bool reportsPosition_;
};

// The window system the program runs on, chosen once when the Qt application has started: it
// makes each window's desktop window.
class TWindowSystem {
  public:
    using TMaker = std::function<std::unique_ptr<TDesktopWindow>(QWidget&)>;
    // Chooses by Qt's platform and makes the current one until it is destroyed; says in one
    // line what a Wayland session lacks without X or layers.
    static std::unique_ptr<TWindowSystem> Start();
    explicit TWindowSystem(TMaker make);
    ~TWindowSystem();
    std::unique_ptr<TDesktopWindow> MakeWindow(QWidget& window) const { return make_(window); }

  private:
    TMaker make_;
};
