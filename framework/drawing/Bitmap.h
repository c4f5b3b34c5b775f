// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A picture of 32-bit pixels (colour 0x00RRGGBB) with its drawing surface.
//
// The program works in the picture's own pixels. On a screen with more than one device pixel
// per pixel the picture also keeps a sharp copy at that resolution, made when the window's
// screen changes and kept up as the picture is drawn on; Bitmap.cpp says from what. Reading
// always reads the picture's own pixels. At one device pixel per pixel there is no sharp copy.
#pragma once

#include "framework/components/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class QImage;
class TCanvas;
struct TNumeralRing;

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
    // Loads a bitmap built into the program; throws Exception when it is missing. On a finer
    // screen it is scaled smoothly, from `larger` when given: a built-in PNG of the same picture
    // with more pixels (when it is there), named by a string that lives as long as the program.
    void LoadFromResource(const std::string& name, std::string_view larger = {});
    // The same, drawn afresh from `design` on a finer screen; `name` is that design drawn at one
    // pixel per pixel. `design` lives as long as the program.
    void LoadFromResource(const std::string& name, const TNumeralRing& design);

    TCanvas* Canvas() const { return canvas_.get(); }

  private:
    // The pixels themselves, for the canvas that draws on them and the image that shows them.
    // A built-in picture is decoded into them the first time they are needed.
    friend class TCanvas;
    friend class TImage;
    QImage& Image();
    QImage Decoded() const;
    // Takes the pixels of a built-in picture and what a finer screen shows it from.
    void Load(const std::string& name, std::string_view larger, const TNumeralRing* design);
    // Reading needs no decoded copy: a built-in picture is read where the program keeps it.
    // (x, y) and the `count` pixels from it must lie inside the picture.
    void ReadRow(int x, int y, int count, std::uint32_t* out) const;

    // One line, or one copy from another picture, in the picture's own pixels: kept to draw
    // the picture again at another resolution.
    struct Step {
        const TBitmap* source = nullptr; // a copy from this picture; null for a line
        unsigned sourceVersion = 0;      // the source's version when copied from
        TRect dest{}, src{};             // a copy
        TPoint from{}, to{};             // a line
        TColor color = clBlack;
        int width = 1;
    };
    // Draws a line at `ratio` device pixels per pixel with the pen as much wider: the canvas
    // draws with it at 1, the sharp copy at its ratio. The one place the pen is set up.
    static void DrawLine(QImage& target, const Step& line, double ratio);
    // Records a step drawn on the picture's own pixels and draws it on the sharp copy.
    void Drawn(const Step& step);
    // Anything else drawn on `rect` of the picture: the sharp copy shows its pixels enlarged.
    void DrawnOver(const TRect& rect);
    // Makes the sharp copy for `ratio` device pixels per pixel; at 1 there is none.
    void SetRatio(double ratio);
    // The sharp copy if it was made for `ratio`, or null.
    const QImage* SharpAt(double ratio) const;

    struct BuiltIn;
    // The pixels, the sharp copy and what it is drawn from; one block, so that a picture at
    // one device pixel per pixel costs no more than its pixels.
    struct Pixels;
    std::unique_ptr<BuiltIn> builtIn_; // null once decoded or drawn on
    std::unique_ptr<Pixels> pixels_;
    std::unique_ptr<TCanvas> canvas_;
};
