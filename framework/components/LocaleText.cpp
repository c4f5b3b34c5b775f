// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/components/LocaleText.h"

#include <QDate>
#include <QLocale>
#include <limits>

std::string LongDateText(std::int64_t year, int month, int day) {
    // QDate counts years in an int, within a narrower range that isValid checks.
    if (year < std::numeric_limits<int>::min() || year > std::numeric_limits<int>::max())
        return {};
    const QDate date(static_cast<int>(year), month, day);
    if (!date.isValid())
        return {};
    return QLocale().toString(date, QLocale::LongFormat).toStdString();
}
