// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The clock's window at the screen's device pixel ratio. The window keeps its logical size and
// picture coordinates; its picture is drawn at the screen's resolution, not enlarged. The CTest
// entries HighDpi.Ratio* run these at ratios above 1, up to 3 (QT_SCALE_FACTOR); in the plain
// suite they run at ratio 1, where the window shows the picture pixel for pixel.
#include "engine/HandGeometry.h"
#include "tests/support/FormFixture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr QRgb kBlue = 0xFF0000FFu;
constexpr QRgb kAqua = 0xFF00FFFFu;
constexpr QRgb kRed = 0xFFFF0000u;
constexpr QRgb kYellow = 0xFFFFFF00u;
constexpr QRgb kFuchsia = 0xFFFF00FFu;
constexpr int kWindowSize = 199;

class Resolution : public FormFixture {
  protected:
    // Shows the clock at this time and grabs the window as the screen shows it.
    void ShowAt(int hour, int minute, int second) {
        clock.Set(2024, 2, 8, hour, minute, second);
        CreateWindow();
        Tick();
        QWidget* window = Form1->Widget();
        ratio = window->devicePixelRatioF();
        ASSERT_EQ(window->width(), kWindowSize);
        ASSERT_EQ(window->height(), kWindowSize);
        shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_GE(shot.width(), int(kWindowSize * ratio));
    }

    // The picture's own pixel, as the program reads it.
    QRgb Logical(int x, int y) const {
        return 0xFF000000u | Form1->ImageFront->Canvas->GetPixel(x, y);
    }

    // Inside a visible label's box, or within two pixels of it.
    bool NearLabel(int x, int y) const {
        for (const TLabel* label : {Form1->DateLabel, Form1->TimeLabel, Form1->MayLabel}) {
            const TRect box = label->BoundsRect();
            if (label->Visible && x >= box.Left - 2 && x < box.Right + 2 && y >= box.Top - 2 &&
                y < box.Bottom + 2)
                return true;
        }
        return false;
    }

    // The device pixels whose centres lie in picture pixel (x, y).
    QRect DeviceBlockOf(int x, int y) const {
        const auto first = [this](int at) { return int(std::ceil(at * ratio - 0.5)); };
        return QRect(QPoint(first(x), first(y)), QPoint(first(x + 1) - 1, first(y + 1) - 1));
    }

    // The number of pixels of `colour` in a line through device point `at` along `step`, both
    // ways, as long as the colour lasts; 0 when `at` is not of that colour.
    int RunThrough(QPointF at, QPointF step, QRgb colour) const {
        const auto colourAt = [&](QPointF p) {
            const QPoint pixel(int(std::floor(p.x())), int(std::floor(p.y())));
            return shot.valid(pixel) ? shot.pixel(pixel) : 0u;
        };
        if (colourAt(at) != colour)
            return 0;
        int run = 1;
        for (int sign : {-1, 1})
            for (QPointF p = at + sign * step; colourAt(p) == colour; p += sign * step)
                ++run;
        return run;
    }

    qreal ratio = 1;
    QImage shot;
};

// One pixel wide and more than six rows high, a numeral's straight vertical stroke.
struct Stem {
    int left, right; // columns of its ink, inclusive
    int top, bottom; // rows
};

// The vertical strokes of the numerals in the picture: runs of ink with the same columns, black on
// both sides, for at least seven rows.
std::vector<Stem> FindStems(const std::function<QRgb(int, int)>& pixel) {
    std::vector<Stem> stems;
    std::map<std::pair<int, int>, int> open; // columns -> first row
    for (int y = 0; y <= kWindowSize; ++y) {
        std::map<std::pair<int, int>, int> next;
        for (int x = 1; y < kWindowSize && x < kWindowSize; ++x) {
            if (pixel(x, y) != kBlue || pixel(x - 1, y) != 0xFF000000u)
                continue;
            int end = x;
            while (end + 1 < kWindowSize && pixel(end + 1, y) == kBlue)
                ++end;
            if (end + 1 < kWindowSize && pixel(end + 1, y) == 0xFF000000u) {
                const auto columns = std::make_pair(x, end);
                next[columns] = open.count(columns) ? open[columns] : y;
            }
            x = end;
        }
        for (const auto& [columns, top] : open)
            if (!next.count(columns) && y - top >= 7)
                stems.push_back({columns.first, columns.second, top, y - 1});
        open = std::move(next);
    }
    return stems;
}

} // namespace

