// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/components/Image.h"

#include "framework/components/QtConvert.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

TImage::TImage(TComponent* AOwner) : TControl(AOwner), picture_(std::make_unique<TBitmap>()) {
    picture_->Canvas()->OnChange = [this](const TRect& rect) { InvalidateRect(rect); };
}

TImage::~TImage() = default;

TCanvas* TImage::GetCanvas() const {
    if (picture_->Empty())
        picture_->SetSize(width_, height_);
    return picture_->Canvas();
}

void TImage::TakePictureSize() {
    SetBounds(left_, top_, picture_->Width(), picture_->Height());
    Invalidate();
}

void TImage::ShowAtRatio(double ratio) {
    // A hidden picture is drawn at the ratio when a shown one is copied from it.
    if (visible_ || ratio == 1.0)
        picture_->SetRatio(ratio);
}

void TImage::Paint(QPainter& painter, const QRect& dirty) {
    // The sharp copy made for the screen's ratio (see TBitmap), or the picture itself.
    const QImage* sharp = picture_->SharpAt(painter.device()->devicePixelRatio());
    const QImage& shown = sharp ? *sharp : picture_->Image();
    const double ratio = sharp ? painter.device()->devicePixelRatio() : 1.0;
    const QRect area = dirty & QRect(left_, top_, picture_->Width(), picture_->Height());
    if (area.isEmpty())
        return;
    // The pixels under the area, whole; drawn one to one.
    const int x0 = int(std::floor((area.left() - left_) * ratio));
    const int y0 = int(std::floor((area.top() - top_) * ratio));
    const int x1 = std::min(shown.width(), int(std::ceil((area.right() + 1 - left_) * ratio)));
    const int y1 = std::min(shown.height(), int(std::ceil((area.bottom() + 1 - top_) * ratio)));
    const QRectF source(x0, y0, x1 - x0, y1 - y0);
    const QRectF target(left_ + x0 / ratio, top_ + y0 / ratio, source.width() / ratio,
                        source.height() / ratio);
    painter.drawImage(target, shown, source);
}
