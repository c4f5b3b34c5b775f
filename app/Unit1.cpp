// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The window's life: construction, the create handler and the destroy handler.
#include "app/Unit1.h"

#include "app/WindowPlacement.h"
#include "engine/LabelGeometry.h"
#include "framework/desktop/Monitors.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {
    InitializeComponents();

    // Values outside every second, minute and hour, so the first tick sees all three change.
    curSec = 61;
    curMin = 61;
    curHour = 25;
    InitDateLabel();
    // The garden's shifts until the create handler picks the row for the saved hour count.
    rightShiftX = 0;
    rightShiftY = 50;
    leftShiftX = 0;
    leftShiftY = 80;
    Timer->Interval = kFirstTickMs;
}

TForm1::~TForm1() = default;

void TForm1::FormCreate(TObject*) {
    LoadSettings();
    Left = savedLeft;
    Top = savedTop;
    KeepWithinReach();
    MayLabel->Caption = CaptionText(handCaption, sizeof handCaption);
    DescribeForScreenReaders();
    FormStyle = stayOnTop != 0 ? fsStayOnTop : fsNormal;
    s1->Checked = stayOnTop != 0;
    N52->Checked = dateOnHand == 1;
    RestoreFace();
    ChooseRevealPicture();
}

void TForm1::FormDestroy(TObject*) {
    // Left and Top give the restored window's place even while it is minimized.
    savedLeft = Left;
    savedTop = Top;
    stayOnTop = FormStyle == fsStayOnTop ? 1 : 0;
    SaveSettings();
}

void TForm1::KeepWithinReach() {
    const TPoint place = PlaceWithinReach({Left, Top}, Width, Height, MonitorBounds());
    if (place != TPoint{Left, Top})
        SetBounds(place.X, place.Y, Width, Height);
}