// Shrunk back to picture pixels the window shows the picture: exactly at ratio 1, closely above.
TEST_F(Resolution, ScaledDownIsThePicture) {
    ShowAt(10, 20, 30);
    const QImage small =
        shot.copy(0, 0, int(std::lround(kWindowSize * ratio)),
                  int(std::lround(kWindowSize * ratio)))
            .scaled(kWindowSize, kWindowSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    long difference = 0, compared = 0;
    for (int y = 0; y < kWindowSize; ++y)
        for (int x = 0; x < kWindowSize; ++x) {
            if (NearLabel(x, y))
                continue;
            const QRgb a = small.pixel(x, y), b = Logical(x, y);
            if (ratio == 1.0) {
                ASSERT_EQ(a, b) << "at " << x << "," << y;
            }
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                          std::abs(qBlue(a) - qBlue(b));
            ++compared;
        }
    ASSERT_GT(compared, kWindowSize * 150);
    // Mean difference per colour channel, out of 255.
    EXPECT_LT(double(difference) / (3.0 * double(compared)), 12.0);
}

// Where the picture changes colour, the device pixels within one picture pixel are not all one
// colour: the edges are drawn finer than the picture's pixels.
TEST_F(Resolution, EdgesAreDrawnFinerThanThePicture) {
    ShowAt(4, 59, 5); // the plain face with both hands
    if (ratio == 1.0)
        GTEST_SKIP() << "device pixel ratio 1";
    // A picture pixel lies along an edge when its device pixels, or those just around them, are
    // not all one colour. In an enlargement none of them is mixed itself; drawn at the screen's
    // resolution, edges run across the picture's pixels as often as between them.
    int edges = 0, finer = 0;
    for (int y = 1; y + 1 < kWindowSize; ++y)
        for (int x = 1; x + 1 < kWindowSize; ++x) {
            if (NearLabel(x, y))
                continue;
            // Only a block of two or more device pixels can be mixed.
            const QRect block = DeviceBlockOf(x, y);
            if (block.width() * block.height() < 2)
                continue;
            const QRgb first = shot.pixel(block.topLeft());
            bool mixed = false, bordered = false;
            for (int dy = block.top() - 1; dy <= block.bottom() + 1; ++dy)
                for (int dx = block.left() - 1; dx <= block.right() + 1; ++dx) {
                    const bool differs = shot.pixel(dx, dy) != first;
                    (block.contains(dx, dy) ? mixed : bordered) |= differs;
                }
            if (mixed || bordered) {
                ++edges;
                finer += mixed;
            }
        }
    ASSERT_GT(edges, 500);
    EXPECT_GT(finer * 5, edges) << finer << " of " << edges << " pixels along edges";
}

// Both hands' long sides, measured across the stroke along their middle, column by column where
// a side runs more across than down, row by row otherwise: the same width within one device pixel
// all along, and at least what a pen of twice the ratio gives.
TEST_F(Resolution, HandOutlinesHaveEvenStrokes) {
    ShowAt(4, 59, 5);
    struct Hand {
        HandOutline outline;
        QRgb colour;
    };
    const Hand hands[] = {{MinuteHandOutline(MinuteAngle(59)), kAqua},
                          {HourHandOutline(HourAngle(4, 59)), kRed}};
    for (const Hand& hand : hands)
        for (const auto& [from, to] : {std::pair{0, 1}, std::pair{2, 3}}) {
            const QPointF a(hand.outline.x[from] * ratio, hand.outline.y[from] * ratio);
            const QPointF b(hand.outline.x[to] * ratio, hand.outline.y[to] * ratio);
            const QPointF along = b - a;
            const bool across = std::abs(along.x()) >= std::abs(along.y());
            const double steps = std::max(std::abs(along.x()), std::abs(along.y()));
            const QPointF measure = across ? QPointF(0, 1) : QPointF(1, 0);
            std::vector<int> widths;
            for (int i = int(steps * 0.3); i <= int(steps * 0.7); ++i) {
                const int run = RunThrough(a + along * (i / steps), measure, hand.colour);
                if (run > 0)
                    widths.push_back(run);
            }
            SCOPED_TRACE(testing::Message() << "side " << from << "-" << to << " of the hand in "
                                            << std::hex << hand.colour);
            ASSERT_GT(widths.size(), steps * 0.3);
            const auto [thinnest, thickest] = std::minmax_element(widths.begin(), widths.end());
            EXPECT_LE(*thickest - *thinnest, 1);
            EXPECT_GE(*thinnest, std::lround(2 * ratio) - 1);
        }
}

// The hands drawn at the screen's resolution are as heavy as the picture enlarged: their ink,
// away from the labels, covers as much of the window within 5 %, at four instants.
TEST_F(Resolution, HandsAsHeavyAsThePictureEnlarged) {
    ShowAt(1, 59, 5);
    for (const int hour : {1, 2, 5, 10}) {
        SCOPED_TRACE(testing::Message() << hour << ":59:05");
        if (hour != 1) {
            // Minute 59 shows the plain face with the hands; it is drawn when it begins.
            clock.Set(2024, 2, 8, hour, 58, 30);
            Tick();
            clock.Set(2024, 2, 8, hour, 59, 5);
            Tick();
            shot = Form1->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        }
        for (const QRgb colour : {kAqua, kRed}) {
            double picture = 0, screen = 0; // in picture pixels
            for (int y = 0; y < kWindowSize; ++y)
                for (int x = 0; x < kWindowSize; ++x) {
                    if (NearLabel(x, y))
                        continue;
                    picture += Logical(x, y) == colour;
                    const QRect block = DeviceBlockOf(x, y);
                    for (int dy = block.top(); dy <= block.bottom(); ++dy)
                        for (int dx = block.left(); dx <= block.right(); ++dx)
                            screen += (shot.pixel(dx, dy) == colour) / (ratio * ratio);
                }
            ASSERT_GT(picture, 100) << std::hex << colour;
            EXPECT_NEAR(screen / picture, 1.0, 0.05) << "hand in " << std::hex << colour;
        }
    }
}

// The numerals' straight vertical strokes: each as wide all along, and strokes of one width in
// the picture the same width on the screen, within one device pixel.
TEST_F(Resolution, NumeralStemsHaveEvenWidths) {
    ShowAt(4, 59, 5);
    const std::vector<Stem> stems = FindStems([this](int x, int y) { return Logical(x, y); });
    ASSERT_GE(stems.size(), 6u);
    std::map<int, std::vector<int>> widthsByPictureWidth;
    for (const Stem& stem : stems) {
        const double middle = (stem.left + stem.right + 1) / 2.0 * ratio;
        std::vector<int> widths;
        for (int y = int(std::ceil((stem.top + 1) * ratio)); y < int(stem.bottom * ratio); ++y) {
            const int run = RunThrough(QPointF(middle, y + 0.5), QPointF(1, 0), kBlue);
            if (run > 0)
                widths.push_back(run);
        }
        SCOPED_TRACE(testing::Message() << "stem at x " << stem.left << "-" << stem.right << ", y "
                                        << stem.top << "-" << stem.bottom);
        ASSERT_FALSE(widths.empty());
        const auto [thinnest, thickest] = std::minmax_element(widths.begin(), widths.end());
        EXPECT_LE(*thickest - *thinnest, 1);
        auto& sameWidth = widthsByPictureWidth[stem.right - stem.left + 1];
        sameWidth.insert(sameWidth.end(), widths.begin(), widths.end());
    }
    for (const auto& [pictureWidth, widths] : widthsByPictureWidth) {
        const auto [thinnest, thickest] = std::minmax_element(widths.begin(), widths.end());
        EXPECT_LE(*thickest - *thinnest, 1) << "strokes " << pictureWidth << " pixels wide";
    }
}

// The labels' texts stay in their boxes at every ratio.
TEST_F(Resolution, LabelsStayInTheirBoxes) {
    ShowAt(10, 20, 30);
    struct Text {
        const TLabel* label;
        QRgb colour;
    };
    for (const Text& text : {Text{Form1->TimeLabel, kYellow}, Text{Form1->MayLabel, kFuchsia}}) {
        const TRect box = text.label->BoundsRect();
        const QRect onScreen(
            QPoint(int(std::floor(box.Left * ratio)) - 1, int(std::floor(box.Top * ratio)) - 1),
            QPoint(int(std::ceil(box.Right * ratio)), int(std::ceil(box.Bottom * ratio))));
        int inside = 0, outside = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                // Only what the text adds: the photographs may hold the colour too.
                const int px = std::min(kWindowSize - 1, int(x / ratio));
                const int py = std::min(kWindowSize - 1, int(y / ratio));
                if (shot.pixel(x, y) != text.colour || Logical(px, py) == text.colour)
                    continue;
                (onScreen.contains(x, y) ? inside : outside) += 1;
            }
        EXPECT_GT(inside, 20) << text.label->Name;
        EXPECT_EQ(outside, 0) << text.label->Name;
    }
}

