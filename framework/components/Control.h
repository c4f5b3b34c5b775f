// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A windowless control: a box on its form that the form paints and sends mouse events to.
#pragma once

#include "framework/components/Component.h"
#include "framework/components/Property.h"

class QPainter;
class QRect;
class TForm;

class TControl : public TComponent {
  protected:
    virtual int GetLeft() const { return left_; }
    // Through the getters, so that a form keeps its place on the screen and a label's size
    // still owed to its text is taken before one side of the box is set.
    virtual void SetLeft(int value) { SetBounds(value, GetTop(), GetWidth(), GetHeight()); }
    virtual int GetTop() const { return top_; }
    virtual void SetTop(int value) { SetBounds(GetLeft(), value, GetWidth(), GetHeight()); }
    int GetWidth() const { return BoundsRect().Width(); }
    void SetWidth(int value) { SetBounds(GetLeft(), GetTop(), value, GetHeight()); }
    int GetHeight() const { return BoundsRect().Height(); }
    void SetHeight(int value) { SetBounds(GetLeft(), GetTop(), GetWidth(), value); }
    bool GetVisible() const { return visible_; }
    virtual void SetVisible(bool value);

  public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    Property<TControl, int, &TControl::GetLeft, &TControl::SetLeft> Left{this};
    Property<TControl, int, &TControl::GetTop, &TControl::SetTop> Top{this};
    Property<TControl, int, &TControl::GetWidth, &TControl::SetWidth> Width{this};
    Property<TControl, int, &TControl::GetHeight, &TControl::SetHeight> Height{this};
    Property<TControl, bool, &TControl::GetVisible, &TControl::SetVisible> Visible{this};

    // The form that shows this control; controls are painted in the order they joined it.
    void SetParent(TForm* parent);

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

    // The box on the form; every read of the size comes through it.
    virtual TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
    virtual void SetBounds(int left, int top, int width, int height);

    // Layer-internal, for the form's Qt window. The form shows on a screen of `ratio` device
    // pixels per pixel from now on: what the control paints at that resolution is made here,
    // not while painting.
    virtual void ShowAtRatio(double) {}
    // Paints the control; `dirty` is the part of the form to repaint, in form coordinates.
    virtual void Paint(QPainter&, const QRect&) {}

  protected:
    TForm* Parent() const { return parent_; }
    // Asks the form to repaint a part of this control (control coordinates).
    void InvalidateRect(const TRect& rect) const;
    void Invalidate() const { InvalidateRect({0, 0, width_, height_}); }

    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;

  private:
    TForm* parent_ = nullptr;
};
