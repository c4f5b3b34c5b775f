// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A picture's sharp copy for screens with more than one device pixel per pixel.
#include "framework/BitmapSharp.h"

#include "framework/NumeralRingPainter.h"
#include "framework/QtConvert.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Rounds to the nearest device pixel, halves away from zero: 3 at ratio 1.5 is 4.5 and becomes 5.
int Scaled(int value, double ratio) {
    return int(std::lround(value * ratio));
}

// The device pixels a rectangle of the picture covers: its edges scaled and rounded, so that
// rectangles side by side stay side by side.
QRect DeviceRect(const TRect& rect, double ratio) {
    // At ratio 1.5 the columns 0-1 and 1-2 get edges 0, 2 and 3, so they are 2 and 1 pixels wide
    // and still touch. Scaling the widths themselves would make both 2 and overlap.
    const int left = Scaled(rect.Left, ratio);
    const int top = Scaled(rect.Top, ratio);
    return QRect(left, top, Scaled(rect.Right, ratio) - left, Scaled(rect.Bottom, ratio) - top);
}

QImage Black(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

} // namespace

void TBitmap::Drawn(const Step& step) {
    const bool coversAll = step.kind == Step::Copy && step.dest.Left <= 0 && step.dest.Top <= 0 &&
                           step.dest.Right >= Width() && step.dest.Bottom >= Height();
    Pixels& pixels = *pixels_;
    if (!pixels.steps)
        pixels.steps = std::make_unique<Pixels::Steps>();
    // A copy over the whole picture hides what lay beneath, so the list starts again on black with
    // this copy as its first step. That also brings a Lost picture back to being redrawn from
    // steps.
    if (coversAll) {
        pixels.origin = Pixels::Origin::Black;
        pixels.steps->count = 0;
    } else if (pixels.origin == Pixels::Origin::Loaded && !pixels.design) {
        // The picture as loaded is no longer what lies under the steps.
        pixels.origin = Pixels::Origin::Lost;
    }
    // A Lost picture records nothing more. The step after the 20th since the last cover does not
    // fit and makes the picture Lost.
    if (pixels.origin != Pixels::Origin::Lost) {
        if (pixels.steps->count < Pixels::kMaxSteps)
            pixels.steps->step[std::size_t(pixels.steps->count++)] = step;
        else
            pixels.origin = Pixels::Origin::Lost;
    }
    // An existing sharp copy gets just this step, at its own ratio, whatever the origin has
    // become; the list serves only a redraw from scratch.
    if (pixels.sharp)
        pixels.DrawStep(*this, *pixels.sharp, step, pixels.sharpRatio);
}

void TBitmap::SetRatio(double ratio) {
    if (ratio == 1.0) {
        ReleaseSharp();
        return;
    }
    pixels_->SharpAt(*this, ratio);
}

const QImage* TBitmap::Sharp() const {
    return pixels_->sharp.get();
}

// Only the drawn copy goes. Origin and steps stay, so SharpAt can build it again.
void TBitmap::ReleaseSharp() const {
    pixels_->sharp.reset();
    pixels_->sharpRatio = 1.0;
}

void TBitmap::Pixels::Cover(const TBitmap& bitmap, Origin from, std::string_view largerCrop,
                            const TNumeralRing* ringDesign) {
    // Origin, steps and sources are all set before DrawSharp runs, since it reads them.
    origin = from;
    if (steps)
        steps->count = 0;
    larger = largerCrop;
    design = ringDesign;
    if (sharp)
        *sharp = DrawSharp(bitmap, sharpRatio);
}

const QImage& TBitmap::Pixels::SharpAt(const TBitmap& bitmap, double ratio) {
    // A change of ratio forces a full redraw; at the same ratio Drawn and Cover have kept the copy
    // up to date.
    if (!sharp || sharpRatio != ratio) {
        sharpRatio = ratio;
        sharp = std::make_unique<QImage>(DrawSharp(bitmap, ratio));
    }
    return *sharp;
}

