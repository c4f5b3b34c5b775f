// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Drawing on a bitmap: single pixels, rectangle copies and lines with a pen.
// No antialiasing anywhere, so every colour drawn is a colour that was asked for.
#pragma once

#include "framework/components/Types.h"

#include <functional>

class TBitmap;

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

class TCanvas {
  public:
    explicit TCanvas(TBitmap& bitmap);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TColor GetPixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // `Canvas->Pixels[x][y]`, read and written, as the drawing steps are described.
    struct PixelRef {
        TCanvas& canvas;
        int x, y;
        operator TColor() const { return canvas.GetPixel(x, y); }
        PixelRef& operator=(TColor color) {
            canvas.SetPixel(x, y, color);
            return *this;
        }
    };
    struct PixelColumn {
        TCanvas& canvas;
        int x;
        PixelRef operator[](int y) const { return {canvas, x, y}; }
    };
    struct PixelGrid {
        TCanvas& canvas;
        PixelColumn operator[](int x) const { return {canvas, x}; }
    };
    const PixelGrid Pixels{*this};

    // Copies source's srcRect onto dest of this canvas. Both must have the same size
    // and lie inside their pictures: the layer neither scales nor clips.
    void CopyRect(const TRect& dest, const TCanvas& source, const TRect& srcRect);

    TPen* const Pen = &pen_;
    void MoveTo(int x, int y);
    void LineTo(int x, int y);

    // Told of every change, in picture coordinates, so that only that part is repainted.
    std::function<void(const TRect&)> OnChange;

  private:
    void Changed(const TRect& rect);
    void CheckInside(const TRect& rect, const char* what) const;

    TBitmap& bitmap_;
    TPen pen_;
    TPoint penPos_;
};
