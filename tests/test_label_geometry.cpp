// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "engine/HandGeometry.h"
#include "engine/LabelGeometry.h"

#include <clocale>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <type_traits>

namespace {

struct SecondRow {
    int second;
    int top;
    int left;
};

// The second label's corner for the seconds whose rounding matters.
TEST(SecondLabelPosition, Table) {
    const SecondRow rows[] = {
        {0, 15, 84},   {5, 25, 123},  {10, 54, 153}, {15, 94, 164}, {25, 164, 124},
        {30, 175, 84}, {40, 135, 14}, {45, 95, 4},   {50, 55, 14},  {59, 15, 75},
    };
    for (const SecondRow& r : rows) {
        const SecondLabelPlace p = SecondLabelPosition(r.second);
        EXPECT_EQ(p.top, r.top) << "second " << r.second;
        EXPECT_EQ(p.left, r.left) << "second " << r.second;
    }
}

// The sine and cosine are rounded to 32-bit floats before use: at 15 s the sine becomes exactly
// 1 and at 30 s the cosine exactly -1. Kept in double they would truncate to 179 and give a
// left of 163 and a top of 174.
TEST(SecondLabelPosition, WorkingValuesAreRoundedToFloat) {
    const SecondLabelPlace at15 = SecondLabelPosition(15);
    EXPECT_EQ(at15.angle, 1.5707951f);
    EXPECT_EQ(at15.sine, 1.0f);
    const SecondLabelPlace at30 = SecondLabelPosition(30);
    EXPECT_EQ(at30.cosine, -1.0f);
    const SecondLabelPlace at0 = SecondLabelPosition(0);
    EXPECT_EQ(at0.angle, 0.0f);
    EXPECT_EQ(at0.sine, 0.0f);
    EXPECT_EQ(at0.cosine, 1.0f);
}

struct TimeRow {
    int hour;
    int minute;
    int top;
    int left;
};

// The time label rides on the hour hand; here the products are truncated in double precision.
TEST(TimeLabelPosition, Table) {
    const TimeRow rows[] = {
        {0, 0, 22, 66},  {0, 1, 23, 66}, {3, 0, 92, 135},
        {6, 0, 161, 66}, {9, 1, 92, -3}, {12, 0, 23, 66},
    };
    for (const TimeRow& r : rows) {
        const LabelCorner c = TimeLabelPosition(HourAngle(r.hour, r.minute));
        EXPECT_EQ(c.top, r.top) << r.hour << ":" << r.minute;
        EXPECT_EQ(c.left, r.left) << r.hour << ":" << r.minute;
    }
}

struct TextRow {
    std::string got;
    std::string want;
};

TEST(LabelTexts, Table) {
    const TextRow rows[] = {
        {TimeText(0, 0), "0:00"},
        {TimeText(9, 5), "9:05"},
        {TimeText(10, 10), "10:10"},
        {TimeText(23, 59), "23:59"},
        {TimeText(12, 9), "12:09"},
        {DateText(2024, 2, 8), "2024.2.8"},
        {DateText(2024, 12, 31), "2024.12.31"},
        {InitialDateText(2, 8), "2.8\n"},
        {InitialDateText(12, 31), "12.31\n"},
        {DayMonthText(8, monthAbbreviations[2 - 1]), "8.Feb."},
        {DayMonthText(1, monthAbbreviations[5 - 1]), "1.May."},
        {DayMonthText(31, monthAbbreviations[12 - 1]), "31.Dec."},
    };
    for (const TextRow& r : rows) {
        EXPECT_EQ(r.got, r.want);
    }
}

// The caption buffer holds at most 15 bytes of the word in the file; a character the limit
// cut is left out when shown, and only then.
TEST(LabelTexts, CaptionIsUtf8AndACutCharacterIsLeftOut) {
    struct Row {
        const char* word; // as the file holds it
        const char* shown;
    };
    const Row rows[] = {
        {"Lunch", "Lunch"},
        {"\u65E5\u672C\u8A9E\u306E\u6642\u8A08",
         "\u65E5\u672C\u8A9E\u306E\u6642"}, // cut between two characters
        {"a\u3053\u3093\u306B\u3061\u306F",
         "a\u3053\u3093\u306B\u3061"}, // the first two bytes of the last one
        {"\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4",
         "\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4"},
        {"abcdefghijklm\U0001F600", "abcdefghijklm"},
        // Not UTF-8: every byte of the 15.
        {"caf\351caf\351caf\351caf\351", "caf\351caf\351caf\351caf"},
        {"ab\xE3\x81", "ab\xE3\x81"}, // not cut by the limit: as it is
    };
    for (const Row& r : rows) {
        char buffer[16]{};
        std::strncpy(buffer, r.word, 15);
        EXPECT_EQ(CaptionText(buffer, sizeof buffer), r.shown) << r.word;
    }
}

// The C library's own English abbreviation of each month, with a full stop, May's too.
TEST(LabelTexts, MonthAbbreviations) {
    const std::unique_ptr<std::remove_pointer_t<locale_t>, decltype(&freelocale)> c(
        newlocale(LC_TIME_MASK, "C", locale_t{}), &freelocale);
    ASSERT_TRUE(c);
    for (int m = 1; m <= 12; ++m) {
        std::tm date{};
        date.tm_mon = m - 1;
        char name[16]{};
        ASSERT_GT(strftime_l(name, sizeof name, "%b", &date, c.get()), 0u);
        EXPECT_EQ(std::string(monthAbbreviations[m - 1]), std::string(name) + ".") << "month " << m;
    }
}

} // namespace
