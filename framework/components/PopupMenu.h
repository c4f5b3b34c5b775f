// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A popup menu of plain items with optional check marks.
#pragma once

#include "framework/components/Component.h"
#include "framework/components/Property.h"

#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;

class TMenuItem : public TComponent {
  private:
    std::string GetCaption() const { return caption_; }
    void SetCaption(std::string value);
    bool GetChecked() const { return checked_; }
    void SetChecked(bool value);
    std::string GetHint() const { return hint_; }
    void SetHint(std::string value) { hint_ = std::move(value); }
    bool GetCheckable() const { return checkable_; }
    void SetCheckable(bool value) { checkable_ = value; }

  public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    Property<TMenuItem, std::string, &TMenuItem::GetCaption, &TMenuItem::SetCaption> Caption{this};
    Property<TMenuItem, bool, &TMenuItem::GetChecked, &TMenuItem::SetChecked> Checked{this};
    // What the item does, in words a screen reader speaks along with the caption.
    Property<TMenuItem, std::string, &TMenuItem::GetHint, &TMenuItem::SetHint> Hint{this};
    // An option that is on or off: screen readers hear it as a check box either way, while
    // the menu draws its mark only when it is checked.
    Property<TMenuItem, bool, &TMenuItem::GetCheckable, &TMenuItem::SetCheckable> Checkable{this};
    TNotifyEvent OnClick;

    // The Qt action behind the item: the menu shows it, and tests read its check mark.
    QAction* Action() const { return action_.get(); }

  private:
    std::string caption_;
    std::string hint_;
    bool checked_ = false;
    bool checkable_ = false;
    std::unique_ptr<QAction> action_;
};

class TPopupMenu : public TComponent {
  public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    void Add(TMenuItem* item);
    const std::vector<TMenuItem*>& Items() const { return items_; }

    // Shows the menu at a screen position and, once it has closed, runs the chosen
    // item's OnClick.
    void Popup(int x, int y);
    // The Qt menu, for the window that opens it and for tests.
    QMenu* Menu() const;
    bool IsOpen() const;
    void CloseMenu(); // closes an open menu without choosing anything

  private:
    std::vector<TMenuItem*> items_;
    std::unique_ptr<QMenu> menu_;
};
