// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Draws a ring of numerals (framework/drawing/NumeralRing.h) with Qt, at any number of device
// pixels per pixel. Layer-internal; the face tool uses it too, so the face bitmap and the face
// drawn on a finer screen come from the same code.
#pragma once

#include "framework/drawing/NumeralRing.h"

#include <QImage>
#include <QPoint>

// One numeral's ink, white on black, cropped to the box the ink covers, and where that box's
// top left corner lands on the face (device pixels).
struct PlacedNumeral {
    QImage ink;
    QPoint topLeft;
};

// Whether the ring's font is installed; another font would give another face.
bool NumeralRingFontInstalled(const TNumeralRing& ring);

// At ratio 1 a numeral's ink centre sits on the ring, nudged; at any other ratio the glyph is
// drawn at that many times the font size and centred where the ratio-1 ink box is centred.
PlacedNumeral PlaceNumeral(const TNumeralRing& ring, int numeral, double ratio);

// The whole face, ring.size x ratio pixels square (rounded), in the ring's two colours only.
QImage DrawNumeralRing(const TNumeralRing& ring, double ratio);
