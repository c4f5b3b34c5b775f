// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Writes palette-indexed Windows bitmaps byte by byte, so the file layout is exactly the classic
// one: BITMAPFILEHEADER, BITMAPINFOHEADER, a full palette, rows bottom-up, no compression.
#pragma once

#include <QByteArray>
#include <QRgb>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace bmp {

inline void putU16(QByteArray& out, std::uint16_t v) {
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

inline void putU32(QByteArray& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((v >> shift) & 0xff));
}

// indices holds one palette index per pixel, row by row from the top. bitsPerPixel is 4 or 8; the
// palette must have exactly 2^bitsPerPixel entries.
inline QByteArray writeIndexed(int width, int height, int bitsPerPixel,
                               const std::vector<QRgb>& palette,
                               const std::vector<std::uint8_t>& indices) {
    if (bitsPerPixel != 4 && bitsPerPixel != 8)
        throw std::invalid_argument("only 4 and 8 bits per pixel are written");
    const std::size_t colours = std::size_t(1) << bitsPerPixel;
    if (palette.size() != colours)
        throw std::invalid_argument("palette size does not match the bit depth");
    if (width <= 0 || height <= 0 || indices.size() != std::size_t(width) * std::size_t(height))
        throw std::invalid_argument("pixel count does not match the size");
    for (std::uint8_t index : indices)
        if (index >= colours)
            throw std::invalid_argument("pixel index outside the palette");

    const std::uint32_t rowBytes = ((std::uint32_t(width) * bitsPerPixel + 31) / 32) * 4;
    const std::uint32_t pixelBytes = rowBytes * std::uint32_t(height);
    const std::uint32_t headerBytes = 14 + 40 + std::uint32_t(colours) * 4;

    QByteArray out;
    out.reserve(int(headerBytes + pixelBytes));
    // BITMAPFILEHEADER
    out.append("BM", 2);
    putU32(out, headerBytes + pixelBytes);
    putU16(out, 0);
    putU16(out, 0);
    putU32(out, headerBytes);
    // BITMAPINFOHEADER; a positive height means rows are stored bottom-up
    putU32(out, 40);
    putU32(out, std::uint32_t(width));
    putU32(out, std::uint32_t(height));
    putU16(out, 1);
    putU16(out, std::uint16_t(bitsPerPixel));
    putU32(out, 0); // BI_RGB
    putU32(out, pixelBytes);
    putU32(out, 3780); // 96 dpi in pixels per metre
    putU32(out, 3780);
    putU32(out, std::uint32_t(colours));
    putU32(out, 0);
    for (QRgb c : palette) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append(char(0));
    }
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(int(rowBytes), '\0');
        for (int x = 0; x < width; ++x) {
            const std::uint8_t index =
                indices[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            if (bitsPerPixel == 8)
                row[x] = char(index);
            else if (x % 2 == 0)
                row[x / 2] = char(index << 4);
            else
                row[x / 2] = char(row[x / 2] | index);
        }
        out.append(row);
    }
    return out;
}

} // namespace bmp
