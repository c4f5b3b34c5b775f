// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "app/Unit1.h"

// The plain face, black with blue numerals, over the whole visible picture.
void TForm1::RestoreFace() {
    ImageFront->Canvas->CopyRect(ImageFront->ClientRect(), *Back0->Canvas, Back0->ClientRect());
}
