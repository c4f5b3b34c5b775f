// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A Wayland desktop that offers layers (wlr-layer-shell): the clock's window is a layer of the
// desktop, placed by the program and stacked above or below other windows. Its menu is a layer
// too, over a clear sheet; hidden, the clock waits as an ordinary window; and a release is
// measured by the pointer's own travel.

#include "framework/desktop/LayerSurface.h"
#include "framework/desktop/WindowSystems.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {
// Qt 6.8 closes every popup at the application's deactivation, which it announces as soon as no
// window of the program has the keyboard: sway 1.10 and labwc take it from the clock for a
// moment as the menu's layers come. Over its clear sheet, with all the keyboard once shown, the
// menu still closes by Escape, by a choice or by a click outside. Qt closes the popups before
// any event filter sees the event: it is stopped where Qt hands out every event.
class TMenuKeeper final {
  public:
    TMenuKeeper() { QInternal::registerCallback(QInternal::EventNotifyCallback, Stop); }
    ~TMenuKeeper() { QInternal::unregisterCallback(QInternal::EventNotifyCallback, Stop); }
    TMenuKeeper(const TMenuKeeper&) = delete;
    TMenuKeeper& operator=(const TMenuKeeper&) = delete;

  private:
    // The receiver, the event and the result the event's sender is to see.
    static bool Stop(void** sent) {
        if (sent[0] != QCoreApplication::instance() ||
            static_cast<QEvent*>(sent[1])->type() != QEvent::ApplicationDeactivate)
            return false;
        *static_cast<bool*>(sent[2]) = true;
        return true;
    }
};

class TLayerWindow final : public TDesktopWindow {
  public:
    TLayerWindow(QWidget& window, TLayerShell& shell)
        : TDesktopWindow(window, false), shell_(shell),
          layer_(std::make_unique<TLayerSurface>(shell, window, TLayerKind::Clock)) {}
    // The menu's layer goes before the menu leaves the window and with it its surface.
    ~TLayerWindow() override {
        menuKeeper_.reset();
        menuLayer_.reset();
    }

    // The layer does the stacking; Qt must leave the surface without a role of its own.
    void SetStyle(bool frameless, bool onTop) override {
        layer_->SetStaysOnTop(onTop);
        SetLiveWindowFlags(
            window_,
            StyleFlags(frameless, onTop).setFlag(Qt::BypassWindowManagerHint, layer_->Active()));
    }
    void MoveTo(QPoint place) override {
        TDesktopWindow::MoveTo(place);
        layer_->PlaceAt(place);
    }
    void SetGeometry(QPoint place, QSize size) override {
        TDesktopWindow::SetGeometry(place, size);
        layer_->PlaceAt(place);
    }
    bool Minimized() const override { return !layer_->Active(); }
    void SetMinimized(bool minimized) override;

    bool TakeEvent(QEvent* event) override;
    void Pressed(const QMouseEvent& event) override;
    bool KeepsRelease(const QMouseEvent& event) override;
    QPoint ReleasedAt(const QMouseEvent& event, QPoint at) override;
    QPoint ReleasedOnScreen(const QMouseEvent&, QPoint at) const override { return OnScreen(at); }
    // Qt does not know where a layer is.
    QPoint OnScreen(QPoint at) const override { return layer_->Place() + at; }
    void ReleaseMeasured(const QMouseEvent& event) override;
    void MenuOpening(QMenu& menu, QPoint global) override;
    void MenuClosed() override;

  private:
    TLayerShell& shell_;
    std::unique_ptr<TLayerSurface> layer_;
    std::unique_ptr<TLayerSurface> menuLayer_;
    std::unique_ptr<QWidget> menuSheet_;
    std::unique_ptr<TLayerSurface> menuSheetLayer_;
    std::unique_ptr<TMenuKeeper> menuKeeper_; // while the menu is open
    // The stand-in is still appearing: the focus a desktop gives a window as it appears (sway
    // and labwc minimize nothing) is not the user's.
    bool standInAppearing_ = false;
    bool standInShown_ = false;   // its first picture is on the way to the compositor
    bool restoringClick_ = false; // its release belongs to no drag
    // The keyboard the clock held for its menu is coming back to it, or going elsewhere.
    bool keyboardReturning_ = false;
};

// Layer shell has no minimizing: the clock leaves its layer and becomes an ordinary window,
// which the desktop minimizes into its taskbar or dock where it has one.
void TLayerWindow::SetMinimized(bool minimized) {
    if (minimized == Minimized())
        return;
    const bool shown = window_.isVisible();
    window_.hide();
    layer_->SetActive(!minimized);
    standInAppearing_ = minimized && shown;
    standInShown_ = false;
    if (!shown)
        return;
    if (minimized)
        window_.showMinimized();
    else
        window_.showNormal();
}

