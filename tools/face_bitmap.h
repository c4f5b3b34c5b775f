// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The clock face as the bytes of its bitmap file: the face design drawn at one pixel per pixel,
// 8 bits per pixel with a 256-entry palette of which only the background (0) and the ink (1)
// are used; the rest stay black so that no other colour can appear.
#pragma once

#include "assets/FaceDesign.h"
#include "bmp_writer.h"
#include "framework/drawing/NumeralRingPainter.h"

namespace bmp {

inline QByteArray faceFile(const TNumeralRing& ring = kFaceDesign) {
    constexpr std::uint8_t kInkIndex = 1;
    const QImage face = DrawNumeralRing(ring, 1.0);
    const QRgb ink = 0xFF000000u | ring.ink;
    std::vector<std::uint8_t> indices(std::size_t(face.width()) * std::size_t(face.height()), 0);
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            if (face.pixel(x, y) == ink)
                indices[std::size_t(y) * std::size_t(face.width()) + std::size_t(x)] = kInkIndex;
    std::vector<QRgb> palette(256, 0xFF000000u | ring.background);
    palette[kInkIndex] = ink;
    return writeIndexed(face.width(), face.height(), 8, palette, indices);
}

} // namespace bmp
