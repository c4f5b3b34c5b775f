// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// What an event handler changes on the screen waits for the handler's end: each window then
// moves once, to where it was last placed (a window that reaches a monitor of another scale
// takes its new size there, never for a moment in the place between), and repaints in one
// paint the boxes its controls were shown in and the boxes they end in. Layer-internal.
#pragma once

#include <QPoint>
#include <QRect>
#include <optional>
#include <vector>

class TControl;
class TFormWidget;

class THeldBack {
  public:
    // A handler runs between Begin and End; handlers nest (a menu opened in one runs ticks).
    void Begin() { ++depth_; }
    // Every handler's end, nested ones too, moves and repaints what was held back.
    void End();
    bool Holding() const { return depth_ > 0; }

    // The window moves to `place` at the handler's end; with none, it stays where it is put.
    void HoldPlace(TFormWidget& window, std::optional<QPoint> place);
    // Where the window goes at the handler's end, if it was placed in it.
    std::optional<QPoint> HeldPlace(const TFormWidget& window) const;
    // The control moved; `shownBox` is where it is shown. Its first box in a handler is kept.
    void HoldMove(TFormWidget& window, const TControl& control, const QRect& shownBox);
    // The control leaves its window: the box it was shown in, if it moved in the handler.
    std::optional<QRect> Forget(const TControl& control);
    // The window goes: nothing of it is held any longer.
    void Forget(const TFormWidget& window);

  private:
    struct Move {
        const TControl* control;
        QRect shownBox;
    };
    struct Window {
        TFormWidget* window;
        std::optional<QPoint> place;
        std::vector<Move> moves;
    };
    Window& HeldFor(TFormWidget& window);

    int depth_ = 0;
    std::vector<Window> windows_;
};
