// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A picture of 32-bit pixels (colour 0x00RRGGBB) with its drawing surface.
//
// The program works in the picture's own pixels. On a screen with more than one device pixel
// per pixel the picture also keeps a sharp copy at that resolution: every drawing step is drawn
// on it again at that scale (lines through the scaled points with a pen as much wider, copies
// from the sources' sharp copies), and a built-in picture's sharp copy is drawn from the best
// source it has. Reading always reads the picture's own pixels. At one device pixel per pixel
// there is no sharp copy and nothing extra is drawn.
#pragma once

#include "framework/Types.h"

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
    // screen it is scaled smoothly.
    void LoadFromResource(const std::string& name);
    // The same, scaled on a finer screen from `larger`, a built-in PNG of the same picture with
    // more pixels (when it is there). `larger` names a string that lives as long as the program.
    void LoadFromResource(const std::string& name, std::string_view larger);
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
    const QImage& Image() const;
    QImage Decoded() const;
    // Takes the pixels of a built-in picture; what a finer screen shows is the caller's to say.
    void LoadPixels(const std::string& name);
    // Reading needs no decoded copy: a built-in picture is read where the program keeps it.
    // (x, y) and the `count` pixels from it must lie inside the picture.
    std::uint32_t Pixel(int x, int y) const;
    void ReadRow(int x, int y, int count, std::uint32_t* out) const;

    // One drawing step, kept to draw the picture again at another resolution.
    struct Step;
    // Records a step drawn on the picture's own pixels and draws it on the sharp copy.
    void Drawn(const Step& step);
    // The sharp copy shown at `ratio` device pixels per pixel; at 1 there is none.
    void SetRatio(double ratio);
    const QImage* Sharp() const;
    // A picture drawn at ratio 1 needs no sharp copies of its sources.
    void ReleaseSharp() const;

    struct BuiltIn;
    // The pixels, the sharp copy and what it is drawn from; one block, so that a picture at
    // one device pixel per pixel costs no more than its pixels.
    struct Pixels;
    std::unique_ptr<BuiltIn> builtIn_; // null once decoded or drawn on
    std::unique_ptr<Pixels> pixels_;
    std::unique_ptr<TCanvas> canvas_;
};
