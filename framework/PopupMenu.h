// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A popup menu of plain items with optional check marks.
#pragma once

#include "framework/Component.h"
#include "framework/Property.h"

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

  public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    Property<TMenuItem, std::string, &TMenuItem::GetCaption, &TMenuItem::SetCaption> Caption{this};
    Property<TMenuItem, bool, &TMenuItem::GetChecked, &TMenuItem::SetChecked> Checked{this};
    TNotifyEvent OnClick;

    // The Qt action behind the item: the menu shows it, and tests read its check mark.
    QAction* Action() const { return action_.get(); }

  private:
    std::string caption_;
    bool checked_ = false;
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
    bool IsOpen() const;
    void CloseMenu(); // closes an open menu without choosing anything

  private:
    std::vector<TMenuItem*> items_;
    std::unique_ptr<QMenu> menu_;
};
