// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// What the window paints: the clock picture at its own size with the labels' texts over
// it, each cut at its box; nothing of the window's own background; and repaints that
// touch only what changed.
#include "tests/support/FormFixture.h"
#include "tests/support/PaintWatch.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kClientSize = 199;
constexpr int kPictureSize = 200;
// Never drawn by the clock: a pixel of this colour was not painted at all.
constexpr QRgb kUnpainted = 0xFF123456;

using Ink = std::set<std::pair<int, int>>; // (x, y) of every pixel in one colour

// The window as it paints itself, on a canvas that shows any pixel it leaves alone.
QImage Painted(TForm1* form) {
    QImage image(form->Widget()->size(), QImage::Format_RGB32);
    image.fill(kUnpainted);
    form->Widget()->render(&image);
    return image;
}

TColor At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFFu;
}

bool Inside(const TRect& box, int x, int y) {
    return x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom;
}

// Pixels of one colour within an area, where the clock picture beneath has another colour.
Ink InkIn(const QImage& image, TForm1* form, TColor color, const TRect& area) {
    Ink ink;
    TCanvas* front = form->ImageFront->Canvas;
    for (int y = std::max(area.Top, 0); y < std::min(area.Bottom, image.height()); ++y)
        for (int x = std::max(area.Left, 0); x < std::min(area.Right, image.width()); ++x)
            if (At(image, x, y) == color && front->GetPixel(x, y) != color)
                ink.insert({x, y});
    return ink;
}

// The same pixels moved so that the leftmost column and the top row are 0.
Ink Normalized(const Ink& ink) {
    int left = INT32_MAX, top = INT32_MAX;
    for (auto [x, y] : ink) {
        left = std::min(left, x);
        top = std::min(top, y);
    }
    Ink out;
    for (auto [x, y] : ink)
        out.insert({x - left, y - top});
    return out;
}

struct Extent {
    int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN; // inclusive
};
Extent ExtentOf(const Ink& ink) {
    Extent e;
    for (auto [x, y] : ink) {
        e.left = std::min(e.left, x);
        e.right = std::max(e.right, x);
        e.top = std::min(e.top, y);
        e.bottom = std::max(e.bottom, y);
    }
    return e;
}

// Letters may land a pixel apart where a text starts at another fraction of a pixel, so two
// renderings of one text match when every row holds as much ink and the widths agree.
::testing::AssertionResult SameLetters(const Ink& got, const Ink& want) {
    auto rows = [](const Ink& ink) {
        std::map<int, int> count;
        for (auto [x, y] : Normalized(ink))
            ++count[y];
        return count;
    };
    const Extent a = ExtentOf(got), b = ExtentOf(want);
    if (rows(got) != rows(want))
        return ::testing::AssertionFailure()
               << got.size() << " pixels in rows " << a.top << "-" << a.bottom << " instead of "
               << want.size() << " in rows " << b.top << "-" << b.bottom;
    if (std::abs((a.right - a.left) - (b.right - b.left)) > 1)
        return ::testing::AssertionFailure()
               << "width " << a.right - a.left + 1 << " instead of " << b.right - b.left + 1;
    return ::testing::AssertionSuccess();
}

// A text drawn plainly, with nothing around it to cut it, in a label's font as the
// window's labels are described: em height in pixels, bold, no smoothing.
Ink Reference(const char* family, int emHeight, const QString& text) {
    QFont font{QString(family)};
    font.setPixelSize(emHeight);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(20, 20, 360, 60), Qt::AlignLeft | Qt::AlignTop, text);
    painter.end();
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu)
                ink.insert({x, y});
    return Normalized(ink);
}

void WriteSettings(int hourCount = 0) {
    WriteSettingsFile(100, 100, 1, hourCount, 1);
}

class Painting : public FormFixture {
  protected:
    TForm1* form = nullptr;

