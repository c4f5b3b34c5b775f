// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A picture of 32-bit pixels (colour 0x00RRGGBB) with its drawing surface.
#pragma once

#include "framework/Types.h"

#include <memory>
#include <string>

class QImage;
class TCanvas;

class TBitmap {
  public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const;
    int Height() const;
    bool Empty() const { return Width() == 0 || Height() == 0; }
    // A new picture of this size, all black.
    void SetSize(int width, int height);
    // Loads a bitmap built into the program; throws Exception when it is missing.
    void LoadFromResource(const std::string& name);

    TCanvas* Canvas() const { return canvas_.get(); }

  private:
    // The pixels themselves, for the canvas that draws on them and the image that shows them.
    friend class TCanvas;
    friend class TImage;
    QImage& Image() { return *image_; }
    const QImage& Image() const { return *image_; }

    std::unique_ptr<QImage> image_;
    std::unique_ptr<TCanvas> canvas_;
};
