// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The window tells screen readers the time, the date and the caption shown.
#include "tests/support/FormFixture.h"

#include <QWidget>
#include <string>

namespace {
class AccessibilityTest : public FormFixture {
  protected:
    QString Name() const { return Form1->Widget()->accessibleName(); }
    QString Description() const { return Form1->Widget()->accessibleDescription(); }
};
} // namespace

TEST_F(AccessibilityTest, ReadsTheTimeAndTheDateAfterTheFirstTick) {
    clock.Set(2024, 2, 8, 9, 5, 12);
    CreateWindow();
    Tick();
    EXPECT_EQ(Name(), "9:05");
    EXPECT_EQ(Description(), "2024.2.8");
}

TEST_F(AccessibilityTest, FollowsTheMinute) {
    clock.Set(2024, 2, 8, 9, 5, 59);
    CreateWindow();
    Tick();
    clock.Advance(1);
    Tick();
    EXPECT_EQ(Name(), "9:06");
}

TEST_F(AccessibilityTest, IncludesTheCaptionOnlyWhenItIsShown) {
    {
        std::FILE* file = std::fopen("td.ini", "wb");
        std::fputs("100 100 1 0 0\r\nLunch\r\n", file);
        std::fclose(file);
    }
    clock.Set(2024, 2, 8, 9, 5, 12);
    CreateWindow();
    Tick();
    EXPECT_EQ(Description(), "2024.2.8, Lunch");
    Form1->N52Click(Form1->N52); // the date on the circling label instead
    EXPECT_EQ(Description(), "2024.2.8");
}

// A caption is UTF-8, as editors write it; a character that the 15-byte limit cut is not
// shown, yet the file gets back exactly the bytes that were kept.
TEST_F(AccessibilityTest, CaptionReadsAsUtf8AndItsBytesGoBackUnchanged) {
    struct Case {
        const char* word;
        const char* shown;
        const char* kept; // the 15 bytes written back
    };
    const Case cases[] = {
        {"\u65E5\u672C\u8A9E\u306E\u6642\u8A08", "\u65E5\u672C\u8A9E\u306E\u6642",
         "\u65E5\u672C\u8A9E\u306E\u6642"},
        {"\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4",
         "\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4",
         "\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\xC3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        WriteSettingsFile(100, 100, 1, 0, 0, c.word);
        clock.Set(2024, 2, 8, 9, 5, 12);
        CreateWindow();
        EXPECT_EQ(Form1->MayLabel->Caption.value(), c.shown) << "before the first tick";
        Tick();
        EXPECT_EQ(Description(), "2024.2.8, " + QString::fromUtf8(c.shown));
        Restart();
        EXPECT_EQ(ReadFile("td.ini"), std::string("100 100 1 1 0\r\n") + c.kept + "\r\n");
    }
}
