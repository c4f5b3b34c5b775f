#include "app/Unit1.h"

// Empty until the photographs are revealed here.
void CopyBlock(TImage*, TImage*, int, int, int, int, int, int, int, int) {}
void TForm1::ChooseRevealPicture() {}
void TForm1::RevealLastMinute() {}
void TForm1::RevealFullPicture() {}
void TForm1::RevealQuadrants() {}
