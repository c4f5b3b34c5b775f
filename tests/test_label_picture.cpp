// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A label keeps its drawn text between repaints. Whatever changes how the text looks must
// show at the next repaint, pixel for pixel as on a label made that way from the start.
#include "tests/support/FormFixture.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <ostream>
#include <string>

namespace {

constexpr QRgb kBackground = 0xFF203040;
constexpr int kFormSize = 200;

struct LabelChange {
    const char* name;
    std::function<void(TLabel&)> prepare; // before the first repaint
    std::function<void(TLabel&)> change;  // between the two repaints
};

// Test names print the row's name rather than its bytes.
void PrintTo(const LabelChange& change, std::ostream* out) {
    *out << change.name;
}

void Keep(TLabel&) {}

void FixBox(TLabel& label) {
    label.AutoSize = false;
    label.Width = 70;
    label.Height = 40;
}

const LabelChange kChanges[] = {
    // Same length, same box: only the text itself differs.
    {"CaptionOfTheSameWidth", Keep, [](TLabel& l) { l.Caption = "9.3"; }},
    {"LongerCaption", Keep, [](TLabel& l) { l.Caption = "12.11"; }},
    {"Colour", Keep, [](TLabel& l) { l.Font->Color = clAqua; }},
    {"Underline", Keep, [](TLabel& l) { l.Font->Style = fsBold | fsUnderline; }},
    {"FontHeight", Keep, [](TLabel& l) { l.Font->Height = -19; }},
    {"FontName", Keep, [](TLabel& l) { l.Font->Name = "Courier New"; }},
    {"WholeFont", Keep, [](TLabel& l) { l.Font->Set("Courier New", -19, fsItalic); }},
    {"Alignment", FixBox, [](TLabel& l) { l.Alignment = taRightJustify; }},
    {"Layout", FixBox, [](TLabel& l) { l.Layout = tlBottom; }},
    {"NarrowerBox", FixBox,
     [](TLabel& l) {
         l.Alignment = taCenter;
         l.Width = 30;
     }},
};

class LabelPicture : public ApplicationFixture, public ::testing::WithParamInterface<LabelChange> {
  protected:
    LabelPicture() {
        app->CreateForm(form);
        form->Width = kFormSize;
        form->Height = kFormSize;
    }

    TLabel* MakeLabel(int top) {
        auto* label = new TLabel(form);
        label->Left = 10;
        label->Top = top;
        label->Font->Name = "Times New Roman";
        label->Font->Height = -12;
        label->Font->Style = fsBold;
        label->Font->Color = clFuchsia;
        label->Caption = "8.2";
        label->SetParent(form);
        GetParam().prepare(*label);
        return label;
    }

    QImage Painted() const {
        QImage image(kFormSize, kFormSize, QImage::Format_RGB32);
        image.fill(kBackground);
        form->Widget()->render(&image);
        return image;
    }

    static QImage Box(const QImage& image, const TLabel& label) {
        const TRect box = label.BoundsRect();
        return image.copy(box.Left, box.Top, box.Width(), box.Height());
    }

    TForm* form = nullptr;
};

TEST_P(LabelPicture, ChangeShowsAtTheNextRepaint) {
    TLabel* changed = MakeLabel(10);
    const QImage before = Box(Painted(), *changed);

    TLabel* fresh = MakeLabel(100); // never painted before it has its final look
    GetParam().change(*fresh);
    GetParam().change(*changed);
    const QImage after = Painted();

    EXPECT_NE(Box(after, *changed), before) << "the change does not show at all";
    EXPECT_EQ(Box(after, *changed), Box(after, *fresh));
}

INSTANTIATE_TEST_SUITE_P(Changes, LabelPicture, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
