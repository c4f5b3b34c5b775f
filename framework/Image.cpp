// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/Image.h"

#include "framework/QtConvert.h"

#include <QImage>
#include <QPainter>

// Shows a bitmap as a control. Drawing on the picture's canvas invalidates the rectangle it
// touched, and Paint then copies just the dirty part of the bitmap.
TImage::TImage(TComponent* AOwner) : TControl(AOwner), picture_(std::make_unique<TBitmap>()) {
    picture_->Canvas()->OnChange = [this](const TRect& rect) { InvalidateRect(rect); };
}

TImage::~TImage() = default;

TCanvas* TImage::GetCanvas() const {
    if (picture_->Empty())
        picture_->SetSize(width_, height_);
    return picture_->Canvas();
}

void TImage::LoadFromResource(const std::string& name) {
    picture_->LoadFromResource(name);
    SetBounds(left_, top_, picture_->Width(), picture_->Height());
    Invalidate();
}

void TImage::Paint(QPainter& painter, const QRect& dirty) const {
    const QImage& image = picture_->Image();
    const QRect area = dirty & QRect(left_, top_, image.width(), image.height());
    if (area.isEmpty())
        return;
    // The source is the same area in the bitmap's own coordinates: with the control at 10,20, an
    // area starting at 15,25 reads from 5,5.
    painter.drawImage(area.topLeft(), image, area.translated(-left_, -top_));
}