// On a finer screen the city square comes from its crop at the source's full size: it holds
// more detail than the bitmap enlarged smoothly.
TEST_F(Resolution, PhotographsComeFromTheirLargerCrops) {
    WriteSettingsFile(0, 0, 1, 2, 1); // the city square's row
    ShowAt(10, 20, 30);               // its right window in the upper right quarter
    if (ratio < 2)
        GTEST_SKIP() << "device pixel ratio " << ratio;
    const QRect quarter(110, 10, 80, 80);
    QImage picture(quarter.size(), QImage::Format_RGB32);
    for (int y = 0; y < quarter.height(); ++y)
        for (int x = 0; x < quarter.width(); ++x)
            picture.setPixel(x, y, Logical(quarter.x() + x, quarter.y() + y));
    const QRect onScreen(int(quarter.x() * ratio), int(quarter.y() * ratio),
                         int(quarter.width() * ratio), int(quarter.height() * ratio));
    const QImage enlarged =
        picture.scaled(onScreen.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage shown = shot.copy(onScreen);
    // Detail: how much neighbouring pixels differ.
    const auto detail = [](const QImage& image) {
        long sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 1; x < image.width(); ++x)
                sum += std::abs(qGray(image.pixel(x, y)) - qGray(image.pixel(x - 1, y)));
        return double(sum);
    };
    EXPECT_GT(detail(shown), 1.5 * detail(enlarged));
}

