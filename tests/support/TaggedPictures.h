// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Stand-ins for the face and the photographs in which every pixel names its picture (red)
// and its own coordinates (green = x, blue = y), so that a composed pixel shows exactly where
// it was copied from. No tag meets the hand colours (0,255,255) and (255,0,0).
#pragma once

#include "app/Unit1.h"

enum PictureTag : int { kFaceTag = 0, kFlowerTag = 60, kGardenTag = 120, kCitySquareTag = 180 };

inline TColor Tagged(int tag, int x, int y) {
    return RGBColor(tag, x, y);
}

inline void PaintTagged(TImage* image, int tag) {
    image->Picture()->SetSize(200, 200);
    TCanvas* canvas = image->Canvas;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            canvas->Pixels[x][y] = Tagged(tag, x, y);
        }
    }
}

// The face and the flower, garden and city square photographs of a window, as tagged pictures.
inline void TagPictures(TForm1* form) {
    PaintTagged(form->Back0, kFaceTag);
    PaintTagged(form->Back3, kFlowerTag);
    PaintTagged(form->Back1, kGardenTag);
    PaintTagged(form->Back2, kCitySquareTag);
}
