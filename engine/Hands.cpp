#include "app/Unit1.h"

// Empty until the hands are drawn here.
void TForm1::DrawMinuteHand() {}
void TForm1::DrawHourHand() {}
