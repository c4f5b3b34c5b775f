// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "engine/LabelGeometry.h"

#include "engine/Float32.h"
#include "engine/HandGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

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

std::string DateText(std::int64_t year, int month, int day) {
    return std::to_string(year) + "." + std::to_string(month) + "." + std::to_string(day);
}

std::string InitialDateText(int month, int day) {
    return std::to_string(month) + "." + std::to_string(day) + "\n";
}

std::string DayMonthText(int day, const char* monthText) {
    return std::to_string(day) + "." + monthText;
}

namespace {
// The length of the UTF-8 sequence that `lead` starts, or 0 when no sequence starts with it.
std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
} // namespace

std::string CaptionText(const char* caption, std::size_t capacity) {
    const std::string bytes(caption, strnlen(caption, capacity));
    // Only a caption that fills the buffer can have been cut.
    if (bytes.size() + 1 < capacity)
        return bytes;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(bytes[i]));
        if (length == 0)
            return bytes; // not UTF-8: shown byte for byte
        const std::size_t end = std::min(i + length, bytes.size());
        for (std::size_t j = i + 1; j < end; ++j)
            if (!IsContinuation(bytes[j]))
                return bytes;
        if (i + length > bytes.size())
            return bytes.substr(0, i); // the cut character
        i += length;
    }
    return bytes;
}
