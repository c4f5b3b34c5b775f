// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "app/CommandLine.h"
#include "app/Entry.h"
#include "app/Unit1.h"

#include <iostream>

int main(int argc, char** argv) {
    // Before the application object, which needs a display and reads the settings.
    if (const std::optional<int> status = AnswerCommandLine(argc, argv, std::cout, std::cerr))
        return *status;
    TApplication application(argc, argv);
    return RunApplication(application, [&] { application.CreateForm(Form1); });
}
