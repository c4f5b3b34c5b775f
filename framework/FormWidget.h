// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The Qt window behind a TForm. Layer-internal.
#pragma once

#include "framework/Types.h"

#include <QWidget>

class TControl;
class TForm;

class TFormWidget : public QWidget {
  public:
    explicit TFormWidget(TForm& form);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void Deliver(TControl* target, TMouseEvent TControl::*event, QMouseEvent* qtEvent);

    TForm& form_;
    // A left-button press holds the mouse for the control under it until the release;
    // null with capturing_ set means the form's own surface holds it.
    bool capturing_ = false;
    TControl* captured_ = nullptr;
};
