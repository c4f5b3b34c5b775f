// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The window tells screen readers the time, the date and the caption shown.
#include "tests/support/FormFixture.h"

#include <QWidget>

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