    // The window straight after start: the plain face, the labels at their first places.
    void Open() {
        WriteSettings();
        form = CreateWindow();
        // Whatever the window's own background is, it must never be seen.
        QPalette palette = form->Widget()->palette();
        palette.setColor(QPalette::Window, QColor(0x65, 0x43, 0x21));
        form->Widget()->setPalette(palette);
        form->Widget()->setAutoFillBackground(false);
    }
    void OpenAt(int hour, int minute, int second, int hourCount = 0) {
        clock.Set(2024, 2, 8, hour, minute, second);
        WriteSettings(hourCount);
        form = CreateWindow();
        Tick();
    }

    struct Shown {
        TLabel* label;
        TColor color;
    };
    std::vector<Shown> VisibleLabels() const {
        std::vector<Shown> shown;
        for (auto [label, color] :
             {std::pair{form->DateLabel, clAqua}, std::pair{form->TimeLabel, clYellow},
              std::pair{form->MayLabel, clFuchsia}})
            if (label->Visible)
                shown.push_back({label, color});
        return shown;
    }

    // Every pixel is the clock picture's, except a label's colour inside that label's box.
    ::testing::AssertionResult OnlyPictureAndLabels(const QImage& image) const {
        if (image.size() != QSize(kClientSize, kClientSize))
            return ::testing::AssertionFailure()
                   << "window of " << image.width() << " x " << image.height();
        TCanvas* front = form->ImageFront->Canvas;
        const auto labels = VisibleLabels();
        for (int y = 0; y < kClientSize; ++y) {
            for (int x = 0; x < kClientSize; ++x) {
                const TColor got = At(image, x, y);
                if (got == front->GetPixel(x, y))
                    continue;
                const bool labelInk = std::any_of(labels.begin(), labels.end(), [&](auto& s) {
                    return s.color == got && Inside(s.label->BoundsRect(), x, y);
                });
                if (!labelInk)
                    return ::testing::AssertionFailure()
                           << "at (" << x << "," << y << ") " << std::hex << got
                           << " where the picture has " << front->GetPixel(x, y);
            }
        }
        return ::testing::AssertionSuccess();
    }
};

// At times with the plain face, photograph pieces, the whole photograph and the time
// label hidden: nothing but the picture and the labels' own colours in their own boxes.
TEST_F(Painting, OnlyThePictureAndTheLabelsInTheirBoxesShow) {
    struct Case {
        int hour, minute, second, hourCount;
    };
    const Case cases[] = {{10, 30, 10, 0}, {10, 0, 5, 1},  {10, 59, 50, 2},
                          {3, 17, 40, 2},  {7, 45, 25, 1}, {12, 5, 55, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute) + ":" +
                     std::to_string(c.second));
        OpenAt(c.hour, c.minute, c.second, c.hourCount);
        const QImage image = Painted(form);
        EXPECT_TRUE(OnlyPictureAndLabels(image));
        for (const auto& [label, color] : VisibleLabels()) {
            if (!label->Caption.value().empty()) {
                EXPECT_FALSE(InkIn(image, form, color, label->BoundsRect()).empty())
                    << label->Name << " shows nothing";
            }
        }
        Restart();
    }
}

// Before the first tick the picture is the plain face and covers the whole window.
TEST_F(Painting, TheWindowsOwnBackgroundNeverShows) {
    Open();
    const QImage image = Painted(form);
    EXPECT_TRUE(OnlyPictureAndLabels(image));
    TCanvas* face = form->Back0->Canvas;
    for (int y = 0; y < kClientSize; ++y) {
        for (int x = 0; x < kClientSize; ++x) {
            if (!Inside(form->DateLabel->BoundsRect(), x, y) &&
                !Inside(form->MayLabel->BoundsRect(), x, y)) {
                ASSERT_EQ(At(image, x, y), face->GetPixel(x, y)) << x << "," << y;
            }
        }
    }
}

