// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// What a screen reader says about the clock inside the window: the time as the hour-hand
// label shows it as its name; as its description, that it is a clock, the date in words as
// the user's locale writes it (a date in figures is read as a number), and the caption
// when the circling label shows it. Unchanged texts tell screen readers nothing.
#include "app/Unit1.h"
#include "framework/components/LocaleText.h"

#include <string>

namespace {
// Screen readers give the clock's role no name, so the description says it.
constexpr const char* kWhatItIs = "Clock";

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\t')
            c = ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}
} // namespace

void TForm1::DescribeForScreenReaders() {
    const std::string time = TimeLabel->Caption;
    std::string date = LongDateText(dateNow.year, dateNow.month, dateNow.day);
    if (date.empty())
        date = OneLine(DateLabel->Caption);
    std::string description = std::string(kWhatItIs) + ", " + date;
    const std::string caption = MayLabel->Caption;
    if (dateOnHand != 1 && !caption.empty())
        description += ", " + caption;
    SetAccessibleText(time.empty() ? std::string(Caption) : time, description);
}
