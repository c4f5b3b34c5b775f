// The two hands, drawn as closed outlines on the clock picture at each new minute.
#include "app/Unit1.h"
#include "engine/HandGeometry.h"

#include <algorithm>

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

void DrawOutline(TCanvas* canvas, TColor color, const std::int32_t (&x)[4],
                 const std::int32_t (&y)[4]) {
    canvas->Pen->Color = color;
    canvas->Pen->Width = kPenWidth;
    canvas->MoveTo(x[0], y[0]);
    for (int i : {1, 2, 3, 0}) {
        canvas->LineTo(x[i], y[i]);
    }
}

} // namespace

void TForm1::DrawMinuteHand() {
    angle = MinuteAngle(curMin);
    MarkQuadrant(*this, QuadrantOf(angle));
    const HandOutline outline = MinuteHandOutline(angle);
    std::copy(outline.x.begin(), outline.x.end(), minX);
    std::copy(outline.y.begin(), outline.y.end(), minY);
    DrawOutline(ImageFront->Canvas, clAqua, minX, minY);
}

void TForm1::DrawHourHand() {
    angle = HourAngle(curHour, curMin);
    MarkQuadrant(*this, QuadrantOf(angle));
    const HandOutline outline = HourHandOutline(angle);
    std::copy(outline.x.begin(), outline.x.end(), hourX);
    std::copy(outline.y.begin(), outline.y.end(), hourY);
    DrawOutline(ImageFront->Canvas, clRed, hourX, hourY);
    PlaceTimeLabel(angle);
}
