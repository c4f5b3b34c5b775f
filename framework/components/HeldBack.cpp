// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/components/HeldBack.h"

#include "framework/components/Control.h"
#include "framework/components/FormWidget.h"
#include "framework/components/QtConvert.h"
#include "framework/desktop/DesktopWindow.h"

#include <QRegion>
#include <algorithm>
#include <utility>

// Collects, per window, one pending place and the boxes of moved controls, then applies them in
// End. Entries are found by window address and made on first use, so a window has at most one. The
// reference returned here lasts only until windows_ next grows or loses an entry.
THeldBack::Window& THeldBack::HeldFor(TFormWidget& window) {
    for (Window& held : windows_)
        if (held.window == &window)
            return held;
    return windows_.emplace_back(Window{&window, std::nullopt, {}});
}

void THeldBack::HoldPlace(TFormWidget& window, std::optional<QPoint> place) {
    HeldFor(window).place = place;
}

std::optional<QPoint> THeldBack::HeldPlace(const TFormWidget& window) const {
    for (const Window& held : windows_)
        if (held.window == &window)
            return held.place;
    return std::nullopt;
}

void THeldBack::HoldMove(TFormWidget& window, const TControl& control, const QRect& shownBox) {
    std::vector<Move>& moves = HeldFor(window).moves;
    // A control shown at x 10 that moves to 40 and then 70 keeps the box at 10; End adds the one
    // at 70, and 40 is never recorded.
    if (std::none_of(moves.begin(), moves.end(),
                     [&control](const Move& move) { return move.control == &control; }))
        moves.push_back({&control, shownBox});
}

std::optional<QRect> THeldBack::Forget(const TControl& control) {
    for (Window& held : windows_) {
        const auto it =
            std::find_if(held.moves.begin(), held.moves.end(),
                         [&control](const Move& move) { return move.control == &control; });
        if (it != held.moves.end()) {
            // Copied out first, since erasing invalidates the iterator.
            const QRect shown = it->shownBox;
            held.moves.erase(it);
            return shown;
        }
    }
    return std::nullopt;
}

void THeldBack::Forget(const TFormWidget& window) {
    std::erase_if(windows_, [&window](const Window& held) { return held.window == &window; });
}

void THeldBack::End() {
    --depth_;
    // The list is emptied before the loop, so anything held anew during a move or repaint goes
    // into a fresh list, not the one being walked.
    for (Window& held : std::exchange(windows_, {})) {
        if (held.place)
            held.window->Desktop().MoveTo(*held.place);
        if (held.moves.empty())
            continue;
        QRegion boxes;
        for (const Move& move : held.moves) {
            boxes += move.shownBox;
            // A hidden control adds only its old box, which still has to be painted over.
            if (move.control->Visible)
                boxes += ToQRect(move.control->BoundsRect());
        }
        // The handler has ended: paint now, with whatever else waits to be painted, rather
        // than take one more trip through the event loop for it.
        held.window->repaint(boxes);
    }
}
