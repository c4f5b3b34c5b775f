// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/drawing/Canvas.h"

#include "framework/components/Exception.h"
#include "framework/components/QtConvert.h"
#include "framework/drawing/Bitmap.h"

#include <QImage>
#include <algorithm>

// Draws on a bitmap's own pixels and passes the result on. SetPixel, CopyRect and LineTo change
// the image first, then report to the bitmap for its sharp copy, and last call Changed, so a
// listener that repaints finds both up to date.
TCanvas::TCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}

TColor TCanvas::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= bitmap_.Width() || y >= bitmap_.Height())
        return clNone; // outside the picture, as reading past a bitmap's edge does
    std::uint32_t pixel;
    bitmap_.ReadRow(x, y, 1, &pixel);
    // Drops the opaque top byte that SetPixel writes, so a colour reads back as plain 0x00RRGGBB.
    return static_cast<TColor>(pixel) & 0x00FFFFFFu;
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    QImage& image = bitmap_.Image();
    if (!image.valid(x, y))
        return;
    image.setPixel(x, y, static_cast<QRgb>(color) | 0xFF000000u);
    bitmap_.DrawnOver({x, y, x + 1, y + 1});
    Changed({x, y, x + 1, y + 1});
}

void TCanvas::CheckInside(const TRect& rect, const char* what) const {
    if (rect.Left < 0 || rect.Top < 0 || rect.Right > bitmap_.Width() ||
        rect.Bottom > bitmap_.Height())
        throw Exception(std::string("CopyRect: the ") + what + " rectangle leaves its picture");
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& srcRect) {
    if (dest.Width() != srcRect.Width() || dest.Height() != srcRect.Height())
        throw Exception("CopyRect: scaling is not supported");
    // Comes before the bounds checks, so an empty copy is accepted wherever it lies.
    if (dest.Width() <= 0 || dest.Height() <= 0)
        return;
    CheckInside(dest, "destination");
    source.CheckInside(srcRect, "source");

    // The destination first: drawing on a built-in picture decodes it, and the source may be
    // that same picture.
    QImage& to = bitmap_.Image();
    for (int row = 0; row < dest.Height(); ++row) {
        auto* dst = reinterpret_cast<QRgb*>(to.scanLine(dest.Top + row));
        source.bitmap_.ReadRow(srcRect.Left, srcRect.Top + row, dest.Width(), dst + dest.Left);
    }
    // A copy within the picture cannot be kept as a step: the picture would be its own source, and
    // its version changes with the copy itself.
    if (&source.bitmap_ == &bitmap_)
        bitmap_.DrawnOver(dest);
    else
        bitmap_.Drawn({.source = &source.bitmap_, .dest = dest, .src = srcRect});
    Changed(dest);
}

void TCanvas::MoveTo(int x, int y) {
    penPos_ = {x, y};
}

void TCanvas::LineTo(int x, int y) {
    QImage& image = bitmap_.Image();
    // Without pixels nothing is drawn or recorded, yet the change is still reported and the pen
    // still moves.
    if (!image.isNull()) {
        const TBitmap::Step line{
            .from = penPos_, .to = {x, y}, .color = pen_.Color, .width = pen_.Width};
        TBitmap::DrawLine(image, line, 1.0);
        bitmap_.Drawn(line);
    }
    // A full pen width on each side covers the stroke and its round caps; the extra 1 is there
    // because right and bottom are exclusive. From x 10 to 20 with width 3, the range is 7 to 24.
    const int margin = std::max(1, int(pen_.Width));
    Changed({std::min(penPos_.X, x) - margin, std::min(penPos_.Y, y) - margin,
             std::max(penPos_.X, x) + margin + 1, std::max(penPos_.Y, y) + margin + 1});
    penPos_ = {x, y};
}

void TCanvas::Changed(const TRect& rect) {
    if (OnChange)
        OnChange(rect);
}
