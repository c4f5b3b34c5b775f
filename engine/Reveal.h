// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The reveal's pixel copy: a free operation on two pictures, used by the reveal steps of TForm1.
#pragma once

class TImage;

// Copies a width x height block of pixels from (srcX + shiftX, srcY + shiftY) of source to
// (dstX, dstY) of destination. Callers keep both rectangles inside the pictures.
void CopyBlock(TImage* source, TImage* destination, int srcX, int srcY, int width, int height,
               int dstX, int dstY, int shiftX, int shiftY);
