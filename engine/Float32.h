// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Rounding to the nearest 32-bit float, where the clock's arithmetic rounds.
#pragma once

// Out of line on purpose: GCC 12's vectorizer at -O2 was seen to drop the rounding of a
// sine and cosine that are then multiplied in double, which moved the second label by a
// pixel. A call keeps the rounding whatever the optimiser does around it.
[[gnu::noinline]] float RoundToFloat(double value);
