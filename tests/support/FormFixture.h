// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Creates the clock's window offscreen, in a private working directory (so that the
// settings file of one test never meets another's), with a fake clock and a recorder
// for the errors the application would show.
#pragma once

#include "app/Unit1.h"
#include "tests/support/FakeClock.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

struct ShownError {
    std::string caption;
    std::string message;
};

// Writes td.ini in the working directory as the program would, with these values.
void WriteSettingsFile(int top, int left, int onTop, int hours, int date,
                       const std::string& caption = "");

class ApplicationFixture : public ::testing::Test {
  protected:
    ApplicationFixture();
    void MakeApplication();
    ~ApplicationFixture() override;

    // Destroys the application and with it the window: FormDestroy runs, the file is saved.
    void CloseApplication() { app.reset(); }
    // Ends the program as at exit (the settings are saved) and starts a fresh application
    // with the same clock, as the next run of the program would.
    void Restart();

    WorkingDirectory directory;
    FakeClock clock;
    std::unique_ptr<TApplication> app;
    std::vector<ShownError> shownErrors;
};

// The window object made the way the program makes it, for form class T.
template <class T = TForm1> class BasicFormFixture : public ApplicationFixture {
  protected:
    // Created lazily so that a test can write a settings file or set the clock first.
    T* CreateWindow() {
        T* form = nullptr;
        app->CreateForm(form);
        Form1 = form;
        return form;
    }
    void TearDown() override {
        CloseApplication();
        Form1 = nullptr;
    }
    // One timer event, as the event loop delivers it: an escaping error is shown.
    void Tick() {
        app->Dispatch([] { Form1->Timer->OnTimer(Form1->Timer); });
    }
};

using FormFixture = BasicFormFixture<TForm1>;
