// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "tests/support/FormFixture.h"

#include <fstream>

void WriteSettingsFile(int top, int left, int onTop, int hours, int date,
                       const std::string& caption) {
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // test creates its window.
    std::ofstream("td.ini", std::ios::binary)
        << top << ' ' << left << ' ' << onTop << ' ' << hours << ' ' << date << "\r\n"
        << caption << "\r\n";
}

ApplicationFixture::ApplicationFixture() {
    MakeApplication();
    clock.Set(2024, 2, 8, 10, 30, 0);
}

// Closing comes first because it saves the settings; Form1 would then dangle, so it stays null
// until CreateWindow is called again.
void ApplicationFixture::Restart() {
    CloseApplication();
    Form1 = nullptr;
    MakeApplication();
}

void ApplicationFixture::MakeApplication() {
    app = std::make_unique<TApplication>();
    // The list belongs to the fixture, so errors from before a Restart stay in it.
    app->ExceptionPresenter = [this](const std::string& caption, const std::string& message) {
        shownErrors.push_back({caption, message});
    };
    app->Title = "Quorvel";
    app->SetClock(&clock);
}

ApplicationFixture::~ApplicationFixture() = default;
