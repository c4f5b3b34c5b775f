// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A top-level window that paints its windowless controls in the order they were
// created and routes the mouse to the topmost visible one.
#pragma once

#include "framework/components/Control.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QWidget;
class TFormWidget;
class TPopupMenu;

enum TBorderStyle { bsNone, bsSizeable };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized };

class TForm : public TControl {
  private:
    std::string GetCaption() const { return caption_; }
    void SetCaption(std::string value);
    TBorderStyle GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);
    TFormStyle GetFormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle value);
    TWindowState GetWindowState() const;
    void SetWindowState(TWindowState value);

  public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    Property<TForm, std::string, &TForm::GetCaption, &TForm::SetCaption> Caption{this};
    Property<TForm, TBorderStyle, &TForm::GetBorderStyle, &TForm::SetBorderStyle> BorderStyle{this};
    Property<TForm, TFormStyle, &TForm::GetFormStyle, &TForm::SetFormStyle> FormStyle{this};
    Property<TForm, TWindowState, &TForm::GetWindowState, &TForm::SetWindowState> WindowState{this};
    TPopupMenu* PopupMenu = nullptr;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    // Monitors were added, removed, moved or resized; runs once the changes have all come in.
    TNotifyEvent OnMonitorsChange;

    // What a screen reader reads for the clock inside the window (the window itself is
    // named by its caption). Unchanged texts tell screen readers nothing.
    void SetAccessibleText(const std::string& name, const std::string& description);

    // Closing the main form ends the application; any other form is hidden.
    void Close();

    // Hides the window and runs OnDestroy while the whole object is still alive.
    void BeforeDestruction() override;

    // The control that receives a mouse event at (x, y): the topmost visible one, or null.
    TControl* ControlAt(int x, int y) const;
    // The controls in the order they joined the form, which is the order they are painted in.
    const std::vector<TControl*>& Controls() const { return controls_; }
    // The Qt window, for tests that look at it as the desktop does.
    QWidget* Widget() const;

  protected:
    int GetLeft() const override;
    void SetLeft(int value) override;
    int GetTop() const override;
    void SetTop(int value) override;
    void SetVisible(bool value) override;
    void SetBounds(int left, int top, int width, int height) override;

  private:
    // The rest of the layer: the application creates forms and winds them up, controls join
    // the form and ask for repaints.
    friend class TApplication;
    friend class TControl;

    // Runs OnCreate, then shows the form if it is marked visible. The application calls
    // it once, right after construction. An error in OnCreate leaves the form uncreated.
    void FinishCreation();
    // Runs OnDestroy now, without hiding or destroying anything, for a program that ends
    // before it can destroy its forms (the display is gone) or may be ended at any moment
    // (the session ends). What OnDestroy saves at exit is then saved. Does nothing once the
    // destruction has run OnDestroy. Errors go to stderr.
    void WindUp();
    void ApplyWindowFlags();
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void InvalidateArea(const TRect& rect);
    // A control changed its box. Inside an event handler the repaint waits for the
    // handler's end, so that a control moved several times repaints just the box it was
    // shown in and the box it ends in; then both are repainted at once, in one paint.
    void ControlMoved(TControl* control, const TRect& before);
    // Moves the window, or notes the place for the running handler's end.
    void Place(int left, int top);
    // At a handler's end: the window moves once, to where it was last placed in it (a window
    // that reaches a monitor of another scale takes its new size there, never for a moment in
    // the place between), and repaints in one paint the boxes its controls were shown in and
    // the boxes they end in.
    void ShowHeld();
    // Where the window is, as Left and Top read it.
    TPoint Where() const;
    void MonitorsChanged();

    std::string caption_;
    TBorderStyle borderStyle_ = bsSizeable;
    TFormStyle formStyle_ = fsNormal;
    bool created_ = false;
    bool destroyHandled_ = false; // the destruction has run OnDestroy
    TPoint placed_;               // the place last given, for a window system that cannot tell
    std::vector<TControl*> controls_;
    // What the running handler holds back: whether the window goes to placed_ at its end, and
    // each moved control's first box.
    bool placeHeld_ = false;
    std::vector<std::pair<const TControl*, TRect>> heldMoves_;
    std::unique_ptr<TFormWidget> widget_;
};
