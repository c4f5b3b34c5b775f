// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A picture's sharp copy for screens with more than one device pixel per pixel.
#include "framework/Bitmap.h"
#include "framework/NumeralRingPainter.h"
#include "framework/QtConvert.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

int Scaled(int value, double ratio) {
    return int(std::lround(value * ratio));
}

// The device pixels a rectangle of the picture covers: its edges scaled and rounded, so that
// rectangles side by side stay side by side.
QRect DeviceRect(const TRect& rect, double ratio) {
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
    if (!steps_)
        steps_ = std::make_unique<Steps>();
    if (coversAll) {
        origin_ = Origin::Black;
        steps_->count = 0;
    } else if (origin_ == Origin::Loaded && !design_) {
        // The picture as loaded is no longer what lies under the steps.
        origin_ = Origin::Lost;
    }
    if (origin_ != Origin::Lost) {
        if (steps_->count < kMaxSteps)
            steps_->step[std::size_t(steps_->count++)] = step;
        else
            origin_ = Origin::Lost;
    }
    if (sharp_)
        DrawStep(*sharp_, step, ratio_);
}

void TBitmap::SetRatio(double ratio) {
    if (ratio == 1.0) {
        sharp_.reset();
        ratio_ = 1.0;
        return;
    }
    SharpAt(ratio);
}

const QImage& TBitmap::SharpAt(double ratio) const {
    if (!sharp_ || ratio_ != ratio) {
        ratio_ = ratio;
        sharp_ = std::make_unique<QImage>(DrawSharp(ratio));
    }
    return *sharp_;
}

void TBitmap::ReleaseSharp() const {
    sharp_.reset();
    ratio_ = 1.0;
}

QImage TBitmap::DrawSharp(double ratio) const {
    const QSize size(Scaled(Width(), ratio), Scaled(Height(), ratio));
    if (origin_ == Origin::Lost)
        return Image().scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage sharp = origin_ == Origin::Loaded ? DrawLoadedSharp(ratio) : Black(size);
    for (int i = 0; steps_ && i < steps_->count; ++i)
        DrawStep(sharp, steps_->step[std::size_t(i)], ratio);
    return sharp;
}

QImage TBitmap::DrawLoadedSharp(double ratio) const {
    const QSize size(Scaled(Width(), ratio), Scaled(Height(), ratio));
    QImage source;
    if (design_ && NumeralRingFontInstalled(*design_))
        source = DrawNumeralRing(*design_, ratio);
    else if (!larger_.empty())
        source = ReadBuiltInBitmap(std::string(larger_), "PNG");
    if (source.isNull())
        source = Decoded();
    if (source.size() != size)
        source = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return source.convertToFormat(QImage::Format_RGB32);
}

void TBitmap::DrawStep(QImage& target, const Step& step, double ratio) const {
    switch (step.kind) {
    case Step::Dot: {
        const QRect dot =
            DeviceRect({step.from.X, step.from.Y, step.from.X + 1, step.from.Y + 1}, ratio)
                .intersected(target.rect());
        for (int y = dot.top(); y <= dot.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(target.scanLine(y)) + dot.left(), dot.width(),
                        QRgb(step.color | 0xFF000000u));
        return;
    }
    case Step::Line: {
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
        const QImage& source = step.source == this ? target : step.source->SharpAt(ratio);
        const int left =
            std::clamp(Scaled(step.src.Left, ratio), 0, std::max(0, source.width() - dest.width()));
        const int top = std::clamp(Scaled(step.src.Top, ratio), 0,
                                   std::max(0, source.height() - dest.height()));
        const QRect block = QRect(QPoint(left, top), dest.size()).intersected(source.rect());
        // Within one picture the block is taken first, as the copy reads it before writing.
        const QImage taken = step.source == this ? source.copy(block) : QImage();
        const QImage& from = step.source == this ? taken : source;
        const QPoint at = step.source == this ? QPoint(0, 0) : block.topLeft();
        const auto bytes = std::size_t(block.width()) * sizeof(QRgb);
        for (int row = 0; row < block.height(); ++row)
            std::memcpy(target.scanLine(dest.top() + row) + dest.left() * int(sizeof(QRgb)),
                        from.constScanLine(at.y() + row) + at.x() * int(sizeof(QRgb)), bytes);
        return;
    }
    }
}
