// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The settings file's bytes: how they are read and how they are written.
#include "settings/SettingsFormat.h"
#include "tests/support/SettingsValues.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

using namespace std::string_view_literals;

namespace {

// The first run's file: 100 100 1 1 1, empty caption.
constexpr unsigned char kFirstRunBytes[] = {0x31, 0x30, 0x30, 0x20, 0x31, 0x30, 0x30, 0x20, 0x31,
                                            0x20, 0x31, 0x20, 0x31, 0x0D, 0x0A, 0x0D, 0x0A};
// Left 640, top 25, ordinary window, seven hours, caption Lunch shown instead of the date.
constexpr unsigned char kLunchBytes[] = {0x32, 0x35, 0x20, 0x36, 0x34, 0x30, 0x20,
                                         0x30, 0x20, 0x37, 0x20, 0x30, 0x0D, 0x0A,
                                         0x4C, 0x75, 0x6E, 0x63, 0x68, 0x0D, 0x0A};

// Taking the array by reference lets the compiler deduce N, so the view covers exactly the listed
// bytes. These arrays have no terminating zero, so a view built from the pointer alone would run
// past their end. The view owns nothing and is valid only as long as the array.
template <std::size_t N> std::string_view BytesOf(const unsigned char (&bytes)[N]) {
    return {reinterpret_cast<const char*>(bytes), N};
}

// As the starting point of a parse, it makes a number that was not read show up as 0 and an unread
// caption as empty.
const SettingsValues kFresh{}; // a newly created window: all zero, empty caption
// Five different non-zero numbers and a caption, so a result shows which fields were read and
// which were kept: reading "300 200" over these gives 300 200 33 44 55 and "Earlier". It must stay
// above the case table, which copies it during initialization.
const SettingsValues kEarlier = MakeValues(11, 22, 33, 44, 55, "Earlier");

// Checks both directions against one fixed byte sequence, so a matching mistake in writer and
// reader cannot cancel out as it could in a pure round trip.
TEST(SettingsWorkedExamples, FirstRunIsWrittenByteForByte) {
    const std::string bytes = FormatSettings(MakeValues(100, 100, 1, 1, 1));
    EXPECT_EQ(Escaped(bytes), Escaped(BytesOf(kFirstRunBytes)));
    EXPECT_EQ(ParseSettings(BytesOf(kFirstRunBytes), kFresh), MakeValues(100, 100, 1, 1, 1));
}

TEST(SettingsWorkedExamples, TopComesBeforeLeft) {
    // Top and left differ here on purpose. In the first-run example both are 100, so swapping them
    // would go unnoticed.
    const SettingsValues lunch = MakeValues(/*top*/ 25, /*left*/ 640, 0, 7, 0, "Lunch");
    EXPECT_EQ(Escaped(FormatSettings(lunch)), Escaped(BytesOf(kLunchBytes)));
    EXPECT_EQ(ParseSettings(BytesOf(kLunchBytes), kFresh), lunch);
}

// One row of the parse table: reading contents over before must give expected. Both parameterized
// tests below run for every row.
struct ParseCase {
    const char* name;
    // A plain literal converts to a view that stops at the first zero byte. A row with a zero
    // inside needs the sv suffix, as ZeroByteEndsCaption has, or the bytes behind it would never
    // reach the parser.
    std::string_view contents;
    SettingsValues before;
    SettingsValues expected;
};

// GoogleTest finds this overload through the namespace of ParseCase, so it has to stay beside the
// type. Without it, parameters would be printed as a raw byte dump of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SettingsParse, ReadsValuesOverEarlierOnes) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(ParseSettings(c.contents, c.before), c.expected) << Escaped(c.contents);
}

