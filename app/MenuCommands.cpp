// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The popup menu's commands and dragging the window with the mouse.
#include "app/Unit1.h"

#include <cstdint>

namespace {
// Positions wrap around as 32-bit integers do rather than overflow: a drag past the largest
// position ends near the smallest. The conversions to and from unsigned are modular.
std::int32_t Moved(std::int32_t position, int to, int from) {
    const auto distance = static_cast<std::uint32_t>(static_cast<std::int64_t>(to) - from);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(position) + distance);
}
} // namespace

void TForm1::s1Click(TObject*) {
    if (stayOnTop != 0) {
        stayOnTop = 0;
        s1->Checked = false;
        FormStyle = fsNormal;
    } else {
        stayOnTop = 1;
        s1->Checked = true;
        FormStyle = fsStayOnTop;
    }
    // The next tick comes soon after the stacking changes.
    Timer->Interval = kPollMs;
}

void TForm1::N52Click(TObject*) {
    if (dateOnHand != 0) {
        dateOnHand = 0;
        N52->Checked = false;
    } else {
        dateOnHand = 1;
        N52->Checked = true;
    }
    UpdateMayLabel();
}

void TForm1::N51Click(TObject*) {
    WindowState = wsMinimized;
}

void TForm1::Exit1Click(TObject*) {
    Close();
}

void TForm1::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
    dragX = X;
    dragY = Y;
}

// The window does not follow the pointer; it jumps by the distance at the release.
void TForm1::FormMouseUp(TObject*, TMouseButton, TShiftState, int X, int Y) {
    Left = Moved(Left, X, dragX);
    Top = Moved(Top, Y, dragY);
}