namespace {

// The window moved between three screens side by side, of ratios 1, 2 and 1.5 from left to right.
// The CTest entry HighDpi.ScreenChange runs these on an offscreen platform configured with them.
class ScreenChange : public Resolution {
  protected:
    void SetUp() override {
        const auto withRatio = [](qreal ratio) -> QScreen* {
            for (QScreen* screen : QGuiApplication::screens())
                if (screen->devicePixelRatio() == ratio)
                    return screen;
            return nullptr;
        };
        plain = withRatio(1);
        fine = withRatio(2);
        between = withRatio(1.5);
        if (!plain || !fine || !between)
            GTEST_SKIP() << "no screens of ratios 1, 2 and 1.5";
        ShowAt(10, 20, 30);
        ASSERT_EQ(Form1->Widget()->screen(), plain);
    }

    // The device pixels, away from the labels, of colours that the picture itself does not hold:
    // many where it is drawn at the screen's ratio from its finer sources (the numerals' design,
    // the photographs' larger crops), none where the picture is only enlarged.
    int PixelsOfOtherColours() const {
        std::set<QRgb> own;
        for (int y = 0; y < kWindowSize; ++y)
            for (int x = 0; x < kWindowSize; ++x)
                own.insert(Logical(x, y));
        int other = 0;
        for (int y = 0; y < kWindowSize; ++y)
            for (int x = 0; x < kWindowSize; ++x) {
                if (NearLabel(x, y))
                    continue;
                const QRect block = DeviceBlockOf(x, y);
                for (int dy = block.top(); dy <= block.bottom(); ++dy)
                    for (int dx = block.left(); dx <= block.right(); ++dx)
                        other += !own.count(shot.pixel(dx, dy));
            }
        return other;
    }