// Whatever was read is written so that reading it again gives the same values.
TEST_P(SettingsParse, WhatWasReadSurvivesWritingAndReadingAgain) {
    // Starts from what the parser really returned, not from expected, so this test judges the
    // round trip on its own even when a row's expectation is wrong.
    const SettingsValues read = ParseSettings(GetParam().contents, GetParam().before);
    const std::string written = FormatSettings(read);
    // The second read starts from kFresh because an empty caption is written as a blank line, and
    // a blank line leaves the earlier caption in place. Over kEarlier, such a row would come back
    // with "Earlier".
    EXPECT_EQ(ParseSettings(written, kFresh), read) << Escaped(written);
}

// Carriage returns are dropped wherever they stand and do not separate: "25\r640\r0\r7\r0\rLunch"
// yields the single number 25640070, then reading stops at the L. Out-of-range numbers are
// rejected, not clamped, so 2147483648 leaves left at 22. Some literals are split after \x1A or
// \xA0 because a hex escape swallows every hex digit that follows; "\x1Ach" would take the c as
// part of the escape.
const ParseCase kParseCases[] = {
    // Complete files.
    {"DefaultsWritten", "100 100 1 0 1\r\n\r\n", kFresh, MakeValues(100, 100, 1, 0, 1)},
    {"TwoWordCaptionKeepsFirstWord", "100 100 1 0 1\r\nGood morning\r\n", kFresh,
     MakeValues(100, 100, 1, 0, 1, "Good")},
    {"FifteenByteCaption", "1 2 1 3 0\r\nABCDEFGHIJKLMNO\r\n", kFresh,
     MakeValues(1, 2, 1, 3, 0, "ABCDEFGHIJKLMNO")},
    {"SixteenByteCaptionKeepsFifteen", "1 2 1 3 0\r\nABCDEFGHIJKLMNOP\r\n", kFresh,
     MakeValues(1, 2, 1, 3, 0, "ABCDEFGHIJKLMNO")},
    {"LongCaptionKeepsFifteen", "1 2 1 3 0\r\nabcdefghijklmnopqrstuvwxyz0123456789\r\n", kEarlier,
     MakeValues(1, 2, 1, 3, 0, "abcdefghijklmno")},
    {"NegativePositions", "-30 -1200 1 0 1\r\n\r\n", kFresh, MakeValues(-30, -1200, 1, 0, 1)},
    {"StayOnTopFive", "100 100 5 0 1\r\n\r\n", kFresh, MakeValues(100, 100, 5, 0, 1)},
    {"DateOnHandTwo", "100 100 1 0 2\r\nLunch\r\n", kFresh, MakeValues(100, 100, 1, 0, 2, "Lunch")},
    {"HourCountFortyOne", "100 100 1 41 1\r\n\r\n", kFresh, MakeValues(100, 100, 1, 41, 1)},
    {"NegativeHourCount", "100 100 1 -3 1\r\n\r\n", kFresh, MakeValues(100, 100, 1, -3, 1)},
    {"ThirtyTwoBitExtremes", "2147483647 -2147483648 0 0 0\r\nX\r\n", kFresh,
     MakeValues(INT32_MAX, INT32_MIN, 0, 0, 0, "X")},
    {"PlusSigns", "+5 +0 +1 +41 +2\r\nX\r\n", kFresh, MakeValues(5, 0, 1, 41, 2, "X")},
    {"LeadingZerosAreDecimal", "0100 -007 00 0041 01\r\nX\r\n", kFresh,
     MakeValues(100, -7, 0, 41, 1, "X")},
    {"ManyLeadingZeros", "000000000000000000000000000100 1 1 1 1\r\n\r\n", kFresh,
     MakeValues(100, 1, 1, 1, 1)},
    {"SignEndsTheNumberBeforeIt", "10-20 1 0 1\r\nX\r\n", kFresh,
     MakeValues(10, -20, 1, 0, 1, "X")},

    // White space and line structure.
    {"TabsAndBareLineFeeds", "25\t640\t0\t7\t0\nLunch\n", kFresh,
     MakeValues(25, 640, 0, 7, 0, "Lunch")},
    {"SpreadOverLines", "\n\n 25\v\n640\f0\n\n7\r\n\t0\n\n\n  Lunch", kFresh,
     MakeValues(25, 640, 0, 7, 0, "Lunch")},
    {"CaptionOnFirstLine", "1 2 3 4 5 Lunch", kFresh, MakeValues(1, 2, 3, 4, 5, "Lunch")},
    {"SixthNumberIsTheCaption", "1 2 3 4 5 6 7\r\n", kFresh, MakeValues(1, 2, 3, 4, 5, "6")},
    {"RestAfterCaptionIgnored", "1 2 3 4 5\r\nLunch\r\n999 junk\r\n", kFresh,
     MakeValues(1, 2, 3, 4, 5, "Lunch")},
    {"CarriageReturnsInsideValues", "1\r0\r0 2\r00 -\r1 0 1\r\nLu\rnch\r\r\n", kFresh,
     MakeValues(100, 200, -1, 0, 1, "Lunch")},
    {"CarriageReturnIsNoSeparator", "25\r640\r0\r7\r0\rLunch\r", kFresh,
     MakeValues(25640070, 0, 0, 0, 0)},
    {"HighBytesAreNotSpace", "100 100 1 0 1\r\n\xA0x\x85y z\r\n", kFresh,
     MakeValues(100, 100, 1, 0, 1, "\xA0x\x85y")},
    {"HighCaptionBytesKept", "1 2 3 4 5\r\n\xC3\xA9t\xE9\x80\xFF\r\n", kFresh,
     MakeValues(1, 2, 3, 4, 5, "\xC3\xA9t\xE9\x80\xFF")},
    {"ZeroByteEndsCaption", "1 2 3 4 5\r\nab\0cd\r\n"sv, kFresh, MakeValues(1, 2, 3, 4, 5, "ab")},

    // End of contents before a value: that value and the later ones keep their earlier values.
    {"EmptyFile", "", kFresh, kFresh},
    {"EmptyFileOverEarlier", "", kEarlier, kEarlier},
    {"OnlyWhiteSpace", " \r\n\t\r\n", kEarlier, kEarlier},
    {"TwoNumbersOnly", "300 200", kFresh, MakeValues(300, 200, 0, 0, 0)},
    {"TwoNumbersOverEarlier", "300 200\r\n", kEarlier, MakeValues(300, 200, 33, 44, 55, "Earlier")},
    {"NoSecondLine", "25 640 0 7 0\r\n", kFresh, MakeValues(25, 640, 0, 7, 0)},
    {"NoSecondLineOverEarlier", "25 640 0 7 0\r\n", kEarlier,
     MakeValues(25, 640, 0, 7, 0, "Earlier")},
    {"BlankSecondLineOverEarlier", "1 2 3 4 5\r\n   \r\n\t", kEarlier,
     MakeValues(1, 2, 3, 4, 5, "Earlier")},
    {"EndMarkerInCaption",
     "100 100 1 0 1\r\nLun\x1A"
     "ch\r\n",
     kFresh, MakeValues(100, 100, 1, 0, 1, "Lun")},
    {"EndMarkerAmongNumbers", "10 20\x1A 30 40 50\r\nX\r\n", kEarlier,
     MakeValues(10, 20, 33, 44, 55, "Earlier")},
    {"EndMarkerFirst",
     "\x1A"
     "100 100 1 0 1\r\nX\r\n",
     kEarlier, kEarlier},

    // Invalid numbers: the field keeps its earlier value and reading stops.
    {"JustAboveInt32", "100 2147483648 1 0 1\r\nX\r\n", kEarlier,
     MakeValues(100, 22, 33, 44, 55, "Earlier")},
    {"JustBelowInt32", "100 -2147483649 1 0 1\r\nX\r\n", kEarlier,
     MakeValues(100, 22, 33, 44, 55, "Earlier")},
    {"FarOutsideInt32", "100 100 1 99999999999999999999999 1\r\nX\r\n", kEarlier,
     MakeValues(100, 100, 1, 44, 55, "Earlier")},
    {"LoneMinus", "10 - 1 0 1\r\nX\r\n", kEarlier, MakeValues(10, 22, 33, 44, 55, "Earlier")},
    {"SignAtEnd", "10 20 +", kEarlier, MakeValues(10, 20, 33, 44, 55, "Earlier")},
    {"DoubleSign", "10 --5 1 0 1\r\nX\r\n", kEarlier, MakeValues(10, 22, 33, 44, 55, "Earlier")},
    {"LettersEndTheNumber", "12abc 5 1 0 1\r\nX\r\n", kEarlier,
     MakeValues(12, 22, 33, 44, 55, "Earlier")},
    {"NoHexadecimal", "0x10 5 1 0 1\r\nX\r\n", kEarlier, MakeValues(0, 22, 33, 44, 55, "Earlier")},
    {"HighByteBeforeNumber",
     "\xA0"
     "100 100 1 0 1\r\nX\r\n",
     kEarlier, kEarlier},
    {"CaptionWhereNumberBelongs", "100 100 Lunch\r\n", kFresh, MakeValues(100, 100, 0, 0, 0)},
};

