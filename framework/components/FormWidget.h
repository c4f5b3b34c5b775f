// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The Qt window behind a TForm. Layer-internal.
#pragma once

#include "framework/components/Types.h"

#include <QWidget>
#include <memory>
#include <optional>

class QMenu;
class TClockElement;
class TControl;
class TForm;
class TDesktopWindow;

class TFormWidget : public QWidget {
  public:
    explicit TFormWidget(TForm& form);
    ~TFormWidget() override;

    // What screen readers find inside the window: the clock, and the form's popup menu
    // while it is open from this window (null otherwise).
    TClockElement* Clock() const { return clock_; }
    QMenu* ShownMenu() const;

    // How the window lives on the desktop: its place, stacking and minimising go through it.
    TDesktopWindow& Desktop() const { return *desktop_; }

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowAtScreenRatio();
    void FollowScreenRatio(const QEvent* event);
    QPoint PointerAt(const QMouseEvent* event) const;
    void Deliver(TControl* target, TMouseEvent TControl::*event, QMouseEvent* qtEvent, QPoint at);
    // Opens the form's popup menu with its top-left corner at a screen position, as a
    // child of this window so that screen readers find it there. Opened from the keyboard,
    // its first item is current; from the mouse, none is.
    void OpenMenu(QPoint global, bool firstItemCurrent);

    TForm& form_;
    // Before clock_: the window has events while clock_ is being made.
    std::unique_ptr<TDesktopWindow> desktop_;
    TClockElement* clock_; // owned as a child object
    // A left-button press holds the mouse for the control under it until the release; null
    // means the form's own surface holds it.
    std::optional<TControl*> captured_;
    double shownRatio_ = 1.0; // what the controls were last drawn for
};
