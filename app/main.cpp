// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "app/Entry.h"
#include "app/Unit1.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    return RunApplication(application, [&] { application.CreateForm(Form1); });
}
