// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The photograph laid over the face: pieces in minutes 1-58, whole in minute 0, quarter by
// quarter in minute 59, and the choice of photograph by hour count.
#include "engine/Reveal.h"

#include "app/Unit1.h"
#include "engine/RevealPlan.h"

namespace {

void LayPiece(TForm1& form, const CopyPiece& p) {
    CopyBlock(form.revealPicture, form.ImageFront, p.srcX, p.srcY, p.width, p.height, p.dstX,
              p.dstY, p.shiftX, p.shiftY);
}

} // namespace

void CopyBlock(TImage* source, TImage* destination, int srcX, int srcY, int width, int height,
               int dstX, int dstY, int shiftX, int shiftY) {
    if (width <= 0 || height <= 0) {
        return;
    }
    TCanvas* to = destination->Canvas;
    const TCanvas* from = source->Canvas;
    if (source == destination) {
        // Within one picture an overlapping block must be copied pixel by pixel, top row first,
        // for each pixel to read what earlier pixels of this copy left there.
        for (int i = 0; i < height; ++i) {
            for (int j = 0; j < width; ++j) {
                to->Pixels[dstX + j][dstY + i] =
                    from->GetPixel(srcX + j + shiftX, srcY + i + shiftY);
            }
        }
        return;
    }
    const int left = srcX + shiftX;
    const int top = srcY + shiftY;
    to->CopyRect(Rect(dstX, dstY, dstX + width, dstY + height), *from,
                 Rect(left, top, left + width, top + height));
}

void TForm1::ChooseRevealPicture() {
    const PictureRow row = PictureRowFor(hourCount);
    switch (row.photograph) {
    case Photograph::Flower:
        revealPicture = Back3;
        break;
    case Photograph::Garden:
        revealPicture = Back1;
        break;
    case Photograph::CitySquare:
        revealPicture = Back2;
        break;
    }
    leftShiftX = row.leftShiftX;
    leftShiftY = row.leftShiftY;
    rightShiftX = row.rightShiftX;
    rightShiftY = row.rightShiftY;
}

void TForm1::RevealLastMinute() {
    if (curSec == 0) {
        RestoreFace();
    }
    if (const auto quarter = LastMinuteQuarter(curSec)) {
        LayPiece(*this, *quarter);
    }
}

void TForm1::RevealFullPicture() {
    LayPiece(*this, FullPicturePiece());
    // The hands go on top of the photograph.
    DrawMinuteHand();
    DrawHourHand();
}

void TForm1::RevealQuadrants() {
    const QuadrantPlan plan = PlanQuadrants({handIn12to3, handIn3to6, handIn6to9, handIn9to12},
                                            {leftShiftX, leftShiftY, rightShiftX, rightShiftY});
    LayPiece(*this, plan.right);
    LayPiece(*this, plan.left);
}