// A label that fits its text grows to the right; its left edge and its first letters stay.
TEST_F(Painting, LongerTextWidensTheLabelToTheRight) {
    Open();
    for (auto [label, color] :
         {std::pair{form->MayLabel, clFuchsia}, std::pair{form->DateLabel, clAqua}}) {
        SCOPED_TRACE(label->Name);
        label->Caption = "1.Jan.";
        const TRect shortBox = label->BoundsRect();
        const Extent shortInk = ExtentOf(InkIn(Painted(form), form, color, shortBox));
        label->Caption = "1.Jan.2024.99";
        const TRect longBox = label->BoundsRect();
        const Ink longInk = InkIn(Painted(form), form, color, longBox);
        const Extent longExtent = ExtentOf(longInk);

        EXPECT_EQ(longBox.Left, shortBox.Left);
        EXPECT_EQ(longBox.Top, shortBox.Top);
        EXPECT_GT(longBox.Width(), shortBox.Width());
        EXPECT_EQ(longExtent.left, shortInk.left);
        EXPECT_GT(longExtent.right, shortInk.right + 20);
        EXPECT_LT(longExtent.right, longBox.Right);
        EXPECT_TRUE(OnlyPictureAndLabels(Painted(form)));
    }
}

// The time label keeps its 68 x 16 box and centres its text in it: a time is shown whole;
// a wider text is cut at both sides, and the descent of the 19-pixel line below the box.
TEST_F(Painting, TimeLabelCentresItsTextAndCutsItAtTheBox) {
    enum Shown { Whole, CutAtTheSides, CutBelow };
    struct Case {
        const char* text;
        Shown shown;
    };
    const Case cases[] = {{"12:34", Whole},
                          {"0:00", Whole},
                          {"23:59", Whole},
                          {"MMMMMMMM", CutAtTheSides},
                          {"88:88:88", CutAtTheSides},
                          {"gjpqy", CutBelow}};
    Open();
    form->TimeLabel->Left = 60;
    form->TimeLabel->Top = 40;
    const TRect box = form->TimeLabel->BoundsRect();
    ASSERT_EQ(box.Width(), 68);
    ASSERT_EQ(box.Height(), 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        form->TimeLabel->Caption = c.text;
        EXPECT_EQ(form->TimeLabel->BoundsRect(), box) << "the box is fixed";
        const QImage image = Painted(form);
        EXPECT_TRUE(OnlyPictureAndLabels(image));
        const Ink ink = InkIn(image, form, clYellow, box);
        const Extent e = ExtentOf(ink);
        ASSERT_FALSE(ink.empty());
        const int leftGap = e.left - box.Left;
        const int rightGap = box.Right - 1 - e.right;
        EXPECT_LE(std::abs(leftGap - rightGap), 2) << leftGap << " left, " << rightGap << " right";
        const Ink whole = Reference("Courier New", 19, c.text);
        switch (c.shown) {
        case Whole:
            EXPECT_TRUE(SameLetters(ink, whole)) << "the digits lie within the box";
            break;
        case CutAtTheSides:
            EXPECT_LE(leftGap, 2);
            EXPECT_LE(rightGap, 2);
            EXPECT_LT(ink.size(), whole.size());
            break;
        case CutBelow:
            EXPECT_EQ(e.bottom, box.Bottom - 1);
            EXPECT_LT(ink.size(), whole.size());
            break;
        }
    }
}

// Hidden labels paint nothing, whatever they hold; MinLabel lies under the picture.
TEST_F(Painting, HiddenLabelsNeverPaint) {
    Open();
    form->TimeLabel->Left = 60;
    form->TimeLabel->Top = 40;
    form->TimeLabel->Caption = "12:34";
    form->TimeLabel->Visible = false;
    for (TLabel* hidden : {form->SinceLabel, form->yearLabel, form->MinLabel}) {
        hidden->Font->Color = clYellow;
        hidden->Font->Height = -20;
        hidden->Caption = "HIDDEN";
    }
    form->SinceLabel->Left = 20;
    form->SinceLabel->Top = 30;
    form->yearLabel->Left = 40;
    form->yearLabel->Top = 120;
    QImage image = Painted(form);
    EXPECT_TRUE(OnlyPictureAndLabels(image));
    EXPECT_TRUE(InkIn(image, form, clYellow, {0, 0, kClientSize, kClientSize}).empty());

    form->TimeLabel->Visible = true;
    image = Painted(form);
    EXPECT_FALSE(InkIn(image, form, clYellow, form->TimeLabel->BoundsRect()).empty());
    EXPECT_TRUE(OnlyPictureAndLabels(image));
}

