// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/drawing/NumeralRingPainter.h"

#include "framework/components/QtConvert.h"

#include <QFont>
#include <QFontInfo>
#include <QPainter>
#include <QRect>
#include <cmath>
#include <numbers>

namespace {

// The scratch picture a numeral is drawn on at ratio 1, and the pen position in it.
constexpr int kScratchWidth = 96;
constexpr int kScratchHeight = 64;
constexpr int kPenX = 16;
// At ratio 1 this leaves 48 rows above the baseline and 16 from it down. Ink outside the scratch
// picture is lost before its box is measured, so a larger font needs larger constants here.
constexpr int kBaseline = 48;

QFont RingFont(const TNumeralRing& ring, double ratio) {
    QFont font(QString::fromUtf8(ring.fontFamily));
    font.setPixelSize(int(std::lround(ring.fontPixelSize * ratio)));
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// The same test measures the ink box and colours the face, so both agree on which pixels belong to
// a numeral.
bool Inked(QRgb pixel) {
    return qGray(pixel) >= 128;
}

// Draws one numeral on a scratch picture and returns its ink cropped to the ink's box.
QImage DrawGlyph(const TNumeralRing& ring, int numeral, double ratio) {
    QFont font = RingFont(ring, ratio);
    font.setLetterSpacing(QFont::AbsoluteSpacing, ring.nudges[numeral].letterSpacing * ratio);
    QImage scratch(int(std::ceil(kScratchWidth * ratio)), int(std::ceil(kScratchHeight * ratio)),
                   QImage::Format_RGB32);
    scratch.fill(Qt::black);
    {
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QPointF(kPenX * ratio, kBaseline * ratio), QString::number(numeral));
    }
    // Starts null, so the first inked pixel becomes the box and later ones widen it. If nothing is
    // inked, copying a null rectangle returns the whole black scratch picture, which paints
    // nothing.
    QRect ink;
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x)
            if (Inked(row[x]))
                ink |= QRect(x, y, 1, 1);
    }
    return scratch.copy(ink);
}

} // namespace

bool NumeralRingFontInstalled(const TNumeralRing& ring) {
    // QFontInfo reports the font actually matched, so a substitute shows up as a different family
    // name.
    return QFontInfo(RingFont(ring, 1.0)).family() == QString::fromUtf8(ring.fontFamily);
}

PlacedNumeral PlaceNumeral(const TNumeralRing& ring, int numeral, double ratio) {
    QImage glyph = DrawGlyph(ring, numeral, 1.0);
    // Angles clockwise from twelve o'clock; y grows downwards.
    const double angle = numeral * std::numbers::pi / 6.0;
    const TNumeralNudge& nudge = ring.nudges[numeral];
    // For numeral 3 the sine is 1 and the cosine about 0, so centre (100, 100) and radius 80 give
    // (180, 100). The nudge is added after rounding and therefore moves by exact whole pixels.
    const int cx = int(std::lround(ring.centreX + ring.radius * std::sin(angle))) + nudge.dx;
    const int cy = int(std::lround(ring.centreY - ring.radius * std::cos(angle))) + nudge.dy;
    // An even-sized ink box has its extra column or row after the centre.
    const QPoint topLeft(cx - (glyph.width() - 1) / 2, cy - (glyph.height() - 1) / 2);
    if (ratio == 1.0)
        return {std::move(glyph), topLeft};

    // Centres are matched because a glyph drawn at a larger size need not be an exact multiple of
    // the small one. A box 8 wide starting at 177 has its centre at 181, or 362 at ratio 2; a fine
    // glyph 15 wide then starts at 354.5, rounded to 355.
    const QPointF centre(topLeft.x() + glyph.width() / 2.0, topLeft.y() + glyph.height() / 2.0);
    QImage fine = DrawGlyph(ring, numeral, ratio);
    const QPoint fineTopLeft(int(std::lround(centre.x() * ratio - fine.width() / 2.0)),
                             int(std::lround(centre.y() * ratio - fine.height() / 2.0)));
    return {std::move(fine), fineTopLeft};
}

QImage DrawNumeralRing(const TNumeralRing& ring, double ratio) {
    const int side = int(std::lround(ring.size * ratio));
    QImage face(side, side, QImage::Format_RGB32);
    face.fill(ToQColor(ring.background));
    const QRgb ink = ToQColor(ring.ink).rgb();
    for (int numeral = 1; numeral <= 12; ++numeral) {
        const PlacedNumeral placed = PlaceNumeral(ring, numeral, ratio);
        // Clipping keeps the direct row writes below inside the face when a nudge or radius puts a
        // numeral over the edge.
        const QRect onFace = QRect(placed.topLeft, placed.ink.size()) & face.rect();
        for (int y = onFace.top(); y <= onFace.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(face.scanLine(y));
            // Only inked pixels are written, so a box that overlaps a neighbouring numeral does
            // not erase it.
            for (int x = onFace.left(); x <= onFace.right(); ++x)
                if (Inked(placed.ink.pixel(x - placed.topLeft.x(), y - placed.topLeft.y())))
                    row[x] = ink;
        }
    }
    return face;
}
