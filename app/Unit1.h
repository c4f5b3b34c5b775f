// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The clock's one window, TForm1, and a map of it: every component with its role, every
// field of the running clock's state, and every step, grouped by the file that defines it.
// All state of the running clock lives in this one object.
#pragma once

#include "framework/components/Application.h"
#include "framework/components/Form.h"
#include "framework/components/Image.h"
#include "framework/components/Label.h"
#include "framework/components/LocalClock.h"
#include "framework/components/PopupMenu.h"
#include "framework/components/Timer.h"

#include <cstdint>

class TForm1 : public TForm {
  public:
    // Components, created by the form description and owned by the window. Pictures and
    // labels are stacked in the order app/form/Unit1Form.cpp creates them, bottom first.
    TImage* Back0{};          // the plain face (blue numerals on black); storage, never shown
    TImage* Back1{};          // the garden photograph; storage, never shown
    TImage* Back2{};          // the city square photograph; storage, never shown
    TImage* Back3{};          // the flower photograph; storage, never shown
    TLabel* MinLabel{};       // an empty box under ImageFront; no step uses it
    TImage* ImageFront{};     // the clock picture the user sees: face, hands, photograph pieces
    TLabel* DateLabel{};      // the date, below the centre
    TLabel* TimeLabel{};      // the time, riding on the hour hand
    TLabel* SinceLabel{};     // hidden; no step uses it
    TLabel* MayLabel{};       // circles the face like a second hand: day and month, or the caption
    TLabel* yearLabel{};      // hidden; no step uses it
    TTimer* Timer{};          // runs the tick
    TPopupMenu* PopupMenu1{}; // the right-button menu with the four commands below
    TMenuItem* s1{};          // keep the window on top (checked while on)
    TMenuItem* N52{};         // show the date on MayLabel (checked while on)
    TMenuItem* N51{};         // hide: minimize the window
    TMenuItem* Exit1{};       // exit the program

    // Timer intervals, in milliseconds.
    static constexpr int kFirstTickMs = 100;      // from construction to the first tick
    static constexpr int kPollMs = 20;            // the second has not changed: look again soon
    static constexpr int kAfterNewSecondMs = 901; // sleep most of the second, then poll

    // app/Unit1.cpp: the window's life.
    explicit TForm1(TComponent* Owner);
    ~TForm1() override;
    void FormCreate(TObject* Sender);  // reads the settings, places the window, draws the face
    void FormDestroy(TObject* Sender); // writes the settings
    // Brings the window wholly onto the nearest monitor when no monitor shows enough of it
    // to grab (app/WindowPlacement.h); a window within reach stays where it is. Run after
    // the saved place is applied and whenever the monitors change.
    void KeepWithinReach();

    // app/MenuCommands.cpp: the menu's commands and dragging with the mouse.
    void s1Click(TObject* Sender);
    void N52Click(TObject* Sender);
    void N51Click(TObject* Sender);
    void Exit1Click(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // engine/Tick.cpp: the timer's handler; it runs the steps below in a fixed order.
    void TimerTimer(TObject* Sender);

    // The steps of the clock, each an operation on the fields below. Virtual so that tests
    // can watch the order in which they run.

    // engine/Face.cpp: the plain face over the whole of ImageFront.
    virtual void RestoreFace();

    // engine/Hands.cpp: DrawHands clears the four quadrant flags and draws both hands; each
    // hand sets its quadrant flag and draws its outline; DrawHourHand then places TimeLabel on
    // the hour hand (PlaceTimeLabel).
    void DrawHands();
    virtual void DrawMinuteHand();
    virtual void DrawHourHand();

    // engine/Labels.cpp: the three labels' places and texts.
    virtual void InitDateLabel();
    virtual void MoveSecondLabel();
    virtual void PlaceTimeLabel(float t); // t: the hour hand's angle
    virtual void UpdateTimeLabel();
    virtual void UpdateTimeLabelVisibility();
    virtual void UpdateDateLabel();
    virtual void UpdateMayLabel();

    // engine/Reveal.cpp: the photograph over the quarters without a hand. Its pixel copy,
    // CopyBlock, is declared beside it in engine/Reveal.h.
    virtual void ChooseRevealPicture();
    virtual void RevealLastMinute();
    virtual void RevealFullPicture();
    virtual void RevealQuadrants();

    // settings/FormSettings.cpp: the six persisted fields to and from the settings file.
    virtual void LoadSettings();
    virtual void SaveSettings();

    // State. Every field starts as zero unless its initialiser says otherwise.
    TTimeOfDay timeNow{};    // the local time the tick read last
    TCalendarDate dateNow{}; // read at start, at each new hour and when the date moved
    std::int32_t dragX{};    // where the mouse went down, in window coordinates
    std::int32_t dragY{};
    std::int32_t hourCount{};  // persisted; picks the photograph
    std::int32_t savedTop{};   // persisted
    std::int32_t savedLeft{};  // persisted
    std::int32_t stayOnTop{};  // persisted; non-zero = on
    std::int32_t dateOnHand{}; // persisted; exactly 1 = on
    // Source shifts of the photograph's left-hand and right-hand pieces.
    std::int32_t leftShiftY{};
    std::int32_t leftShiftX{};
    std::int32_t rightShiftY{};
    std::int32_t rightShiftX{};
    TImage* revealPicture{}; // one of Back1..Back3, not owned
    std::int32_t curHour{};
    std::int32_t curMin{};
    std::int32_t curSec{};
    std::int32_t prevSec{};
    std::int32_t prevMin{};
    std::int32_t prevHour{};

    // Working values of the drawing steps; each step writes them before reading them.
    float angle{}; // radians clockwise from twelve o'clock
    std::int32_t mayTop{};
    std::int32_t mayLeft{};

    // The quarters the hands lie in, 0 or 1 each: cleared and set by the hands (DrawHands),
    // read by the reveal.
    std::int32_t handIn12to3{};
    std::int32_t handIn3to6{};
    std::int32_t handIn9to12{};
    std::int32_t handIn6to9{};
    const char* monthText{};
    char handCaption[16]{}; // persisted; zero-terminated, at most 15 bytes

  private:
    // app/form/Unit1Form.cpp: the form description.
    void InitializeComponents();
    // app/Accessibility.cpp: tells screen readers the time, the date and the caption; run
    // wherever a label's text is set.
    void DescribeForScreenReaders();
};

extern TForm1* Form1;
