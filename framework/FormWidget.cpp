// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/FormWidget.h"

#include "framework/AccessibleTree.h"
#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/PopupMenu.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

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
}

TFormWidget::~TFormWidget() {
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
    if (firstItemCurrent) {
        // Once the menu shows: a screen reader speaks the current item at once, while a menu
        // with none current stays silent until the next key.
        QMetaObject::invokeMethod(
            menu,
            [menu] {
                if (menu->isVisible() && !menu->activeAction() && !menu->actions().isEmpty())
                    menu->setActiveAction(menu->actions().constFirst());
            },
            Qt::QueuedConnection);
    }
    form_.PopupMenu->Popup(global.x(), global.y());
}

bool TFormWidget::event(QEvent* event) {
    // On a screen with another device pixel ratio the pictures are drawn again at the new
    // resolution when they are next painted: paint all of the window.
    if (event->type() == QEvent::ScreenChangeInternal)
        update();
    return QWidget::event(event);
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

void TFormWidget::Deliver(TControl* target, TMouseEvent TControl::*event, QMouseEvent* qtEvent) {
    TControl* receiver = target ? target : &form_;
    const TMouseEvent& handler = receiver->*event;
    if (!handler || !Application)
        return;
    const QPoint at = qtEvent->position().toPoint();
    const int x = target ? at.x() - target->Left : at.x();
    const int y = target ? at.y() - target->Top : at.y();
    const TMouseButton button = ToMouseButton(qtEvent->button());
    Application->Dispatch([&] { handler(receiver, button, TShiftState{}, x, y); });
}

void TFormWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    TControl* target = form_.ControlAt(at.x(), at.y());
    if (event->button() == Qt::LeftButton) {
        capturing_ = true;
        captured_ = target;
    }
    Deliver(target, &TControl::OnMouseDown, event);
}

void TFormWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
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
    if (!reached)
        return;
    Deliver(target, &TControl::OnMouseUp, event);
    if (event->button() == Qt::RightButton && form_.PopupMenu)
        OpenMenu(event->globalPosition().toPoint(), false);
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
