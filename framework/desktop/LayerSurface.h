// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Windows as layers of a Wayland desktop (wlr-layer-shell), where the compositor offers it:
// the one way under Wayland to put a window at a place of the program's choosing and keep it
// above other windows. Qt gives such a window a bare surface (see PrepareLayerShell in
// WindowSystems.h); the program gives that surface its role. Layer-internal; the only code that
// sees Wayland and Qt's private API.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <memory>

class QWidget;
class QWindow;

struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct zwlr_layer_shell_v1;
struct zwp_relative_pointer_manager_v1;

// The program's own channel to the compositor beside Qt's: the layer shell and the relative
// pointer, on an event queue of its own over Qt's connection. Made once the Qt application
// runs on Wayland after PrepareLayerShell said yes; null otherwise.
class TLayerShell {
  public:
    static std::unique_ptr<TLayerShell> Connect();
    ~TLayerShell();
    // Everything the compositor says to the program's own objects waits on the private queue
    // until the program asks for it; Qt's own thread reads the connection.
    void Dispatch() const;
    void RoundTrip() const;
    // Once the compositor has answered everything asked of it so far, what it said to Qt's
    // windows meanwhile (a window's focus) has been delivered to them.
    void CatchUp() const;

    wl_display* display = nullptr; // Qt's
    wl_event_queue* queue = nullptr;
    wl_registry* registry = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    std::uint32_t layerShellVersion = 0;
    zwp_relative_pointer_manager_v1* relativePointers = nullptr;
    // KWin 5 keeps a layer where it first was; a layer that changes must be made anew there.
    bool keepsFirstLayer = false;
};

// What a layer surface is for: the clock itself, a popup menu, or the clear sheet that lies
// under an open menu and closes it when clicked, as a click outside closes a menu on X.
enum class TLayerKind { Clock, Menu, Sheet };

// Gives one top-level widget's surface its layer role each time Qt makes the surface (Qt makes
// a new one at every show), and places it. The widget must outlive it.
class TLayerSurface : public QObject {
    Q_OBJECT
  public:
    TLayerSurface(TLayerShell& shell, QWidget& widget, TLayerKind kind);
    ~TLayerSurface() override;

    // The clock's layer: above ordinary windows, or below them on the desktop.
    void SetStaysOnTop(bool onTop);
    // Whether the clock takes the keyboard when clicked, where the compositor offers that.
    void SetTakesKeyboard(bool takes);
    // Whether the clock keeps the keyboard it holds whatever other layers come.
    void SetHoldsKeyboard(bool holds);
    bool HoldsKeyboard() const { return holdsKeyboard_; }
    // Puts the window's top-left corner at a place in desktop coordinates.
    void PlaceAt(QPoint place);
    // Where the window is: Qt does not know where a layer is.
    QPoint Place() const { return place_; }
    // While false the widget is an ordinary window (the stand-in of a hidden clock).
    void SetActive(bool active);
    bool Active() const { return active_; }

    // The clock's pointer travel between a press and a release (their times, in the
    // milliseconds of the pointer's events), in logical pixels, as the pointer device reports
    // it: compositors disagree on where they measure pointer positions from while a button is
    // held, but not on the device's motion. The motion is heard all the time the pointer is over
    // the window, so none is lost while the press is on its way. TravelledTo gives where the
    // pointer pressed at `at` went, or `fallback` when the compositor does not report it.
    void BeginTravel(QPoint at, std::uint32_t pressed);
    QPoint TravelledTo(QPoint fallback, std::uint32_t released);
    void EndTravel(std::uint32_t released);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private slots:
    void SurfaceCreated();
    void SurfaceDestroyed();

  private:
    struct Role;
    bool Connect();
    void Assign();
    void Apply();
    void Settle();
    void TakeKeyboardWithPicture();
    void FollowPointer();
    void ForgetTravel(std::uint32_t until);

    TLayerShell& shell_;
    QWidget& widget_;
    TLayerKind kind_;
    bool onTop_ = true;
    bool takesKeyboard_ = true;
    bool holdsKeyboard_ = false;
    bool active_ = true;
    QPoint place_;
    std::unique_ptr<Role> role_;
    struct Travelling;
    std::unique_ptr<Travelling> travel_;
};
