// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A picture's sharp copy for screens with more than one device pixel per pixel.
#include "framework/drawing/BitmapSharp.h"

#include "framework/components/QtConvert.h"
#include "framework/drawing/NumeralRingPainter.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// Keeps a picture's sharp copy in step with the picture's own pixels. Drawn and DrawnOver put a
// drawing on the copy at once, if there is one, and either record it as a step or give the record
// up. DrawSharp rebuilds the copy from the origin plus the recorded steps, in order. This can
// reach into other pictures, because DrawStep asks a step's source for its own sharp copy, which
// may have to be made first.
int Scaled(int value, double ratio) {
    return int(std::lround(value * ratio));
}

// The device pixels a rectangle of the picture covers: its edges scaled and rounded, so that
// rectangles side by side stay side by side.
QRect DeviceRect(const TRect& rect, double ratio) {
    // At ratio 1.5 the span 1 to 3 becomes 2 to 5, and its neighbour 3 to 4 becomes 5 to 6.
    // Scaling that neighbour's width by itself would give 2, overlapping whatever starts at 4.
    const int left = Scaled(rect.Left, ratio);
    const int top = Scaled(rect.Top, ratio);
    return QRect(left, top, Scaled(rect.Right, ratio) - left, Scaled(rect.Bottom, ratio) - top);
}

} // namespace

void TBitmap::DrawLine(QImage& target, const Step& line, double ratio) {
    QPainter painter(&target);
    // The pen as much wider as the ratio, fractions kept: rounded to whole device pixels, a
    // stroke would come out up to a fifth heavier than the picture enlarged (2.5 drawn as 3).
    // Where it comes out whole, as at ratios 1 and 2, it is the whole pen it always was.
    QPen pen(ToQColor(line.color), std::max(1.0, std::max(1, line.width) * ratio));
    // Each line is drawn by itself, so the round caps close the corner where one line starts at
    // the end of another.
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawLine(QPointF(line.from.X * ratio, line.from.Y * ratio),
                     QPointF(line.to.X * ratio, line.to.Y * ratio));
}

void TBitmap::Drawn(const Step& step) {
    Pixels& pixels = *pixels_;
    ++pixels.version;
    std::vector<Step>& steps = pixels.steps;
    if (step.source && step.dest.Left <= 0 && step.dest.Top <= 0 && step.dest.Right >= Width() &&
        step.dest.Bottom >= Height()) {
        // The copy hides everything drawn before, so the record restarts with it as the first
        // step. This also brings an Enlarged picture back to being drawn from steps.
        pixels.origin = Pixels::Origin::Black; // covered whole
        steps.clear();
    }
    if (pixels.origin != Pixels::Origin::Enlarged) {
        if (steps.size() < Pixels::kMaxSteps) {
            steps.push_back(step);
            steps.back().sourceVersion = step.source ? step.source->pixels_->version : 0;
        } else {
            // The 21st step since the last cover drops the whole record, as losing only the oldest
            // would lose its ink. The picture's own pixels already hold all the steps.
            pixels.origin = Pixels::Origin::Enlarged;
            steps.clear();
        }
    }
    if (pixels.sharp)
        pixels.DrawStep(*pixels.sharp, step, pixels.sharpRatio);
}

void TBitmap::DrawnOver(const TRect& rect) {
    Pixels& pixels = *pixels_;
    ++pixels.version;
    pixels.origin = Pixels::Origin::Enlarged;
    pixels.steps.clear();
    if (!pixels.sharp)
        return;
    QPainter painter(pixels.sharp.get());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Reads the picture's own pixels, so the change must already be in them.
    painter.drawImage(DeviceRect(rect, pixels.sharpRatio), pixels.image, ToQRect(rect));
}

void TBitmap::SetRatio(double ratio) {
    // At 1 only the copy goes; origin and steps stay, so a later ratio can rebuild it.
    if (ratio != 1.0)
        pixels_->SharpAt(*this, ratio);
    else
        pixels_->sharp.reset();
}

const QImage* TBitmap::SharpAt(double ratio) const {
    return pixels_->sharp && pixels_->sharpRatio == ratio ? pixels_->sharp.get() : nullptr;
}

void TBitmap::Pixels::Cover(const TBitmap& bitmap, Origin from, std::string_view largerCrop,
                            const TNumeralRing* ringDesign) {
    ++version;
    origin = from;
    steps.clear();
    // Only the view is kept, so the name's characters must outlive the picture.
    larger = largerCrop;
    design = ringDesign;
    if (sharp)
        *sharp = DrawSharp(bitmap, sharpRatio);
}

const QImage& TBitmap::Pixels::SharpAt(const TBitmap& bitmap, double ratio) {
    if (!sharp || sharpRatio != ratio) {
        sharpRatio = ratio;
        sharp = std::make_unique<QImage>(DrawSharp(bitmap, ratio));
    }
    return *sharp;
}

QImage TBitmap::Pixels::DrawSharp(const TBitmap& bitmap, double ratio) const {
    const QSize size(Scaled(bitmap.Width(), ratio), Scaled(bitmap.Height(), ratio));
    QImage drawn;
    if (origin == Origin::Black) {
        drawn = QImage(size, QImage::Format_RGB32);
        drawn.fill(Qt::black);
    } else {
        // Tries the design, then the larger crop; a null image from either falls back to the
        // picture's own pixels. An Enlarged picture goes straight to those.
        if (origin == Origin::Loaded && design && NumeralRingFontInstalled(*design))
            drawn = DrawNumeralRing(*design, ratio);
        else if (origin == Origin::Loaded && !larger.empty())
            drawn = ReadBuiltInBitmap(std::string(larger), "PNG");
        if (drawn.isNull())
            drawn = bitmap.Decoded();
        if (drawn.size() != size)
            drawn = drawn.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        drawn = std::move(drawn).convertToFormat(QImage::Format_RGB32);
    }
    for (const Step& step : steps) {
        assert((!step.source || step.source->pixels_->version == step.sourceVersion) &&
               "a picture copied from was changed before its copy was drawn again");
        DrawStep(drawn, step, ratio);
    }
    return drawn;
}

void TBitmap::Pixels::DrawStep(QImage& target, const Step& step, double ratio) const {
    if (!step.source) {
        DrawLine(target, step, ratio);
        return;
    }
    const QRect dest = DeviceRect(step.dest, ratio).intersected(target.rect());
    if (dest.isEmpty())
        return;
    const QImage& source = step.source->pixels_->SharpAt(*step.source, ratio);
    // Rounding can push the source past its edge. At ratio 1.5 a source 4 wide has 6 device
    // pixels; its column 3 starts at 5, but a destination of column 0 is 2 wide, so the start is
    // clamped to 4.
    const int left =
        std::clamp(Scaled(step.src.Left, ratio), 0, std::max(0, source.width() - dest.width()));
    const int top =
        std::clamp(Scaled(step.src.Top, ratio), 0, std::max(0, source.height() - dest.height()));
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(dest.topLeft(), source, QRect(QPoint(left, top), dest.size()));
}
