// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/components/FormWidget.h"

#include "framework/components/Application.h"
#include "framework/components/Form.h"
#include "framework/components/PopupMenu.h"
#include "framework/desktop/AccessibleTree.h"
#include "framework/desktop/DesktopWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace {
TMouseButton ToMouseButton(Qt::MouseButton button) {
    return button == Qt::RightButton ? mbRight : button == Qt::MiddleButton ? mbMiddle : mbLeft;
}
} // namespace

TFormWidget::TFormWidget(TForm& form) : form_(form), clock_(new TClockElement(this)) {
    InstallAccessibleTree();
    // The controls cover every pixel; never clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The keyboard reaches the window: it opens the popup menu.
    setFocusPolicy(Qt::StrongFocus);
    desktop_ = TDesktopWindow::For(*this);
}

TFormWidget::~TFormWidget() {
    // What the desktop keeps for this window (a menu's layer) goes before the menu leaves it.
    desktop_.reset();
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
    desktop_->MenuOpening(*menu, global);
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
    desktop_->MenuClosed();
}

bool TFormWidget::event(QEvent* event) {
    if (desktop_ && desktop_->TakeEvent(event))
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
    for (TControl* control : form_.Controls()) {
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
    if (event->button() == Qt::LeftButton)
        captured_ = target;
    desktop_->Pressed(*event);
    Deliver(target, &TControl::OnMouseDown, event, at);
}

void TFormWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (desktop_->KeepsRelease(*event))
        return;
    const QPoint at = desktop_->ReleasedAt(*event, PointerAt(event));
    // While the left button is held, every release goes to the control that holds it; without
    // capture a release only reaches what lies under the pointer.
    const bool reached = captured_ || rect().contains(at);
    TControl* target = captured_ ? *captured_ : reached ? form_.ControlAt(at.x(), at.y()) : nullptr;
    if (event->button() == Qt::LeftButton)
        captured_.reset();
    const QPoint pointer = desktop_->ReleasedOnScreen(*event, at);
    desktop_->ReleaseMeasured(*event);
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
    OpenMenu(desktop_->OnScreen(rect().center()), true);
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
