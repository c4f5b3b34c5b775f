// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Inside a picture: its pixels and its sharp copy for screens with more than one device pixel
// per pixel, with the steps that copy is drawn again from. For the picture and its canvas only.
#pragma once

#include "framework/Bitmap.h"

#include <QImage>
#include <array>
#include <memory>
#include <string_view>

struct TBitmap::Step {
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

struct TBitmap::Pixels {
    QImage image;

    // What the picture holds: the built-in picture or black, then the steps drawn since it
    // was last covered whole (a minute's drawing takes about a dozen). More steps than fit mean
    // its sharp copy is enlarged instead. Only a picture that is drawn on keeps steps.
    static constexpr int kMaxSteps = 20;
    enum class Origin { Black, Loaded, Lost } origin = Origin::Black;
    struct Steps {
        std::array<Step, kMaxSteps> step{};
        int count = 0;
    };
    std::unique_ptr<Steps> steps;
    std::string_view larger;
    const TNumeralRing* design = nullptr;

    // The sharp copy and the ratio it was drawn at; none at ratio 1.
    double sharpRatio = 1.0;
    std::unique_ptr<QImage> sharp;

    // The picture of `bitmap` is covered whole by `from`, drawn on a finer screen from
    // `largerCrop` or `ringDesign` when given; the steps before are gone, and a sharp copy is
    // drawn again from what the picture now holds.
    void Cover(const TBitmap& bitmap, Origin from, std::string_view largerCrop,
               const TNumeralRing* ringDesign = nullptr);
    // The sharp copy at `ratio`, made now if it was made for another ratio.
    const QImage& SharpAt(const TBitmap& bitmap, double ratio);
    // The sharp copy drawn afresh at `ratio`: what was loaded or black, then the steps.
    QImage DrawSharp(const TBitmap& bitmap, double ratio) const;
    QImage DrawLoadedSharp(const TBitmap& bitmap, double ratio) const;
    // Draws `step` on `target`, the sharp copy of `bitmap` at `ratio`.
    void DrawStep(const TBitmap& bitmap, QImage& target, const Step& step, double ratio) const;
};
