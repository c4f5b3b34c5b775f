// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/Bitmap.h"

#include "framework/Canvas.h"
#include "framework/Exception.h"

#include <QImage>

// The picture starts as a null QImage, so Width and Height are 0 and Empty holds until SetSize or
// a load gives it pixels; the canvas keeps a reference back to this bitmap.
TBitmap::TBitmap()
    : image_(std::make_unique<QImage>()), canvas_(std::make_unique<TCanvas>(*this)) {}
TBitmap::~TBitmap() = default;

int TBitmap::Width() const {
    return image_->width();
}
int TBitmap::Height() const {
    return image_->height();
}

void TBitmap::SetSize(int width, int height) {
    *image_ = QImage(width, height, QImage::Format_RGB32);
    image_->fill(Qt::black);
}

// Decodes into a local image first, so a failed load throws with the old pixels untouched.
void TBitmap::LoadFromResource(const std::string& name) {
    QImage loaded(QString::fromStdString(name));
    if (loaded.isNull())
        throw Exception("Cannot load the picture " + name);
    *image_ = loaded.convertToFormat(QImage::Format_RGB32);
}
