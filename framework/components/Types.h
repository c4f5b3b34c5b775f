// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Small value types shared by the controls.
#pragma once

#include <cstdint>
#include <functional>

// 0x00RRGGBB.
using TColor = std::uint32_t;
constexpr TColor RGBColor(int r, int g, int b) {
    return (TColor(r) << 16) | (TColor(g) << 8) | TColor(b);
}
constexpr TColor clBlack = RGBColor(0, 0, 0);
constexpr TColor clAqua = RGBColor(0, 255, 255);
constexpr TColor clRed = RGBColor(255, 0, 0);
constexpr TColor clYellow = RGBColor(255, 255, 0);
constexpr TColor clFuchsia = RGBColor(255, 0, 255);
constexpr TColor clWindowText = clBlack;
// No colour at all: a background that is never painted.
constexpr TColor clNone = 0x1FFFFFFF;

// A rectangle with exclusive right and bottom edges.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};
inline TRect Rect(int left, int top, int right, int bottom) {
    return {left, top, right, bottom};
}

struct TPoint {
    int X = 0, Y = 0;
    bool operator==(const TPoint&) const = default;
};

class TObject {
  public:
    virtual ~TObject() = default;
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };
// The keys and buttons held during a mouse event. The clock ignores them, so the layer
// always passes an empty set.
using TShiftState = unsigned;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
