// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "engine/Float32.h"

float RoundToFloat(double value) {
    return static_cast<float>(value);
}
