// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/components/QtConvert.h"

#include <QImageReader>
#include <QStringDecoder>

QString ToQString(const std::string& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (!decoder.hasError())
        return text;
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

QImage ReadBuiltInBitmap(const std::string& name, const char* format) {
    QImageReader reader(QString::fromStdString(name), format);
    // Otherwise every installed plugin is loaded first, to ask whether it takes the format.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
