// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The window's side of the settings file: copies the six persisted fields to and from it.
#include "app/Unit1.h"
#include "settings/SettingsFile.h"

#include <cstring>

static_assert(sizeof(SettingsValues::handCaption) == sizeof(TForm1::handCaption));

namespace {

SettingsValues ValuesOf(const TForm1& form) {
    SettingsValues values{form.savedTop,  form.savedLeft,  form.stayOnTop,
                          form.hourCount, form.dateOnHand, {}};
    std::memcpy(values.handCaption, form.handCaption, sizeof values.handCaption);
    return values;
}

} // namespace

void TForm1::LoadSettings() {
    // Values that the file does not reach keep what the window held before.
    const SettingsValues values = LoadSettingsFile(kSettingsFileName, ValuesOf(*this));
    savedTop = values.savedTop;
    savedLeft = values.savedLeft;
    stayOnTop = values.stayOnTop;
    hourCount = values.hourCount;
    dateOnHand = values.dateOnHand;
    std::memcpy(handCaption, values.handCaption, sizeof handCaption);
}

void TForm1::SaveSettings() {
    SaveSettingsFile(kSettingsFileName, ValuesOf(*this));
}
