// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Renders the clock face: twelve blue serif numerals on a ring over black, written as a 200 x 200
// bitmap with an 8-bit palette. Usage: make_face <output.bmp>
// The glyphs are drawn one numeral at a time without antialiasing, so every pixel is either the
// background or the ink colour, and each numeral is placed by the box its ink really covers.

#include "bmp_writer.h"

#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr int kFaceSize = 200;
constexpr double kRingCentreX = 94.0;
constexpr double kRingCentreY = 101.0;
constexpr double kRingRadius = 36.0; // from the ring's centre to each numeral's ink centre
constexpr const char* kFontFamily = "Liberation Serif";
constexpr int kFontPixelSize = 26; // digits come out 17 pixels high

constexpr std::uint8_t kBlackIndex = 0;
constexpr std::uint8_t kBlueIndex = 1;

struct NumeralTweak {
    int dx = 0; // nudge of the ink centre, pixels
    int dy = 0;
    int letterSpacing = 0; // extra pixels between the two digits of 10, 11, 12
};

// Indexed by numeral. The 3 sits one pixel further right than the ring puts it, and the 10 one
// pixel right so it starts in line with the 9. The 11 is set tighter and raised until it meets the
// 10 and the 12 without running into them; the 12 is set one pixel tighter so it is no wider than
// the top of the ring allows.
constexpr NumeralTweak kTweaks[13] = {
    {},          // unused
    {},          // 1
    {},          // 2
    {1, 0, 0},   // 3
    {},          // 4
    {},          // 5
    {},          // 6
    {},          // 7
    {},          // 8
    {},          // 9
    {1, 0, 0},   // 10
    {1, -4, -4}, // 11
    {0, 0, -1},  // 12
};

// Draws one numeral on a scratch image and returns its ink as a mask cropped to the ink's box.
QImage renderNumeral(int numeral, const QFont& baseFont) {
    QFont font = baseFont;
    font.setLetterSpacing(QFont::AbsoluteSpacing, kTweaks[numeral].letterSpacing);
    QImage scratch(96, 64, QImage::Format_RGB32);
    scratch.fill(Qt::black);
    {
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(16, 48, QString::number(numeral));
    }
    QRect ink;
    for (int y = 0; y < scratch.height(); ++y)
        for (int x = 0; x < scratch.width(); ++x)
            if (qGray(scratch.pixel(x, y)) >= 128)
                ink |= QRect(x, y, 1, 1);
    return scratch.copy(ink);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.bmp>\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QFont font(kFontFamily);
    font.setPixelSize(kFontPixelSize);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    // A substituted font would give a different face; refuse rather than write it.
    if (QFontInfo(font).family() != QLatin1String(kFontFamily)) {
        std::fprintf(stderr, "font \"%s\" is not installed (got \"%s\")\n", kFontFamily,
                     qPrintable(QFontInfo(font).family()));
        return 1;
    }

    // Each numeral's ink on the face, kept apart to report how the crowded ones meet.
    std::vector<std::vector<bool>> inked(13, std::vector<bool>(std::size_t(kFaceSize) * kFaceSize));
    std::vector<std::uint8_t> pixels(std::size_t(kFaceSize) * kFaceSize, kBlackIndex);
    for (int numeral = 1; numeral <= 12; ++numeral) {
        const QImage glyph = renderNumeral(numeral, font);
        // Angles clockwise from twelve o'clock; y grows downwards.
        const double angle = numeral * std::numbers::pi / 6.0;
        const int cx =
            int(std::lround(kRingCentreX + kRingRadius * std::sin(angle))) + kTweaks[numeral].dx;
        const int cy =
            int(std::lround(kRingCentreY - kRingRadius * std::cos(angle))) + kTweaks[numeral].dy;
        // An even-sized ink box has its extra column or row after the centre.
        const int left = cx - (glyph.width() - 1) / 2;
        const int top = cy - (glyph.height() - 1) / 2;
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                if (qGray(glyph.pixel(x, y)) >= 128) {
                    const std::size_t at = std::size_t(top + y) * kFaceSize + std::size_t(left + x);
                    pixels[at] = kBlueIndex;
                    inked[numeral][at] = true;
                }
        std::printf("%2d: x %d-%d, y %d-%d\n", numeral, left, left + glyph.width() - 1, top,
                    top + glyph.height() - 1);
    }
    for (int a = 1; a <= 12; ++a)
        for (int b = a + 1; b <= 12; ++b) {
            int overlapping = 0, touching = 0;
            for (int y = 0; y < kFaceSize; ++y)
                for (int x = 0; x < kFaceSize; ++x) {
                    if (!inked[a][std::size_t(y) * kFaceSize + std::size_t(x)])
                        continue;
                    overlapping += inked[b][std::size_t(y) * kFaceSize + std::size_t(x)];
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = x + dx, ny = y + dy;
                            if ((dx || dy) && nx >= 0 && ny >= 0 && nx < kFaceSize &&
                                ny < kFaceSize &&
                                inked[b][std::size_t(ny) * kFaceSize + std::size_t(nx)])
                                ++touching;
                        }
                }
            if (overlapping || touching)
                std::printf("%d and %d: %d pixels overlap, %d neighbouring pairs\n", a, b,
                            overlapping, touching);
        }

    // Only the first two entries are used; the rest stay black so no other colour can appear.
    std::vector<QRgb> palette(256, qRgb(0, 0, 0));
    palette[kBlueIndex] = qRgb(0, 0, 255);

    QFile out(QString::fromLocal8Bit(argv[1]));
    const QByteArray bytes = bmp::writeIndexed(kFaceSize, kFaceSize, 8, palette, pixels);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
