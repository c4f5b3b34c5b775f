// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/FormWidget.h"

#include "framework/AccessibleTree.h"
#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/LayerSurface.h"
#include "framework/PopupMenu.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {
TMouseButton ToMouseButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return mbLeft;
    }
}
} // namespace

TFormWidget::TFormWidget(TForm& form) : form_(form), clock_(new TClockElement(this)) {
    InstallAccessibleTree();
    // The controls cover every pixel; never clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The keyboard reaches the window: it opens the popup menu.
    setFocusPolicy(Qt::StrongFocus);
    BecomeLayer();
}

TFormWidget::~TFormWidget() {
    // The menu's layer goes before the menu leaves this window and with it its surface.
    menuLayer_.reset();
    // A menu opened from this window belongs to its popup menu component, which may
    // outlive the window.
    for (QMenu* menu : findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        menu->setParent(nullptr, menu->windowFlags());
}

QMenu* TFormWidget::ShownMenu() const {
    if (!form_.PopupMenu)
        return nullptr;
    QMenu* menu = form_.PopupMenu->Menu();
    return menu->isVisible() && menu->parentWidget() == this ? menu : nullptr;
}

void TFormWidget::OpenMenu(QPoint global, bool firstItemCurrent) {
    QMenu* menu = form_.PopupMenu->Menu();
    if (menu->parentWidget() != this)
        menu->setParent(this, menu->windowFlags());
    SpreadMenuSheet(global);
    // Once the menu shows, a screen reader speaks what has the focus: the current item, or,
    // with none current, the menu itself; otherwise it would stay silent until the next key.
    QMetaObject::invokeMethod(
        menu,
        [menu, firstItemCurrent] {
            if (!menu->isVisible() || menu->activeAction() || menu->actions().isEmpty())
                return;
            if (firstItemCurrent)
                menu->setActiveAction(menu->actions().constFirst());
            else
                TellMenuFocused(menu);
        },
        Qt::QueuedConnection);
    form_.PopupMenu->Popup(global.x(), global.y());
    FoldMenuSheet();
}

bool TFormWidget::event(QEvent* event) {
    if (RestoreHiddenLayer(event))
        return true;
    FollowScreenRatio(event);
    return QWidget::event(event);
}

// The controls are drawn at the ratio of the window's screen before it first shows, and again
// whenever it moves to another screen; then all of the window is painted.
void TFormWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    connect(windowHandle(), &QWindow::screenChanged, this, &TFormWidget::ShowAtScreenRatio,
            Qt::UniqueConnection);
    ShowAtScreenRatio();
}

void TFormWidget::ShowAtScreenRatio() {
    const double ratio = devicePixelRatioF();
    if (ratio == shownRatio_)
        return;
    shownRatio_ = ratio;
    for (TControl* control : form_.Controls())
        control->ShowAtRatio(ratio);
    update();
}

// From Qt 6.6 on the window also hears when the ratio of the screen it is on changes.
void TFormWidget::FollowScreenRatio(const QEvent* event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (event->type() == QEvent::DevicePixelRatioChange)
        ShowAtScreenRatio();
#else
    Q_UNUSED(event);
#endif
}

void TFormWidget::paintEvent(QPaintEvent* event) {
    // One pass over the controls for the whole region: the painter is already clipped to
    // it, so painting its bounding rectangle sets no pixel outside it, and each control
    // draws once instead of once for each rectangle the region is made of.
    QPainter painter(this);
    const QRect dirty = event->rect();
    for (const TControl* control : form_.Controls()) {
        if (control->Visible)
            control->Paint(painter, dirty);
    }
}

