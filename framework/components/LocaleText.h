// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The date as the user's locale writes it in words ("Wednesday, 16 December 2026" in British
// English), for screen readers, which read a date in figures as a number. Empty for a year
// the locale cannot name.
#pragma once

#include <cstdint>
#include <string>

std::string LongDateText(std::int64_t year, int month, int day);
