// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The Qt objects behind a popup menu and its items, told apart from other menus and actions
// so that screen readers hear them as the layer describes them. Layer-internal.
#pragma once

#include <QAction>
#include <QMenu>

class TMenuItem;

class TMenuItemAction : public QAction {
  public:
    explicit TMenuItemAction(const TMenuItem& item) : item_(item) {}
    const TMenuItem& Item() const { return item_; }

  private:
    const TMenuItem& item_;
};

class TPopupMenuWidget : public QMenu {};