// The pointer in the window's pixels. Qt scales an event's own position by the monitor the
// window is on, so that over a monitor of another scale a release would be that many times too
// far or too near: there it is measured between two global positions instead. Global positions
// stop at the ends of int, so elsewhere the event's own position serves, and a window far out
// still moves as far as the pointer went.
QPoint TFormWidget::PointerAt(const QMouseEvent* event) const {
    const QPointF global = event->globalPosition();
    const QScreen* under = QGuiApplication::screenAt(global.toPoint());
    if (!under || under->devicePixelRatio() == devicePixelRatioF())
        return event->position().toPoint();
    return (global - QPointF(mapToGlobal(QPoint(0, 0)))).toPoint();
}

void TFormWidget::Deliver(TControl* target, TMouseEvent TControl::*event, QMouseEvent* qtEvent,
                          QPoint at) {
    TControl* receiver = target ? target : &form_;
    const TMouseEvent& handler = receiver->*event;
    if (!handler || !Application)
        return;
    const int x = target ? at.x() - target->Left : at.x();
    const int y = target ? at.y() - target->Top : at.y();
    const TMouseButton button = ToMouseButton(qtEvent->button());
    Application->Dispatch([&] { handler(receiver, button, TShiftState{}, x, y); });
}

void TFormWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint at = PointerAt(event);
    TControl* target = form_.ControlAt(at.x(), at.y());
    if (event->button() == Qt::LeftButton) {
        capturing_ = true;
        captured_ = target;
    }
    NotePress(event);
    Deliver(target, &TControl::OnMouseDown, event, at);
}

void TFormWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (restoringClick_) {
        restoringClick_ = event->buttons() != Qt::NoButton;
        return;
    }
    const QPoint at = ReleasePoint(event);
    TControl* target = nullptr;
    bool reached = false;
    if (capturing_) {
        // While the left button is held, every release goes to the control that holds it.
        target = captured_;
        reached = true;
        if (event->button() == Qt::LeftButton) {
            capturing_ = false;
            captured_ = nullptr;
        }
    } else if (rect().contains(at)) {
        // Without capture a release only reaches what lies under the pointer.
        target = form_.ControlAt(at.x(), at.y());
        reached = true;
    }
    const QPoint pointer = ReleasePointOnScreen(event, at);
    EndPress(event);
    if (!reached)
        return;
    Deliver(target, &TControl::OnMouseUp, event, at);
    if (event->button() == Qt::RightButton && form_.PopupMenu)
        OpenMenu(pointer, false);
}

void TFormWidget::contextMenuEvent(QContextMenuEvent* event) {
    // The menu opens on the release of the right button, after the release is handled.
    event->accept();
}

void TFormWidget::keyPressEvent(QKeyEvent* event) {
    // The keyboard's way to the popup menu, as on every desktop: the Menu key or Shift+F10.
    // The menu opens at the window's centre, where there is no pointer to open it at.
    const bool menuKey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if ((!menuKey && !shiftF10) || !form_.PopupMenu) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    OpenMenu(mapToGlobal(rect().center()), true);
}

void TFormWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // After Qt has told screen readers that the window has the focus, which it does once this
    // handler returns: told first, a screen reader keeps the window as the focus and drops
    // the clock's event as older news.
    QMetaObject::invokeMethod(
        clock_,
        [this] {
            if (hasFocus() && !ShownMenu())
                clock_->TellFocused();
        },
        Qt::QueuedConnection);
}

void TFormWidget::closeEvent(QCloseEvent* event) {
    // The desktop asked to close the window: the same as the form's own close. The
    // window stays until the form is destroyed.
    event->ignore();
    form_.Close();
}

// Layers of a Wayland desktop.

void TFormWidget::BecomeLayer() {
    if (Application && Application->LayerShell())
        layer_ =
            std::make_unique<TLayerSurface>(*Application->LayerShell(), *this, TLayerKind::Clock);
}

Qt::WindowFlags TFormWidget::ApplyToLayer(Qt::WindowFlags flags) {
    if (!layer_)
        return flags;
    // The layer does the stacking; Qt must leave the surface without a role of its own.
    layer_->SetStaysOnTop(flags.testFlag(Qt::WindowStaysOnTopHint));
    return flags.setFlag(Qt::BypassWindowManagerHint, layer_->Active());
}