// The row name becomes the last part of the test name, as in
// Cases/SettingsParse.ReadsValuesOverEarlierOnes/EmptyFile. GoogleTest therefore needs names that
// are unique within the table and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsParse, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One row of the writing table: values must format to exactly bytes, with nothing before or after.
struct FormatCase {
    const char* name;
    SettingsValues values;
    std::string_view bytes;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsFormat : public ::testing::TestWithParam<FormatCase> {};

// Exact comparison pins down what the round trip cannot see, since the parser also accepts tabs,
// bare line feeds, plus signs and leading zeros.
TEST_P(SettingsFormat, WritesExactBytes) {
    EXPECT_EQ(Escaped(FormatSettings(GetParam().values)), Escaped(GetParam().bytes));
}

// The caption holds a, b and a zero at indexes 0 to 2, so index 3 is the first byte behind the
// terminator. A writer that copied the whole array would let the z through, and the
// NothingAfterTerminator row would fail.
SettingsValues CaptionWithLeftovers() {
    SettingsValues values = MakeValues(1, 2, 3, 4, 5, "ab");
    values.handCaption[3] = 'z'; // behind the terminating zero, never written
    return values;
}

// An empty caption still produces its own line ending, so the file always ends in two line breaks
// in that case. The extreme values appear in both signs because the lower limit has no positive
// counterpart in 32 bits.
const FormatCase kFormatCases[] = {
    {"Defaults", kSettingsDefaults, "100 100 1 0 1\r\n\r\n"},
    {"AllZero", kFresh, "0 0 0 0 0\r\n\r\n"},
    {"Negatives", MakeValues(-30, -1200, 0, -3, 2, "A"), "-30 -1200 0 -3 2\r\nA\r\n"},
    {"Extremes", MakeValues(INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, 5),
     "-2147483648 2147483647 -2147483648 2147483647 5\r\n\r\n"},
    {"FifteenByteCaption", MakeValues(7, 8, 1, 9, 1, "ABCDEFGHIJKLMNO"),
     "7 8 1 9 1\r\nABCDEFGHIJKLMNO\r\n"},
    {"HighCaptionBytes", MakeValues(0, 0, 0, 0, 0, "\xC3\xA9\xFF\x80"),
     "0 0 0 0 0\r\n\xC3\xA9\xFF\x80\r\n"},
    {"NothingAfterTerminator", CaptionWithLeftovers(), "1 2 3 4 5\r\nab\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFormat, ::testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sixteen bytes with no terminator must not be written past the fifteenth.
TEST(SettingsFormatBounds, UnterminatedCaptionWritesAtMostFifteenBytes) {
    SettingsValues values = MakeValues(1, 2, 3, 4, 5);
    // Overwrites every element including the last, so no zero is left in the array and a search
    // for one without a length limit would run beyond it.
    std::fill(std::begin(values.handCaption), std::end(values.handCaption), 'Q');
    EXPECT_EQ(FormatSettings(values), "1 2 3 4 5\r\n" + std::string(15, 'Q') + "\r\n");
}

} // namespace
