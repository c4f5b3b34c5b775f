// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A picture of 32-bit pixels (colour 0x00RRGGBB) with its drawing surface.
#pragma once

#include "framework/Types.h"

#include <cstdint>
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
    // A built-in picture is decoded into them the first time they are needed.
    friend class TCanvas;
    friend class TImage;
    QImage& Image();
    const QImage& Image() const;
    // Reading needs no decoded copy: a built-in picture is read where the program keeps it.
    // (x, y) and the `count` pixels from it must lie inside the picture.
    std::uint32_t Pixel(int x, int y) const;
    void ReadRow(int x, int y, int count, std::uint32_t* out) const;

    struct BuiltIn;
    std::unique_ptr<BuiltIn> builtIn_; // null once decoded or drawn on
    std::unique_ptr<QImage> image_;
    std::unique_ptr<TCanvas> canvas_;
};
