// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/Form.h"

#include "framework/AccessibleTree.h"
#include "framework/Application.h"
#include "framework/FormWidget.h"
#include "framework/Monitors.h"
#include "framework/QtConvert.h"
#include "framework/WindowSystem.h"

#include <QRegion>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <exception>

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
    Hide();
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

void TForm::Hide() {
    SetVisible(false);
}

void TForm::Close() {
    if (Application && Application->MainForm == this)
        Application->Terminate();
    else
        Hide();
}

bool TForm::GetVisible() const {
    return visible_;
}

void TForm::SetVisible(bool value) {
    visible_ = value;
    // A form marked visible while it is being created shows once OnCreate has run.
    if (created_ || !value)
        widget_->setVisible(value);
}

// Where the window system cannot tell where a window is (Wayland), the place the window was
// last given is the answer: it holds the position the settings brought, never a made-up 0, 0.
int TForm::GetLeft() const {
    return WindowSystemReportsPositions() ? widget_->x() : placedLeft_;
}
void TForm::SetLeft(int value) {
    placedLeft_ = value;
    widget_->move(value, widget_->y());
}
int TForm::GetTop() const {
    return WindowSystemReportsPositions() ? widget_->y() : placedTop_;
}
void TForm::SetTop(int value) {
    placedTop_ = value;
    widget_->move(widget_->x(), value);
}

void TForm::SetBounds(int left, int top, int width, int height) {
    width_ = width;
    height_ = height;
    placedLeft_ = left;
    placedTop_ = top;
    widget_->move(left, top);
    widget_->setFixedSize(width, height);
}

void TForm::MonitorsChanged() {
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
    Qt::WindowFlags flags = Qt::Window;
    if (borderStyle_ == bsNone)
        flags |= Qt::FramelessWindowHint;
    if (formStyle_ == fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    if (QWindow* window = widget_->windowHandle()) {
        // Changing the flags of a live window through QWidget would hide and re-create it;
        // the window itself can change its stacking in place and keeps its place and picture.
        widget_->overrideWindowFlags(flags);
        window->setFlags(flags);
    } else {
        widget_->setWindowFlags(flags);
    }
}

TWindowState TForm::GetWindowState() const {
    return widget_->isMinimized() ? wsMinimized : wsNormal;
}

void TForm::SetWindowState(TWindowState value) {
    if (value == wsMinimized)
        widget_->setWindowState(widget_->windowState() | Qt::WindowMinimized);
    else
        widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
}

void TForm::InsertControl(TControl* control) {
    controls_.push_back(control);
}

void TForm::RemoveControl(TControl* control) {
    for (auto it = pendingMoves_.begin(); it != pendingMoves_.end(); ++it) {
        if (it->control == control) {
            InvalidateArea(it->shownBox);
            pendingMoves_.erase(it);
            break;
        }
    }
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
}

void TForm::SetAccessibleText(const std::string& name, const std::string& description) {
    widget_->Clock()->SetText(ToQString(name), ToQString(description));
}

void TForm::ControlMoved(TControl* control, const TRect& before) {
    if (!widget_->isVisible())
        return; // nothing to repaint: a window that shows is painted whole
    if (!Application || !Application->Dispatching()) {
        InvalidateArea(before);
        InvalidateArea(control->BoundsRect());
        return;
    }
    for (const PendingMove& move : pendingMoves_)
        if (move.control == control)
            return; // the box it is shown in is already kept
    pendingMoves_.push_back({control, before});
}

void TForm::FlushMoves() {
    if (pendingMoves_.empty())
        return;
    QRegion boxes;
    for (const PendingMove& move : pendingMoves_) {
        boxes += ToQRect(move.shownBox);
        if (move.control->Visible)
            boxes += ToQRect(move.control->BoundsRect());
    }
    pendingMoves_.clear();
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
