// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Where the orbiting labels go and what they say. Pure functions; the label steps of TForm1
// call them and copy the results into the components.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The second label's place for second 0..59, with its intermediate values. angle, sine and
// cosine are rounded to 32-bit floats, and the position is computed from those rounded values.
struct SecondLabelPlace {
    float angle{};
    float sine{};
    float cosine{};
    int top{};
    int left{};
};
SecondLabelPlace SecondLabelPosition(int second);

// The top-left corner of the time label's 68 x 16 box, 70 pixels out along the hour hand.
struct LabelCorner {
    int top{};
    int left{};
};
LabelCorner TimeLabelPosition(float hourAngle);

// Month texts, indexed by month - 1.
extern const std::array<const char*, 12> monthAbbreviations;

// "H:MM": the hour without a leading zero, the minute always with two digits.
std::string TimeText(int hour, int minute);
// "Y.M.D", as the date label shows it from the first tick on.
std::string DateText(std::int64_t year, int month, int day);
// "M.D" and a line feed, the date label's text before the first tick.
std::string InitialDateText(int month, int day);
// "D.Mon.", the second label's date; monthText is the month's entry of monthAbbreviations.
std::string DayMonthText(int day, const char* monthText);
// The caption as the second label shows it: the buffer's bytes up to the terminating zero,
// read as UTF-8. When a full buffer ends in the first bytes of a character whose rest the
// length limit cut off, and everything before them is UTF-8, those bytes are left out.
std::string CaptionText(const char* caption, std::size_t capacity);
