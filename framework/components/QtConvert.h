// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Conversions between the layer's types and Qt's, in one place. Layer-internal.
#pragma once

#include "framework/components/Types.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <string>

inline QRect ToQRect(const TRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}
inline TRect ToTRect(const QRect& r) {
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}
inline QColor ToQColor(TColor c) {
    return QColor::fromRgb(static_cast<QRgb>(c) | 0xFF000000u);
}

// Texts are bytes: UTF-8 where they are valid UTF-8, otherwise one character per byte,
// so that any caption a user typed into the settings file shows as something.
QString ToQString(const std::string& bytes);

// A picture file built into the program (a Windows bitmap unless `format` says otherwise), read by
// Qt's own reader for the format; null when it is missing. No image plugin is loaded to ask
// whether it reads the file better.
QImage ReadBuiltInBitmap(const std::string& name, const char* format = "BMP");
