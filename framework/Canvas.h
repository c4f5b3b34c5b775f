// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Drawing on a bitmap: single pixels, rectangle copies and lines with a pen.
// No antialiasing anywhere, so every colour drawn is a colour that was asked for.
#pragma once

#include "framework/Property.h"
#include "framework/Types.h"

#include <functional>

class TBitmap;

class TPen {
  private:
    TColor GetColor() const { return color_; }
    void SetColor(TColor value) { color_ = value; }
    int GetWidth() const { return width_; }
    void SetWidth(int value) { width_ = value; }

  public:
    Property<TPen, TColor, &TPen::GetColor, &TPen::SetColor> Color{this};
    Property<TPen, int, &TPen::GetWidth, &TPen::SetWidth> Width{this};

  private:
    TColor color_ = clBlack;
    int width_ = 1;
};

class TCanvas {
  public:
    explicit TCanvas(TBitmap& bitmap);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TColor GetPixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // `Canvas->Pixels[x][y]`, read and written, as the drawing steps are described.
    class PixelRef {
      public:
        PixelRef(TCanvas& canvas, int x, int y) : canvas_(canvas), x_(x), y_(y) {}
        operator TColor() const { return canvas_.GetPixel(x_, y_); }
        PixelRef& operator=(TColor color) {
            canvas_.SetPixel(x_, y_, color);
            return *this;
        }

      private:
        TCanvas& canvas_;
        int x_, y_;
    };
    class PixelColumn {
      public:
        PixelColumn(TCanvas& canvas, int x) : canvas_(canvas), x_(x) {}
        PixelRef operator[](int y) const { return PixelRef{canvas_, x_, y}; }

      private:
        TCanvas& canvas_;
        int x_;
    };
    class PixelGrid {
      public:
        explicit PixelGrid(TCanvas& canvas) : canvas_(canvas) {}
        PixelColumn operator[](int x) const { return PixelColumn{canvas_, x}; }

      private:
        TCanvas& canvas_;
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
