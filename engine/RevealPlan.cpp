// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "engine/RevealPlan.h"

#include <array>
#include <cstdint>

namespace {

constexpr int kHalf = 100;
constexpr int kWhole = 200;

// Rows in hourCount order; the windows frame each photograph's subject.
constexpr std::array<PictureRow, 3> kPictureTable{{
    {.photograph = Photograph::Flower,
     .leftShiftX = 0,
     .leftShiftY = 70,
     .rightShiftX = -20,
     .rightShiftY = 40},
    {.photograph = Photograph::Garden,
     .leftShiftX = 0,
     .leftShiftY = 80,
     .rightShiftX = 0,
     .rightShiftY = 50},
    {.photograph = Photograph::CitySquare,
     .leftShiftX = 50,
     .leftShiftY = 0,
     .rightShiftX = 0,
     .rightShiftY = 90},
}};

// Top left corners of the clock picture's quarters.
struct Corner {
    int x;
    int y;
};
constexpr Corner kUpperLeft{0, 0};
constexpr Corner kUpperRight{kHalf, 0};
constexpr Corner kLowerLeft{0, kHalf};
constexpr Corner kLowerRight{kHalf, kHalf};

// The photograph's left-hand and right-hand pieces are its columns 0-99 and 100-199.
constexpr int kLeftColumns = 0;
constexpr int kRightColumns = kHalf;

// A piece of the photograph from its top row down: a quarter is half its height, a strip
// the whole of it. It lands with its top left corner at `to`.
CopyPiece Piece(int firstColumn, int height, Corner to, int shiftX, int shiftY) {
    return {.srcX = firstColumn,
            .srcY = 0,
            .width = kHalf,
            .height = height,
            .dstX = to.x,
            .dstY = to.y,
            .shiftX = shiftX,
            .shiftY = shiftY};
}

// One quarter of the photograph, unshifted, onto the same quarter of the clock.
CopyPiece SameQuarter(Corner quarter) {
    return {.srcX = quarter.x,
            .srcY = quarter.y,
            .width = kHalf,
            .height = kHalf,
            .dstX = quarter.x,
            .dstY = quarter.y};
}

} // namespace

int PictureRowIndex(std::int32_t hourCount) {
    const int r = hourCount % 3;
    return r < 0 ? r + 3 : r;
}

PictureRow PictureRowFor(std::int32_t hourCount) {
    return kPictureTable[PictureRowIndex(hourCount)];
}

std::int32_t NextHourCount(std::int32_t hourCount) {
    // Unsigned arithmetic wraps by definition, and the conversion back is modular.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(hourCount) + 1u);
}

QuadrantPlan PlanQuadrants(const QuadrantFlags& f, const PieceShifts& s) {
    QuadrantPlan plan;
    // The right-hand piece. The first test that holds decides.
    if (f.in12to3 == 1 && f.in3to6 == 0) {
        plan.right = Piece(kRightColumns, kHalf, kLowerRight, s.rightX, s.rightY);
    } else if (f.in12to3 == 1 && f.in3to6 == 1) {
        plan.right = Piece(kRightColumns, kHalf, kLowerLeft, s.rightX, s.rightY);
    } else if (f.in12to3 == 0 && f.in3to6 == 0 && f.in6to9 + f.in9to12 == 1) {
        // Both hands on the left: the whole right half, shifted sideways only.
        plan.right = Piece(kRightColumns, kWhole, kUpperRight, s.rightX, 0);
    } else {
        plan.right = Piece(kRightColumns, kHalf, kUpperRight, s.rightX, s.rightY);
    }
    // The left-hand piece.
    if (f.in9to12 == 1 && f.in6to9 == 0) {
        plan.left = Piece(kLeftColumns, kHalf, kLowerLeft, s.leftX, s.leftY);
    } else if (f.in9to12 == 1 && f.in6to9 == 1) {
        plan.left = Piece(kLeftColumns, kHalf, kLowerRight, s.leftX, s.leftY);
    } else if (f.in9to12 == 0 && f.in6to9 == 0 && f.in12to3 + f.in3to6 == 1) {
        plan.left = Piece(kLeftColumns, kWhole, kUpperLeft, s.leftX, 0);
    } else {
        plan.left = Piece(kLeftColumns, kHalf, kUpperLeft, s.leftX, s.leftY);
    }
    return plan;
}

CopyPiece FullPicturePiece() {
    return {.srcX = 0, .srcY = 0, .width = kWhole, .height = kWhole, .dstX = 0, .dstY = 0};
}

std::optional<CopyPiece> LastMinuteQuarter(int second) {
    switch (second) {
    case 15:
        return SameQuarter(kUpperRight);
    case 30:
        return SameQuarter(kLowerRight);
    case 45:
        return SameQuarter(kLowerLeft);
    default:
        return std::nullopt;
    }
}