    // Grabs the window once it has arrived: a platform may settle the window's place and screen
    // only when the window system's events about the move have been delivered.
    void MoveTo(const QScreen* screen) {
        QWidget* window = Form1->Widget();
        const QPoint to(screen->geometry().x() + 100, window->y());
        Form1->Left = to.x();
        const auto arrived = [&] {
            return window->screen() == screen && window->pos() == to &&
                   window->size() == QSize(kWindowSize, kWindowSize);
        };
        ASSERT_TRUE(QTest::qWaitFor(arrived))
            << "on " << window->screen()->name().toStdString() << " at " << window->x() << ","
            << window->y() << ", " << window->width() << " x " << window->height();
        ratio = Form1->Widget()->devicePixelRatioF();
        shot = Form1->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    QScreen* plain = nullptr;
    QScreen* fine = nullptr;
    QScreen* between = nullptr;
};

} // namespace

// Moved onto the finer screen the window shows its picture drawn at that resolution at once, the
// same as a minute drawn there; moved back, it shows the picture itself.
TEST_F(ScreenChange, PicturesAreDrawnAgainForTheNewScreen) {
    MoveTo(fine);
    // Along the edges the device pixels of one picture pixel are not all one colour.
    int mixed = 0;
    for (int y = 0; y < kWindowSize; ++y)
        for (int x = 0; x < kWindowSize; ++x) {
            const QRect block = DeviceBlockOf(x, y);
            if (NearLabel(x, y) || block.width() * block.height() < 2)
                continue;
            const QRgb first = shot.pixel(block.topLeft());
            for (int dy = block.top(); dy <= block.bottom(); ++dy)
                for (int dx = block.left(); dx <= block.right(); ++dx)
                    if (shot.pixel(dx, dy) != first) {
                        ++mixed;
                        dy = block.bottom();
                        break;
                    }
        }
    EXPECT_GT(mixed, 200);
    const QImage arrived = shot;

    clock.Set(2024, 2, 8, 10, 21, 0);
    Tick(); // drawn on the finer screen as it happens
    const QImage allAlong = shot =
        Form1->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(allAlong == arrived);
    MoveTo(plain);
    for (int y = 0; y < kWindowSize; ++y)
        for (int x = 0; x < kWindowSize; ++x) {
            if (!NearLabel(x, y)) {
                ASSERT_EQ(shot.pixel(x, y), Logical(x, y)) << "at " << x << "," << y;
            }
        }
    MoveTo(fine);
    EXPECT_TRUE(shot == allAlong);
}

// Moved on from one finer screen to another of a third ratio, the window shows the minute drawn
// at the last one's ratio: the same pixels as a window shown there all along, through the same
// minutes. The minute was drawn while the window was on the plain screen.
TEST_F(ScreenChange, AnotherRatioDrawsThePictureAgain) {
    clock.Set(2024, 2, 8, 10, 21, 0);
    Tick();
    MoveTo(fine);
    MoveTo(between);
    const QImage moved = shot;
    const QPoint place = Form1->Widget()->pos();
    EXPECT_GT(PixelsOfOtherColours(), 5000) << "the picture enlarged, not drawn at ratio 1.5";

    Restart();
    WriteSettingsFile(place.y(), place.x(), 1, 0, 1); // the hour count as in the first run
    ShowAt(10, 20, 30);
    ASSERT_EQ(Form1->Widget()->screen(), between);
    clock.Set(2024, 2, 8, 10, 21, 0);
    Tick();
    shot = Form1->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shot == moved);
}

// A copy is drawn again from its source, so a picture that has been copied from must not change
// while the copy is kept; debug builds stop where the copy would be drawn again from the new
// pixels.
TEST_F(ScreenChange, ASourceChangedAfterItsCopyIsCaught) {
    Form1->Back0->Canvas->Pixels[0][0] = clRed; // the face, copied onto the front picture
    EXPECT_DEBUG_DEATH(MoveTo(fine), "copied from was changed");
}
