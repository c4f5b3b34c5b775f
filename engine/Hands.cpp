// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The two hands, drawn as closed outlines on the clock picture at each new minute.
#include "app/Unit1.h"
#include "engine/HandGeometry.h"

namespace {

constexpr int kPenWidth = 2;

// Each hand sets its own quarter's flag and leaves the others alone, so after both hands
// the flags name one or two quarters.
void MarkQuadrant(TForm1& form, Quadrant quadrant) {
    switch (quadrant) {
    case Quadrant::From12to3:
        form.handIn12to3 = 1;
        break;
    case Quadrant::From3to6:
        form.handIn3to6 = 1;
        break;
    case Quadrant::From6to9:
        form.handIn6to9 = 1;
        break;
    case Quadrant::From9to12:
        form.handIn9to12 = 1;
        break;
    case Quadrant::None:
        break;
    }
}

void DrawOutline(TCanvas* canvas, TColor color, const HandOutline& outline) {
    canvas->Pen->Color = color;
    canvas->Pen->Width = kPenWidth;
    canvas->MoveTo(outline.x[0], outline.y[0]);
    for (int i : {1, 2, 3, 0}) {
        canvas->LineTo(outline.x[i], outline.y[i]);
    }
}

} // namespace

void TForm1::DrawHands() {
    handIn12to3 = 0;
    handIn3to6 = 0;
    handIn6to9 = 0;
    handIn9to12 = 0;
    DrawMinuteHand();
    DrawHourHand();
}

void TForm1::DrawMinuteHand() {
    angle = MinuteAngle(curMin);
    MarkQuadrant(*this, QuadrantOf(angle));
    DrawOutline(ImageFront->Canvas, clAqua, MinuteHandOutline(angle));
}

void TForm1::DrawHourHand() {
    angle = HourAngle(curHour, curMin);
    MarkQuadrant(*this, QuadrantOf(angle));
    DrawOutline(ImageFront->Canvas, clRed, HourHandOutline(angle));
    // The time label rides on the hour hand, so it moves with the same angle.
    PlaceTimeLabel(angle);
}
