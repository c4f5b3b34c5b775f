// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The body of the entry point, apart from main so that its error path can be tested.
#pragma once

#include <functional>

class TApplication;

// Initialises the application, titles it, creates the forms and runs the loop. An error
// that escapes is shown in the error box; the result is then 1, otherwise 0.
int RunApplication(TApplication& application, const std::function<void()>& createForms);
