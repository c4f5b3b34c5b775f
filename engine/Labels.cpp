#include "app/Unit1.h"

// Empty until the labels are placed here.
void TForm1::MoveSecondLabel() {}
void TForm1::PlaceTimeLabel(float) {}
void TForm1::UpdateTimeLabel() {}
void TForm1::UpdateTimeLabelVisibility() {}
void TForm1::UpdateDateLabel() {}
void TForm1::UpdateMayLabel() {}
void TForm1::InitDateLabel() {}
