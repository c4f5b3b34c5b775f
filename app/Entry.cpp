// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "app/Entry.h"

#include "framework/components/Application.h"

int RunApplication(TApplication& application, const std::function<void()>& createForms) {
    try {
        application.Initialize();
        application.Title = "Quorvel";
        // The icon's corners are fuchsia, which stands for "no pixel".
        application.SetIcon(":/assets/icon.bmp", clFuchsia);
        createForms();
        application.Run();
    } catch (const std::exception& error) {
        // Not only the layer's errors: running out of memory while starting must show its
        // box too, not abort.
        application.ShowException(error);
        // The error was shown; the exit status must not claim success.
        return 1;
    }
    return 0;
}
