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

#include <array>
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
    // Reading needs no decoded copy: a built-in picture is read where the program keeps it.
    // (x, y) and the `count` pixels from it must lie inside the picture.
    std::uint32_t Pixel(int x, int y) const;
    void ReadRow(int x, int y, int count, std::uint32_t* out) const;

    // One drawing step, kept to draw the picture again at another resolution.
    struct Step {
        enum Kind { Copy, Line, Dot } kind = Dot;
        const TBitmap* source = nullptr; // Copy: read from; must outlive this picture's steps
        TRect dest, src;                 // Copy
        TPoint from, to;                 // Line; a Dot at `from`
        TColor color = clBlack;
        int width = 1;

        static Step CopyOf(const TBitmap* source, const TRect& dest, const TRect& src) {
            Step step;
            step.kind = Copy;
            step.source = source;
            step.dest = dest;
            step.src = src;
            return step;
        }
        static Step LineOf(TPoint from, TPoint to, TColor color, int width) {
            Step step;
            step.kind = Line;
            step.from = from;
            step.to = to;
            step.color = color;
            step.width = width;
            return step;
        }
        static Step DotOf(TPoint at, TColor color) {
            Step step;
            step.from = at;
            step.color = color;
            return step;
        }
    };
    // Records a step drawn on the picture's own pixels and draws it on the sharp copy.
    void Drawn(const Step& step);
    // The sharp copy shown at `ratio` device pixels per pixel; at 1 there is none.
    void SetRatio(double ratio);
    const QImage* Sharp() const { return sharp_.get(); }
    // The sharp copy at `ratio`, made now if it was made for another ratio.
    const QImage& SharpAt(double ratio) const;
    // A picture drawn at ratio 1 needs no sharp copies of its sources.
    void ReleaseSharp() const;
    QImage DrawSharp(double ratio) const;
    QImage DrawLoadedSharp(double ratio) const;
    void DrawStep(QImage& target, const Step& step, double ratio) const;

    struct BuiltIn;
    std::unique_ptr<BuiltIn> builtIn_; // null once decoded or drawn on
    std::unique_ptr<QImage> image_;
    std::unique_ptr<TCanvas> canvas_;

    // What the picture holds: the built-in picture or black, then the steps drawn since it
    // was last covered whole (a minute's drawing takes about a dozen). More steps than fit mean
    // its sharp copy is enlarged instead. Only a picture that is drawn on keeps steps.
    static constexpr int kMaxSteps = 20;
    enum class Origin { Black, Loaded, Lost } origin_ = Origin::Black;
    struct Steps {
        std::array<Step, kMaxSteps> step{};
        int count = 0;
    };
    std::unique_ptr<Steps> steps_;
    std::string_view larger_;
    const TNumeralRing* design_ = nullptr;
    mutable double ratio_ = 1.0;
    mutable std::unique_ptr<QImage> sharp_;
};
