// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Inside a picture: its pixels and its sharp copy for screens with more than one device pixel
// per pixel. For the picture and its canvas only.
//
// The sharp copy is made when the window shows or moves to a screen of another ratio
// (TBitmap::SetRatio), never while painting, and is drawn from:
// - a built-in picture: the finer source it was loaded with (a numeral ring's design, a larger
//   crop), or its own pixels scaled smoothly;
// - a picture drawn on: black or what last covered it whole, then the lines and the copies from
//   other pictures drawn on it since, each drawn again at the ratio. Anything else drawn on it
//   (a single pixel, a copy within itself, more steps than are kept) makes its sharp copy its
//   own pixels scaled smoothly until it is next covered whole.
// A copy is drawn again from its source's sharp copy, so a picture that has been copied from
// must not change while the copy is kept: the clock loads its face and photographs once and
// only reads them. Debug builds check it whenever kept copies are drawn again.
#pragma once

#include "framework/drawing/Bitmap.h"

#include <QImage>
#include <memory>
#include <string_view>
#include <vector>

// One line or one copy from another picture, in the picture's own pixels.
struct TBitmap::Step {
    const TBitmap* source = nullptr; // a copy from this picture; null for a line
    unsigned sourceVersion = 0;      // the source's version when copied from
    TRect dest, src;                 // a copy
    TPoint from, to;                 // a line
    TColor color = clBlack;
    int width = 1;
};

struct TBitmap::Pixels {
    QImage image;

    // What the sharp copy is drawn from; see above.
    enum class Origin { Black, Loaded, Enlarged } origin = Origin::Black;
    std::string_view larger;
    const TNumeralRing* design = nullptr;
    // The steps since the picture was last covered whole; a minute's drawing takes about a
    // dozen. Only a picture that is drawn on keeps any.
    static constexpr std::size_t kMaxSteps = 20;
    std::vector<Step> steps;
    unsigned version = 0; // counts the changes, for the check on copies' sources

    // The sharp copy and the ratio it was drawn at; none at ratio 1.
    double sharpRatio = 1.0;
    std::unique_ptr<QImage> sharp;

    // The picture of `bitmap` is covered whole by `from`, drawn on a finer screen from
    // `largerCrop` or `ringDesign` when given.
    void Cover(const TBitmap& bitmap, Origin from, std::string_view largerCrop = {},
               const TNumeralRing* ringDesign = nullptr);
    // The sharp copy at `ratio`, made now if it was made for another ratio.
    const QImage& SharpAt(const TBitmap& bitmap, double ratio);
    QImage DrawSharp(const TBitmap& bitmap, double ratio) const;
    void DrawStep(QImage& target, const Step& step, double ratio) const;
};
