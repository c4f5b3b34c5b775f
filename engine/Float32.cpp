#include "engine/Float32.h"

float RoundToFloat(double value) {
    return static_cast<float>(value);
}
