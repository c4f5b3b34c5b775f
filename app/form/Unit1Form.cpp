// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The window's composition: every component in stacking order, bottom first, with its
// properties and event connections. Read once, when the window object is constructed.
#include "app/Unit1.h"
#include "assets/FaceDesign.h"

namespace {
constexpr int kClientSize = 199;
constexpr int kPictureSize = 200;

TImage* MakeImage(TForm1* form, const char* name, int left, int top, bool visible) {
    auto* image = new TImage(form);
    image->Name = name;
    image->SetBounds(left, top, kPictureSize, kPictureSize);
    image->Visible = visible;
    image->SetParent(form);
    return image;
}

TLabel* MakeLabel(TForm1* form, const char* name, int left, int top, bool visible) {
    auto* label = new TLabel(form);
    label->Name = name;
    label->Left = left;
    label->Top = top;
    label->Visible = visible;
    label->SetParent(form);
    return label;
}

void SetFont(TLabel* label, const char* face, int emHeight, TColor color) {
    label->Font->Set(face, -emHeight, fsBold);
    label->Font->Color = color;
}

// An option is on or off and shows its state with a check mark; the hint says in English
// what the item does, for screen readers (the captions are Japanese).
TMenuItem* MakeItem(TForm1* form, const char* name, const char* caption, bool option,
                    const char* hint, void (TForm1::*click)(TObject*)) {
    auto* item = new TMenuItem(form);
    item->Name = name;
    item->Caption = caption;
    item->Checkable = option;
    item->Checked = option;
    item->Hint = hint;
    item->OnClick = [form, click](TObject* sender) { (form->*click)(sender); };
    form->PopupMenu1->Add(item);
    return item;
}
} // namespace

void TForm1::InitializeComponents() {
    Name = "Form1";
    Caption = "Tindara";
    BorderStyle = bsNone;
    FormStyle = fsStayOnTop;
    SetBounds(654, 117, kClientSize, kClientSize);
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnDestroy = [this](TObject* sender) { FormDestroy(sender); };
    OnMonitorsChange = [this](TObject*) { KeepWithinReach(); };
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        FormMouseDown(s, b, sh, x, y);
    };
    OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        FormMouseUp(s, b, sh, x, y);
    };

    // Storage only: the face and the three photographs are never painted.
    Back0 = MakeImage(this, "Back0", 0, 48, false);
    Back0->LoadFromResource(":/assets/face.bmp", kFaceDesign);
    Back1 = MakeImage(this, "Back1", -104, 40, false);
    Back1->LoadFromResource(":/assets/garden.bmp");
    Back2 = MakeImage(this, "Back2", -1, 63, false);
    // On a finer screen the photographs come from their crops at the source's full size, where
    // the source has more pixels than the bitmap.
    Back2->LoadFromResource(":/assets/square.bmp", ":/assets/square-large.png");
    Back3 = MakeImage(this, "Back3", -1, 71, false);
    Back3->LoadFromResource(":/assets/flower.bmp", ":/assets/flower-large.png");

    MinLabel = MakeLabel(this, "MinLabel", 42, 88, true);
    MinLabel->AutoSize = false;
    MinLabel->SetBounds(42, 88, 21, 25);

    // The composed clock picture; it gets its 200 x 200 picture on first drawing.
    ImageFront = MakeImage(this, "ImageFront", 0, 0, true);
    ImageFront->OnMouseDown = OnMouseDown;
    ImageFront->OnMouseUp = OnMouseUp;

    DateLabel = MakeLabel(this, "DateLabel", 64, 176, true);
    SetFont(DateLabel, "Times New Roman", 15, clAqua);

    TimeLabel = MakeLabel(this, "TimeLabel", 144, 24, true);
    SetFont(TimeLabel, "Courier New", 19, clYellow);
    TimeLabel->AutoSize = false;
    TimeLabel->SetBounds(144, 24, 68, 16);
    TimeLabel->Alignment = taCenter;
    TimeLabel->Layout = tlCenter;

    SinceLabel = MakeLabel(this, "SinceLabel", 0, 0, false);

    MayLabel = MakeLabel(this, "MayLabel", 79, 105, true);
    SetFont(MayLabel, "Times New Roman", 12, clFuchsia);
    MayLabel->Alignment = taCenter;

    yearLabel = MakeLabel(this, "yearLabel", 0, 0, false);

    Timer = new TTimer(this);
    Timer->Name = "Timer";
    Timer->OnTimer = [this](TObject* sender) { TimerTimer(sender); };

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->Name = "PopupMenu1";
    PopupMenu = PopupMenu1;
    s1 = MakeItem(this, "s1", "常に手前に表示", true, "Keep the clock above other windows",
                  &TForm1::s1Click);
    N52 = MakeItem(this, "N52", "秒針に日付を表示", true, "Show the date on the circling label",
                   &TForm1::N52Click);
    N51 = MakeItem(this, "N51", "隠す", false, "Minimize the clock", &TForm1::N51Click);
    Exit1 = MakeItem(this, "Exit1", "終了", false, "Close the clock", &TForm1::Exit1Click);

    Visible = true;
}