// Two ampersands show one; a single one shows nothing and underlines the next letter.
TEST_F(Painting, AmpersandsInLabelTexts) {
    Open();
    struct Case {
        const char* caption;
        const char* shows;
    };
    const Case cases[] = {{"&&", "&"}, {"a&&b", "a&b"}, {"&&&&", "&&"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        form->MayLabel->Caption = c.caption;
        const Ink ink = InkIn(Painted(form), form, clFuchsia, form->MayLabel->BoundsRect());
        EXPECT_TRUE(SameLetters(ink, Reference("Times New Roman", 12, c.shows)));
    }

    form->MayLabel->Caption = "a&b";
    const Ink underlined =
        Normalized(InkIn(Painted(form), form, clFuchsia, form->MayLabel->BoundsRect()));
    const Ink plain = Reference("Times New Roman", 12, "ab");
    const int lettersBottom = ExtentOf(plain).bottom;
    EXPECT_TRUE(std::includes(underlined.begin(), underlined.end(), plain.begin(), plain.end()));
    EXPECT_GT(underlined.size(), plain.size()) << "no underline";
    for (auto [x, y] : underlined) {
        if (!plain.contains({x, y})) {
            EXPECT_GT(y, lettersBottom) << "not under the letters: " << x << "," << y;
        }
    }
}

// RestoreFace lays the whole face over hands and photograph, pixel for pixel, and the
// window shows it.
TEST_F(Painting, RestoreFaceCopiesTheFaceExactly) {
    OpenAt(10, 30, 10, 1);
    TCanvas* front = form->ImageFront->Canvas;
    TCanvas* face = form->Back0->Canvas;
    int differing = 0;
    for (int y = 0; y < kPictureSize; ++y)
        for (int x = 0; x < kPictureSize; ++x)
            differing += front->GetPixel(x, y) != face->GetPixel(x, y);
    ASSERT_GT(differing, 1000) << "hands and photograph pieces expected before the restore";

    form->RestoreFace();
    ASSERT_EQ(form->ImageFront->Picture()->Width(), kPictureSize);
    ASSERT_EQ(form->ImageFront->Picture()->Height(), kPictureSize);
    for (int y = 0; y < kPictureSize; ++y)
        for (int x = 0; x < kPictureSize; ++x)
            ASSERT_EQ(front->GetPixel(x, y), face->GetPixel(x, y)) << x << "," << y;
    EXPECT_TRUE(OnlyPictureAndLabels(Painted(form)));
}

// A second that only moves the second label repaints its old and new boxes and nothing
// else; a new minute repaints the picture.
TEST_F(Painting, ANewSecondRepaintsOnlyTheSecondLabel) {
    OpenAt(10, 30, 10);
    Settle();
    const QRegion window(0, 0, kClientSize, kClientSize);
    {
        PaintWatch watch(form->Widget());
        const TRect before = form->MayLabel->BoundsRect();
        clock.Advance(1);
        Tick();
        const TRect after = form->MayLabel->BoundsRect();
        ASSERT_NE(before, after);
        Settle();
        const QRegion expected =
            (QRegion(before.Left, before.Top, before.Width(), before.Height()) +
             QRegion(after.Left, after.Top, after.Width(), after.Height())) &
            window;
        EXPECT_GE(watch.paints, 1);
        EXPECT_EQ(watch.painted, expected)
            << "painted " << watch.painted.boundingRect().x() << ","
            << watch.painted.boundingRect().y() << " " << watch.painted.boundingRect().width()
            << "x" << watch.painted.boundingRect().height();
    }
    {
        PaintWatch watch(form->Widget());
        clock.Advance(50); // 10:31:01
        Tick();
        Settle();
        EXPECT_EQ(watch.painted, window);
    }
}

} // namespace
