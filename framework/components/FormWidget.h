// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The Qt window behind a TForm. Layer-internal.
#pragma once

#include "framework/components/Types.h"

#include <QWidget>
#include <memory>

class QMenu;
class TClockElement;
class TControl;
class TForm;
class TLayerSurface;

class TFormWidget : public QWidget {
  public:
    explicit TFormWidget(TForm& form);
    ~TFormWidget() override;

    // What screen readers find inside the window: the clock, and the form's popup menu
    // while it is open from this window (null otherwise).
    TClockElement* Clock() const { return clock_; }
    QMenu* ShownMenu() const;

    // On a Wayland desktop with layers the window is one (see LayerSurface.h); these let the
    // form place it, stack it and hide it there. Without layers they change nothing.
    Qt::WindowFlags ApplyToLayer(Qt::WindowFlags flags);
    void PlaceLayer(int left, int top);
    bool IsLayer() const { return layer_ != nullptr; }
    // A hidden layer waits as an ordinary window (minimized where the desktop can) until it is
    // clicked or activated again.
    void SetLayerHidden(bool hidden);
    bool LayerHidden() const;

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

    // Layers: where a release happened, in window coordinates, and the pointer's screen
    // position then; the sheet under an open menu; the ordinary window a hidden layer leaves.
    void BecomeLayer();
    void NotePress(QMouseEvent* event);
    QPoint ReleasePoint(QMouseEvent* event);
    QPoint ReleasePointOnScreen(QMouseEvent* event, QPoint at);
    void EndPress(QMouseEvent* event);
    void SpreadMenuSheet(QPoint global);
    void FoldMenuSheet();
    bool RestoreHiddenLayer(QEvent* event);

    TForm& form_;
    // Before clock_: the window has events while clock_ is being made.
    std::unique_ptr<TLayerSurface> layer_;
    std::unique_ptr<TLayerSurface> menuLayer_;
    std::unique_ptr<QWidget> menuSheet_;
    std::unique_ptr<TLayerSurface> menuSheetLayer_;
    bool standInWasInactive_ = false;
    bool restoringClick_ = false; // its release belongs to no drag
    TClockElement* clock_;        // owned as a child object
    // A left-button press holds the mouse for the control under it until the release;
    // null with capturing_ set means the form's own surface holds it.
    bool capturing_ = false;
    TControl* captured_ = nullptr;
    double shownRatio_ = 1.0; // what the controls were last drawn for
};