QImage TBitmap::Pixels::DrawSharp(const TBitmap& bitmap, double ratio) const {
    const QSize size(Scaled(bitmap.Width(), ratio), Scaled(bitmap.Height(), ratio));
    // The picture's own pixels already contain the steps, so they are enlarged without smoothing
    // and nothing is replayed.
    if (origin == Origin::Lost)
        return bitmap.Image().scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage drawn = origin == Origin::Loaded ? DrawLoadedSharp(bitmap, ratio) : Black(size);
    // Oldest first, as later steps paint over earlier ones.
    for (int i = 0; steps && i < steps->count; ++i)
        DrawStep(bitmap, drawn, steps->step[std::size_t(i)], ratio);
    return drawn;
}

QImage TBitmap::Pixels::DrawLoadedSharp(const TBitmap& bitmap, double ratio) const {
    const QSize size(Scaled(bitmap.Width(), ratio), Scaled(bitmap.Height(), ratio));
    QImage source;
    // The design comes first, but only with its font installed; then the larger PNG. If neither
    // yields an image, the picture's own decoded pixels are enlarged.
    if (design && NumeralRingFontInstalled(*design))
        source = DrawNumeralRing(*design, ratio);
    else if (!larger.empty())
        source = ReadBuiltInBitmap(std::string(larger), "PNG");
    if (source.isNull())
        source = bitmap.Decoded();
    if (source.size() != size)
        source = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return source.convertToFormat(QImage::Format_RGB32);
}

void TBitmap::Pixels::DrawStep(const TBitmap& bitmap, QImage& target, const Step& step,
                               double ratio) const {
    switch (step.kind) {
    case Step::Dot: {
        // A dot grows into the block its pixel covers: (3, 4) at ratio 2 fills columns 6-7 and
        // rows 8-9.
        const QRect dot =
            DeviceRect({step.from.X, step.from.Y, step.from.X + 1, step.from.Y + 1}, ratio)
                .intersected(target.rect());
        for (int y = dot.top(); y <= dot.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(target.scanLine(y)) + dot.left(), dot.width(),
                        QRgb(step.color | 0xFF000000u));
        return;
    }
    case Step::Line: {
        // The inner max lifts a width below 1 to 1, and the outer one keeps at least one device
        // pixel after rounding. The end points stay unrounded.
        QPainter painter(&target);
        // A pen of a whole number of device pixels keeps every stroke the same width.
        QPen pen(ToQColor(step.color), std::max(1, Scaled(std::max(1, step.width), ratio)));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.drawLine(QPointF(step.from.X * ratio, step.from.Y * ratio),
                         QPointF(step.to.X * ratio, step.to.Y * ratio));
        return;
    }
    case Step::Copy: {
        const QRect dest = DeviceRect(step.dest, ratio).intersected(target.rect());
        if (dest.isEmpty())
            return;
        // A copy within the picture reads `target`, because during a full redraw `sharp` does not
        // hold the new image yet. Another picture's sharp copy is made here if it has none at this
        // ratio.
        const QImage& source =
            step.source == &bitmap ? target : step.source->pixels_->SharpAt(*step.source, ratio);
        // Source and destination are rounded separately, so the block can overshoot by a pixel. In
        // a picture 2 wide at ratio 1.5 (3 device pixels), copying column 1 to column 0 gives left
        // 2 and width 2; the clamp moves left to 1.
        const int left =
            std::clamp(Scaled(step.src.Left, ratio), 0, std::max(0, source.width() - dest.width()));
        const int top = std::clamp(Scaled(step.src.Top, ratio), 0,
                                   std::max(0, source.height() - dest.height()));
        const QRect block = QRect(QPoint(left, top), dest.size()).intersected(source.rect());
        // Within one picture the block is taken first, as the copy reads it before writing.
        const QImage taken = step.source == &bitmap ? source.copy(block) : QImage();
        // The taken block begins at its own corner, hence the offset 0, 0.
        const QImage& from = step.source == &bitmap ? taken : source;
        const QPoint at = step.source == &bitmap ? QPoint(0, 0) : block.topLeft();
        const auto bytes = std::size_t(block.width()) * sizeof(QRgb);
        for (int row = 0; row < block.height(); ++row)
            std::memcpy(target.scanLine(dest.top() + row) + dest.left() * int(sizeof(QRgb)),
                        from.constScanLine(at.y() + row) + at.x() * int(sizeof(QRgb)), bytes);
        return;
    }
    }
}
