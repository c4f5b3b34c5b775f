// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/components/Control.h"

#include "framework/components/Form.h"

// Keeps a control's box, visibility and form membership, and tells the parent form what to repaint
// when they change; without a parent only the fields change.
TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
    SetParent(nullptr);
}

void TControl::SetParent(TForm* parent) {
    if (parent_ == parent)
        return;
    if (parent_) {
        // Asked while parent_ is still the old form, which must repaint the vacated box.
        Invalidate();
        parent_->RemoveControl(this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->InsertControl(this);
        Invalidate();
    }
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    const TRect before{left_, top_, left_ + width_, top_ + height_};
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (parent_ && visible_)
        parent_->ControlMoved(this, before);
}

void TControl::SetVisible(bool value) {
    if (value == visible_)
        return;
    visible_ = value;
    // Bypasses InvalidateRect, which would drop the request when hiding because visible_ is
    // already false.
    if (parent_)
        parent_->InvalidateArea(BoundsRect()); // the box the control shows in, size settled
}

void TControl::InvalidateRect(const TRect& rect) const {
    if (!parent_ || !visible_)
        return;
    // Shifts to form coordinates: with left_ 10, a span of 0 to 5 becomes 10 to 15.
    parent_->InvalidateArea(
        {rect.Left + left_, rect.Top + top_, rect.Right + left_, rect.Bottom + top_});
}
