// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// What a screen reader says about the clock inside the window: the time as the hour-hand
// label shows it as its name; the date, and the caption when the circling label shows it,
// as its description. Rebuilt only when a label's text changes, never for a mere move.
#include "app/Unit1.h"

#include <string>

namespace {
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
    std::string description = OneLine(DateLabel->Caption);
    const std::string caption = MayLabel->Caption;
    if (dateOnHand != 1 && !caption.empty())
        description += ", " + caption;
    SetAccessibleText(time.empty() ? std::string(Caption) : time, description);
}
