// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A label whose text or font changes before its window is on the screen is measured only when
// its size is first wanted, so that the window can map before any font is loaded. The box it
// ends with, and what is painted in it, must be exactly what measuring at once gives: on a
// window already showing, every change is measured as it happens.
#include "tests/support/FormFixture.h"
#include "tests/support/PaintWatch.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <ostream>
#include <string>

namespace {

constexpr int kFormSize = 200;
constexpr QRgb kBackground = 0xFF102030;

struct LabelSteps {
    const char* name;
    std::function<void(TLabel&)> steps;
};

// Test names print the row's name rather than its bytes.
void PrintTo(const LabelSteps& row, std::ostream* out) {
    *out << row.name;
}

void WholeFont(TLabel& l) {
    l.Font->Set("Times New Roman", -15, fsBold);
}

const LabelSteps kSteps[] = {
    {"TextThenFont",
     [](TLabel& l) {
         l.Caption = "12.11";
         WholeFont(l);
     }},
    {"FontPartByPart",
     [](TLabel& l) {
         l.Caption = "8.2";
         l.Font->Name = "Courier New";
         l.Font->Height = -19;
         l.Font->Style = fsBold;
     }},
    {"MovedAfterTheText",
     [](TLabel& l) {
         l.Caption = "12.11";
         l.Left = 40;
         l.Top = 30;
     }},
    {"BoxSetOutrightAfterTheText",
     [](TLabel& l) {
         l.Caption = "12.11";
         l.SetBounds(5, 6, 70, 16);
     }},
    {"WidthSetOutrightAfterTheText",
     [](TLabel& l) {
         l.Caption = "12.11";
         l.Width = 70;
     }},
    {"TextAfterABoxSetOutright",
     [](TLabel& l) {
         l.SetBounds(5, 6, 70, 16);
         l.Caption = "12.11";
     }},
    {"FixedBoxCentred",
     [](TLabel& l) {
         l.AutoSize = false;
         l.Caption = "12.11";
         WholeFont(l);
         l.SetBounds(5, 6, 68, 16);
         l.Alignment = taCenter;
         l.Layout = tlCenter;
     }},
    {"FittingAgainAfterAFixedBox",
     [](TLabel& l) {
         l.AutoSize = false;
         l.Width = 5;
         l.Caption = "12.11";
         l.AutoSize = true;
     }},
    {"HiddenWhileTheTextChanges",
     [](TLabel& l) {
         l.Visible = false;
         l.Caption = "12.11";
         l.Visible = true;
     }},
    {"EmptyText", [](TLabel& l) { WholeFont(l); }},
};

class LabelSize : public ApplicationFixture, public ::testing::WithParamInterface<LabelSteps> {
  protected:
    TForm* MakeForm(bool shown) {
        TForm* form = nullptr;
        app->CreateForm(form);
        form->Width = kFormSize;
        form->Height = kFormSize;
        form->Visible = shown;
        EXPECT_EQ(form->Widget()->isVisible(), shown);
        return form;
    }

    static TLabel* MakeLabel(TForm* form) {
        auto* label = new TLabel(form);
        label->Left = 10;
        label->Top = 20;
        label->Font->Color = clFuchsia;
        label->SetParent(form);
        GetParam().steps(*label);
        return label;
    }

    static QImage Painted(TForm* form) {
        QImage image(kFormSize, kFormSize, QImage::Format_RGB32);
        image.fill(kBackground);
        form->Widget()->render(&image);
        return image;
    }
};

TEST_P(LabelSize, BoxAndPictureAreThoseOfMeasuringAtOnce) {
    TForm* showing = MakeForm(true);
    TLabel* atOnce = MakeLabel(showing);
    TForm* offScreen = MakeForm(false);
    TLabel* later = MakeLabel(offScreen);

    EXPECT_EQ(later->BoundsRect(), atOnce->BoundsRect());
    EXPECT_EQ(int(later->Width), int(atOnce->Width));
    EXPECT_EQ(int(later->Height), int(atOnce->Height));
    EXPECT_EQ(Painted(offScreen), Painted(showing));
}

TEST_P(LabelSize, ShowingTheWindowPaintsTheBoxOfMeasuringAtOnce) {
    TForm* showing = MakeForm(true);
    TLabel* atOnce = MakeLabel(showing);
    TForm* offScreen = MakeForm(false);
    TLabel* later = MakeLabel(offScreen);

    offScreen->Visible = true; // nothing has read the size before this
    EXPECT_EQ(Painted(offScreen), Painted(showing));
    EXPECT_EQ(later->BoundsRect(), atOnce->BoundsRect());
}

// A hidden label whose text changed before the window showed, shown later: the repaint
// covers the box of its text, not the box it had before the text was measured.
using OwedLabel = ApplicationFixture;

TEST_F(OwedLabel, ShownOnAShowingWindowRepaintsItsWholeBox) {
    TForm* form = nullptr;
    app->CreateForm(form);
    form->Width = kFormSize;
    form->Height = kFormSize;
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->Visible = false;
    label->Caption = "12.11";
    form->Visible = true;
    Settle();

    PaintWatch watch(form->Widget());
    label->Visible = true;
    Settle();
    const TRect box = label->BoundsRect();
    ASSERT_GT(box.Width(), 0);
    ASSERT_GT(box.Height(), 0);
    const QRegion expected(box.Left, box.Top, box.Width(), box.Height());
    EXPECT_EQ(watch.painted & expected, expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, LabelSize, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
