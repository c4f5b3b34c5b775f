// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A control that shows a picture at its top-left corner, unscaled.
#pragma once

#include "framework/components/Control.h"
#include "framework/drawing/Bitmap.h"
#include "framework/drawing/Canvas.h"

#include <memory>
#include <string>
#include <string_view>

class TImage : public TControl {
  private:
    TCanvas* GetCanvas() const;

  public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    TBitmap* Picture() const { return picture_.get(); }
    // The picture's drawing surface; an image without a picture first gets one of its own size.
    ReadOnlyProperty<TImage, TCanvas*, &TImage::GetCanvas> Canvas{this};
    TRect ClientRect() const { return {0, 0, width_, height_}; }

    // Loads a built-in picture and takes its size; on a finer screen the picture is drawn from
    // `finer` as TBitmap's overloads say.
    template <class... Finer>
    void LoadFromResource(const std::string& name, const Finer&... finer) {
        picture_->LoadFromResource(name, finer...);
        TakePictureSize();
    }

    void ShowAtRatio(double ratio) override;
    void Paint(QPainter& painter, const QRect& dirty) override;

  private:
    void TakePictureSize();

    std::unique_ptr<TBitmap> picture_;
};
