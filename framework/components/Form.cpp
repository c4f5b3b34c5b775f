// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/components/Form.h"

#include "framework/components/Application.h"
#include "framework/components/FormWidget.h"
#include "framework/components/QtConvert.h"
#include "framework/desktop/AccessibleTree.h"
#include "framework/desktop/DesktopWindow.h"
#include "framework/desktop/Monitors.h"

#include <QRegion>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>

TForm::TForm(TComponent* AOwner) : TControl(AOwner), widget_(std::make_unique<TFormWidget>(*this)) {
    visible_ = false;
    ApplyWindowFlags();
    WatchMonitors(widget_.get(), [this] { MonitorsChanged(); });
}

TForm::~TForm() {
    // The controls leave this form while it still exists.
    DestroyComponents();
}

QWidget* TForm::Widget() const {
    return widget_.get();
}

void TForm::FinishCreation() {
    // An error here is the caller's: the form is not made, and nothing of it may run.
    if (OnCreate)
        OnCreate(this);
    created_ = true;
    if (visible_)
        widget_->show();
}

void TForm::BeforeDestruction() {
    SetVisible(false);
    // A form whose creation failed never came to life; it has nothing to wind up.
    if (OnDestroy && created_) {
        destroyHandled_ = true;
        Application->Dispatch([this] { OnDestroy(this); });
    }
}

void TForm::WindUp() {
    // Once the destruction has run OnDestroy, or is running it, there is nothing to add.
    if (!OnDestroy || !created_ || destroyHandled_)
        return;
    try {
        OnDestroy(this);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quorvel: %s\n", error.what());
    }
}

void TForm::Close() {
    if (Application && Application->MainForm == this)
        Application->Terminate();
    else
        SetVisible(false);
}

void TForm::SetVisible(bool value) {
    visible_ = value;
    // A form marked visible while it is being created shows once OnCreate has run.
    if (created_ || !value)
        widget_->setVisible(value);
}

// Where the window system cannot tell where a window is (Wayland), the place the window was
// last given is the answer: it holds the position the settings brought, never a made-up 0, 0.
// So is a place given in a handler that has not ended yet.
TPoint TForm::Where() const {
    const TDesktopWindow& desktop = widget_->Desktop();
    if (!desktop.ReportsPosition() || placeHeld_)
        return placed_;
    return {desktop.Position().x(), desktop.Position().y()};
}
int TForm::GetLeft() const {
    return Where().X;
}
int TForm::GetTop() const {
    return Where().Y;
}
void TForm::SetLeft(int value) {
    Place(value, GetTop());
}
void TForm::SetTop(int value) {
    Place(GetLeft(), value);
}

// Inside a handler the window moves once, at the handler's end, to where Left and Top were
// last set: a window that reaches a monitor of another scale takes its new size there, never
// for a moment in the place between.
void TForm::Place(int left, int top) {
    placed_ = {left, top};
    if (Application && Application->Dispatching()) {
        placeHeld_ = true;
        return;
    }
    widget_->Desktop().MoveTo(QPoint(left, top));
}

void TForm::SetBounds(int left, int top, int width, int height) {
    width_ = width;
    height_ = height;
    placed_ = {left, top};
    placeHeld_ = false;
    widget_->Desktop().SetGeometry(QPoint(left, top), QSize(width, height));
}

void TForm::MonitorsChanged() {
    widget_->Desktop().MonitorsChanged();
    // Until OnCreate has run the form has no place of its own to look after.
    if (OnMonitorsChange && created_ && Application)
        Application->Dispatch([this] { OnMonitorsChange(this); });
}

void TForm::SetCaption(std::string value) {
    caption_ = std::move(value);
    widget_->setWindowTitle(ToQString(caption_));
}

void TForm::SetBorderStyle(TBorderStyle value) {
    borderStyle_ = value;
    ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle value) {
    if (value == formStyle_)
        return;
    formStyle_ = value;
    ApplyWindowFlags();
}

void TForm::ApplyWindowFlags() {
    widget_->Desktop().SetStyle(borderStyle_ == bsNone, formStyle_ == fsStayOnTop);
}

TWindowState TForm::GetWindowState() const {
    return widget_->Desktop().Minimized() ? wsMinimized : wsNormal;
}

void TForm::SetWindowState(TWindowState value) {
    widget_->Desktop().SetMinimized(value == wsMinimized);
}

void TForm::InsertControl(TControl* control) {
    controls_.push_back(control);
}

void TForm::RemoveControl(TControl* control) {
    // The box it was shown in, if it moved in the running handler.
    const auto held = std::find_if(heldMoves_.begin(), heldMoves_.end(),
                                   [control](const auto& move) { return move.first == control; });
    if (held != heldMoves_.end()) {
        InvalidateArea(held->second);
        heldMoves_.erase(held);
    }
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
}

void TForm::SetAccessibleText(const std::string& name, const std::string& description) {
    widget_->Clock()->SetText(ToQString(name), ToQString(description));
}

void TForm::ControlMoved(TControl* control, const TRect& before) {
    if (!widget_->isVisible())
        return; // nothing to repaint: a window that shows is painted whole
    if (Application && Application->Dispatching()) {
        if (std::none_of(heldMoves_.begin(), heldMoves_.end(),
                         [control](const auto& move) { return move.first == control; }))
            heldMoves_.emplace_back(control, before);
        return;
    }
    InvalidateArea(before);
    InvalidateArea(control->BoundsRect());
}

void TForm::ShowHeld() {
    if (std::exchange(placeHeld_, false))
        widget_->Desktop().MoveTo(QPoint(placed_.X, placed_.Y));
    if (heldMoves_.empty())
        return;
    QRegion boxes;
    for (const auto& [control, shownBox] : std::exchange(heldMoves_, {})) {
        boxes += ToQRect(shownBox);
        if (control->Visible)
            boxes += ToQRect(control->BoundsRect());
    }
    // The handler has ended: paint now, with whatever else waits to be painted, rather than
    // take one more trip through the event loop for it.
    widget_->repaint(boxes);
}

void TForm::InvalidateArea(const TRect& rect) {
    widget_->update(ToQRect(rect));
}

TControl* TForm::ControlAt(int x, int y) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        const TControl* control = *it;
        const TRect box = control->BoundsRect();
        if (control->Visible && x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom)
            return *it;
    }
    return nullptr;
}
