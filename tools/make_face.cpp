// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Renders the clock face (assets/FaceDesign.h) at one pixel per pixel and writes it as a
// 200 x 200 bitmap with an 8-bit palette. Usage: make_face <output.bmp>
// The glyphs are drawn without antialiasing, so every pixel is either the background or the ink
// colour. Prints each numeral's box and where the crowded ones meet.

#include "face_bitmap.h"

#include <QFile>
#include <QGuiApplication>
#include <QRect>
#include <cstdio>
#include <vector>

namespace {

// Each numeral's ink on the face, kept apart to report how the crowded ones meet.
void ReportNumerals() {
    const int size = kFaceDesign.size;
    std::vector<std::vector<bool>> inked(13, std::vector<bool>(std::size_t(size) * size));
    for (int numeral = 1; numeral <= 12; ++numeral) {
        const PlacedNumeral placed = PlaceNumeral(kFaceDesign, numeral, 1.0);
        const QRect box(placed.topLeft, placed.ink.size());
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x)
                if (qGray(placed.ink.pixel(x, y)) >= 128)
                    inked[numeral]
                         [std::size_t(box.top() + y) * size + std::size_t(box.left() + x)] = true;
        std::printf("%2d: x %d-%d, y %d-%d\n", numeral, box.left(), box.right(), box.top(),
                    box.bottom());
    }
    for (int a = 1; a <= 12; ++a)
        for (int b = a + 1; b <= 12; ++b) {
            int overlapping = 0, touching = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    if (!inked[a][std::size_t(y) * size + std::size_t(x)])
                        continue;
                    overlapping += inked[b][std::size_t(y) * size + std::size_t(x)];
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = x + dx, ny = y + dy;
                            if ((dx || dy) && nx >= 0 && ny >= 0 && nx < size && ny < size &&
                                inked[b][std::size_t(ny) * size + std::size_t(nx)])
                                ++touching;
                        }
                }
            if (overlapping || touching)
                std::printf("%d and %d: %d pixels overlap, %d neighbouring pairs\n", a, b,
                            overlapping, touching);
        }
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

    // A substituted font would give a different face; refuse rather than write it.
    if (!NumeralRingFontInstalled(kFaceDesign)) {
        std::fprintf(stderr, "font \"%s\" is not installed\n", kFaceDesign.fontFamily);
        return 1;
    }
    ReportNumerals();

    QFile out(QString::fromLocal8Bit(argv[1]));
    const QByteArray bytes = bmp::faceFile();
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