// The ordinary window of a hidden layer goes back to its layer when it is clicked, or when it
// is activated (from a taskbar or a window list), unless that is the focus a desktop that
// minimizes nothing (sway, labwc) gives the window as it appears: the compositor sends that
// as it maps the first picture, so it has come once the compositor has answered everything
// asked after that picture. A stand-in minimized as it appears is activated by the user.
bool TLayerWindow::TakeEvent(QEvent* event) {
    if (!Minimized()) {
        // Sway 1.7 gives the keyboard to a layer that may take it whenever it arranges its
        // layers, clicked or not; the clock then gives it back until it is clicked.
        if (event->type() == QEvent::WindowActivate && !window_.underMouse() && !keyboardReturning_)
            layer_->SetTakesKeyboard(false);
        return false;
    }
    if (event->type() == QEvent::Paint && standInAppearing_ && !standInShown_) {
        standInShown_ = true;
        // Once the picture painted now has been sent.
        QTimer::singleShot(0, &window_, [this] {
            shell_.CatchUp();
            standInAppearing_ = false;
        });
    }
    const bool clicked = event->type() == QEvent::MouseButtonPress;
    const bool activated = event->type() == QEvent::WindowActivate;
    if (activated && standInAppearing_) {
        standInAppearing_ = false;
    } else if (clicked || activated) {
        // Not inside the window's own event: the window is hidden and shown again.
        QTimer::singleShot(0, &window_, [this] { SetMinimized(false); });
        restoringClick_ = restoringClick_ || clicked;
        return clicked;
    }
    return false;
}

void TLayerWindow::Pressed(const QMouseEvent& event) {
    restoringClick_ = false;
    layer_->SetTakesKeyboard(true);
    if (event.buttons() == event.button())
        layer_->BeginTravel(event.position().toPoint(),
                            static_cast<std::uint32_t>(event.timestamp()));
}

bool TLayerWindow::KeepsRelease(const QMouseEvent& event) {
    if (!restoringClick_)
        return false;
    restoringClick_ = event.buttons() != Qt::NoButton;
    return true;
}

// While a button is held, compositors disagree on where they measure the pointer from (sway
// from where the window was at the press, KWin from where it is now); the pointer's own
// travel since the press is the same everywhere.
QPoint TLayerWindow::ReleasedAt(const QMouseEvent& event, QPoint at) {
    return layer_->TravelledTo(at, static_cast<std::uint32_t>(event.timestamp()));
}

void TLayerWindow::ReleaseMeasured(const QMouseEvent& event) {
    if (event.buttons() == Qt::NoButton)
        layer_->EndTravel(static_cast<std::uint32_t>(event.timestamp()));
}

// A menu opened from a layer is a layer too (as a window of its own it would be tiled as
// any other). Under it lies a clear sheet over the whole screen: a click anywhere outside
// the menu lands on the sheet, one of the program's windows, and closes the menu as a click
// outside a menu does on X, without reaching what lies below.
void TLayerWindow::MenuOpening(QMenu& menu, QPoint global) {
    // The clock holds the keyboard while the menu's layers come (from the first commit of each),
    // until the menu takes it as it shows: sway 1.10 and labwc take it from a layer that has it
    // on demand when another layer comes, and Qt 6.8 closes the menu of a program left without
    // the keyboard. Held whether or not Qt has told the clock yet of the keyboard a click gave it.
    layer_->SetHoldsKeyboard(true);
    menuKeeper_ = std::make_unique<TMenuKeeper>();
    // The sheet's layer is made first, so that the menu's lies above it.
    if (!menuSheet_) {
        menuSheet_ = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        menuSheet_->setAttribute(Qt::WA_TranslucentBackground);
        // A window of the accessibility tree too, while the menu is open: the clock's, by name.
        menuSheet_->setAccessibleName(window_.windowTitle());
        menuSheetLayer_ = std::make_unique<TLayerSurface>(shell_, *menuSheet_, TLayerKind::Sheet);
    }
    if (!menuLayer_)
        menuLayer_ = std::make_unique<TLayerSurface>(shell_, menu, TLayerKind::Menu);
    const QScreen* screen = QGuiApplication::screenAt(global);
    menuSheet_->setGeometry((screen ? screen : window_.screen())->geometry());
    menuSheet_->show();
}

void TLayerWindow::MenuClosed() {
    menuKeeper_.reset();
    if (menuSheet_)
        menuSheet_->hide();
    if (!layer_->HoldsKeyboard())
        return;
    // The compositor gives the keyboard back to the clock, or to the window that had it before;
    // the clock then still takes it when clicked.
    layer_->SetHoldsKeyboard(false);
    keyboardReturning_ = true;
    QTimer::singleShot(0, &window_, [this] {
        shell_.CatchUp();
        keyboardReturning_ = false;
    });
}

} // namespace

std::unique_ptr<TWindowSystem> StartLayers() {
    std::shared_ptr<TLayerShell> shell = TLayerShell::Connect();
    if (!shell)
        return nullptr;
    return std::make_unique<TWindowSystem>(
        [shell](QWidget& window) { return std::make_unique<TLayerWindow>(window, *shell); });
}
