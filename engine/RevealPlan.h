// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Which photograph is current and which blocks of it are copied onto the clock. Plain data:
// the reveal steps of TForm1 turn these plans into pixel copies.
#pragma once

#include <cstdint>
#include <optional>

enum class Photograph { Flower, Garden, CitySquare };

// One row of the picture table: the photograph and the source shifts of its two pieces.
struct PictureRow {
    Photograph photograph{};
    int leftShiftX{};
    int leftShiftY{};
    int rightShiftX{};
    int rightShiftY{};
};

// The row for an hour count: the non-negative remainder of hourCount by 3, so an edited
// settings file with a negative count still selects one of the three photographs.
int PictureRowIndex(std::int32_t hourCount);
PictureRow PictureRowFor(std::int32_t hourCount);

// hourCount + 1, wrapping from the largest value to the smallest instead of overflowing.
std::int32_t NextHourCount(std::int32_t hourCount);

// One block copy: width x height pixels from (srcX + shiftX, srcY + shiftY) of the photograph
// to (dstX, dstY) of the clock picture.
struct CopyPiece {
    int srcX{};
    int srcY{};
    int width{};
    int height{};
    int dstX{};
    int dstY{};
    int shiftX{};
    int shiftY{};
    bool operator==(const CopyPiece&) const = default;
};

// The quadrant flags as the hands left them (0 or 1 each).
struct QuadrantFlags {
    std::int32_t in12to3{};
    std::int32_t in3to6{};
    std::int32_t in6to9{};
    std::int32_t in9to12{};
};

struct PieceShifts {
    int leftX{};
    int leftY{};
    int rightX{};
    int rightY{};
};

// The two copies of a minute from 1 to 58, made in this order: the right-hand piece, then the
// left-hand piece. Each lands on a quarter without a hand; when both hands share a quarter one
// of them is a whole half-height strip.
struct QuadrantPlan {
    CopyPiece right;
    CopyPiece left;
};
QuadrantPlan PlanQuadrants(const QuadrantFlags& flags, const PieceShifts& shifts);

// The whole photograph, unshifted, over the whole clock (minute 0).
CopyPiece FullPicturePiece();

// The quarter laid at a second of minute 59: 15 upper right, 30 lower right, 45 lower left,
// each unshifted onto the same quarter; nothing at any other second.
std::optional<CopyPiece> LastMinuteQuarter(int second);
