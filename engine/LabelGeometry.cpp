// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "engine/LabelGeometry.h"

#include "engine/Float32.h"
#include "engine/HandGeometry.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159; // the clock's own pi, as for the hands
constexpr double kSecondRadius = 80;
// The second label's corner sits this far up and left of its point on the circle,
// whatever its text.
constexpr int kSecondLabelUp = 5;
constexpr int kSecondLabelLeft = 16;
constexpr int kTimeLabelRadius = 70;
// The time label's 68 x 16 box is centred on its point: the face centre less 8 and 34.
constexpr int kTimeLabelTop = 92;
constexpr int kTimeLabelLeft = 66;

} // namespace

const std::array<const char*, 12> monthAbbreviations{
    "Jan.", "Feb.", "Mar.", "Apr.", "May.", "Jun.", "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec.",
};

SecondLabelPlace SecondLabelPosition(int second) {
    SecondLabelPlace p;
    p.angle = RoundToFloat(second * 6 * kPi * (1.0 / 180));
    p.sine = RoundToFloat(std::sin(static_cast<double>(p.angle)));
    p.cosine = RoundToFloat(std::cos(static_cast<double>(p.angle)));
    p.top = static_cast<int>(kFaceCentre - kSecondRadius * p.cosine) - kSecondLabelUp;
    p.left = static_cast<int>(kFaceCentre + kSecondRadius * p.sine) - kSecondLabelLeft;
    return p;
}

LabelCorner TimeLabelPosition(float hourAngle) {
    return {kTimeLabelTop - RotX(kTimeLabelRadius, 0, hourAngle),
            kTimeLabelLeft + RotY(kTimeLabelRadius, 0, hourAngle)};
}

std::string TimeText(int hour, int minute) {
    return std::to_string(hour) + (minute < 10 ? ":0" : ":") + std::to_string(minute);
}

std::string DateText(int year, int month, int day) {
    return std::to_string(year) + "." + std::to_string(month) + "." + std::to_string(day);
}

std::string InitialDateText(int month, int day) {
    return std::to_string(month) + "." + std::to_string(day) + "\n";
}

std::string DayMonthText(int day, const char* monthText) {
    return std::to_string(day) + "." + monthText;
}