void TFormWidget::PlaceLayer(int left, int top) {
    if (layer_)
        layer_->PlaceAt(QPoint(left, top));
}

bool TFormWidget::LayerHidden() const {
    return layer_ && !layer_->Active();
}

// Layer shell has no minimizing: the clock leaves its layer and becomes an ordinary window,
// which the desktop minimizes into its taskbar or dock where it has one.
void TFormWidget::SetLayerHidden(bool hidden) {
    if (!layer_ || hidden == LayerHidden())
        return;
    const bool shown = isVisible();
    hide();
    layer_->SetActive(!hidden);
    standInWasInactive_ = false;
    if (!shown)
        return;
    if (hidden)
        showMinimized();
    else
        showNormal();
}

// The ordinary window of a hidden layer goes back to its layer when it is clicked, or when it
// becomes active again after the user left it (a desktop that minimizes nothing, as sway,
// makes it active as soon as it shows).
bool TFormWidget::RestoreHiddenLayer(QEvent* event) {
    if (!LayerHidden())
        return false;
    const bool clicked = event->type() == QEvent::MouseButtonPress;
    if (event->type() == QEvent::WindowDeactivate)
        standInWasInactive_ = true;
    if (clicked || (event->type() == QEvent::WindowActivate && standInWasInactive_)) {
        // Not inside the window's own event: the window is hidden and shown again.
        QTimer::singleShot(0, this, [this] { SetLayerHidden(false); });
        restoringClick_ = restoringClick_ || clicked;
        return clicked;
    }
    return false;
}

void TFormWidget::NotePress(QMouseEvent* event) {
    restoringClick_ = false;
    if (layer_ && event->buttons() == event->button())
        layer_->BeginTravel(event->position().toPoint(),
                            static_cast<std::uint32_t>(event->timestamp()));
}

// While a button is held, compositors disagree on where they measure the pointer from (sway
// from where the window was at the press, KWin from where it is now); the pointer's own
// travel since the press is the same everywhere.
QPoint TFormWidget::ReleasePoint(QMouseEvent* event) {
    const QPoint at = PointerAt(event);
    return layer_ ? layer_->TravelledTo(at, static_cast<std::uint32_t>(event->timestamp())) : at;
}

QPoint TFormWidget::ReleasePointOnScreen(QMouseEvent* event, QPoint at) {
    // Taken before the release's handler moves the window.
    return layer_ ? layer_->Place() + at : event->globalPosition().toPoint();
}

void TFormWidget::EndPress(QMouseEvent* event) {
    if (layer_ && event->buttons() == Qt::NoButton)
        layer_->EndTravel(static_cast<std::uint32_t>(event->timestamp()));
}

// A menu opened from a layer is a layer too (as a window of its own it would be tiled as
// any other). Under it lies a clear sheet over the whole screen: a click anywhere outside
// the menu lands on the sheet, one of the program's windows, and closes the menu as a click
// outside a menu does on X, without reaching what lies below.
void TFormWidget::SpreadMenuSheet(QPoint global) {
    if (!layer_)
        return;
    TLayerShell& shell = *Application->LayerShell();
    // The sheet's layer is made first, so that the menu's lies above it.
    if (!menuSheet_) {
        menuSheet_ = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        menuSheet_->setAttribute(Qt::WA_TranslucentBackground);
        menuSheetLayer_ = std::make_unique<TLayerSurface>(shell, *menuSheet_, TLayerKind::Sheet);
    }
    if (!menuLayer_)
        menuLayer_ =
            std::make_unique<TLayerSurface>(shell, *form_.PopupMenu->Menu(), TLayerKind::Menu);
    const QScreen* screen = QGuiApplication::screenAt(global);
    menuSheet_->setGeometry((screen ? screen : this->screen())->geometry());
    menuSheet_->show();
}

void TFormWidget::FoldMenuSheet() {
    if (menuSheet_)
        menuSheet_->hide();
}
