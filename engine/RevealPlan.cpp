#include "engine/RevealPlan.h"

#include <array>
#include <cstdint>

namespace {

constexpr int kHalf = 100;
constexpr int kWhole = 200;

// Rows in hourCount order; the windows frame each photograph's subject.
constexpr std::array<PictureRow, 3> kPictureTable{{
    {Photograph::Flower, 0, 70, -20, 40},
    {Photograph::Garden, 0, 80, 0, 50},
    {Photograph::Fountain, 50, 0, 0, 90},
}};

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
    // Right-hand piece: columns 100-199 of the photograph. The first test that holds decides.
    if (f.in12to3 == 1 && f.in3to6 == 0) {
        plan.right = {kHalf, 0, kHalf, kHalf, kHalf, kHalf, s.rightX, s.rightY};
    } else if (f.in12to3 == 1 && f.in3to6 == 1) {
        plan.right = {kHalf, 0, kHalf, kHalf, 0, kHalf, s.rightX, s.rightY};
    } else if (f.in12to3 == 0 && f.in3to6 == 0 && f.in6to9 + f.in9to12 == 1) {
        // Both hands on the left: the whole right half, shifted sideways only.
        plan.right = {kHalf, 0, kHalf, kWhole, kHalf, 0, s.rightX, 0};
    } else {
        plan.right = {kHalf, 0, kHalf, kHalf, kHalf, 0, s.rightX, s.rightY};
    }
    // Left-hand piece: columns 0-99 of the photograph.
    if (f.in9to12 == 1 && f.in6to9 == 0) {
        plan.left = {0, 0, kHalf, kHalf, 0, kHalf, s.leftX, s.leftY};
    } else if (f.in9to12 == 1 && f.in6to9 == 1) {
        plan.left = {0, 0, kHalf, kHalf, kHalf, kHalf, s.leftX, s.leftY};
    } else if (f.in9to12 == 0 && f.in6to9 == 0 && f.in12to3 + f.in3to6 == 1) {
        plan.left = {0, 0, kHalf, kWhole, 0, 0, s.leftX, 0};
    } else {
        plan.left = {0, 0, kHalf, kHalf, 0, 0, s.leftX, s.leftY};
    }
    return plan;
}

CopyPiece FullPicturePiece() {
    return {0, 0, kWhole, kWhole, 0, 0, 0, 0};
}

std::optional<CopyPiece> LastMinuteQuarter(int second) {
    switch (second) {
    case 15:
        return CopyPiece{kHalf, 0, kHalf, kHalf, kHalf, 0, 0, 0};
    case 30:
        return CopyPiece{kHalf, kHalf, kHalf, kHalf, kHalf, kHalf, 0, 0};
    case 45:
        return CopyPiece{0, kHalf, kHalf, kHalf, 0, kHalf, 0, 0};
    default:
        return std::nullopt;
    }
}
