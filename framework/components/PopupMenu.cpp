// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/components/PopupMenu.h"

#include "framework/components/Application.h"
#include "framework/components/MenuWidgets.h"
#include "framework/components/QtConvert.h"
#include "framework/desktop/AccessibleTree.h"

#include <QPointer>

TMenuItem::TMenuItem(TComponent* AOwner)
    : TComponent(AOwner), action_(std::make_unique<TMenuItemAction>(*this)) {}

TMenuItem::~TMenuItem() = default;

void TMenuItem::SetCaption(std::string value) {
    caption_ = std::move(value);
    action_->setText(ToQString(caption_));
}

void TMenuItem::SetChecked(bool value) {
    const bool changed = value != checked_;
    checked_ = value;
    // An unchecked item shows no mark and no empty box.
    action_->setCheckable(value);
    action_->setChecked(value);
    // Chosen from the menu, the item may still have the screen reader's focus.
    if (changed)
        TellCheckedChanged(action_.get());
}

TPopupMenu::TPopupMenu(TComponent* AOwner)
    : TComponent(AOwner), menu_(std::make_unique<TPopupMenuWidget>()) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Add(TMenuItem* item) {
    items_.push_back(item);
    menu_->addAction(item->Action());
}

QMenu* TPopupMenu::Menu() const {
    return menu_.get();
}

bool TPopupMenu::IsOpen() const {
    return menu_->isVisible();
}

void TPopupMenu::CloseMenu() {
    menu_->close();
}

void TPopupMenu::Popup(int x, int y) {
    QAction* chosen = menu_->exec(QPoint(x, y));
    // Qt flips a checkable action by itself; the item's own handler decides the mark.
    for (TMenuItem* item : items_)
        item->Action()->setChecked(item->Checked);
    if (!chosen || !Application || Application->Terminated())
        return;
    for (TMenuItem* item : items_) {
        if (item->Action() == chosen && item->OnClick) {
            const QPointer<QAction> action = item->Action(); // goes with the item
            const bool option = item->Checkable;
            const bool was = item->Checked;
            Application->Dispatch([item] { item->OnClick(item); });
            if (action && option && item->Checked != was)
                TellOptionChosen(action);
            return;
        }
    }
}
