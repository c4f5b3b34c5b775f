// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/drawing/Bitmap.h"

#include "framework/components/Exception.h"
#include "framework/components/QtConvert.h"
#include "framework/drawing/BitmapSharp.h"
#include "framework/drawing/Canvas.h"

#include <QImage>
#include <QResource>
#include <QtEndian>
#include <array>
#include <cstring>

// An uncompressed Windows bitmap of 8 bits with a palette or of 24 bits, as the program's
// own read-only data holds it: the clock only ever reads its face and photographs, so they
// need no decoded copy on the heap.
struct TBitmap::BuiltIn {
    const uchar* bottomRow = nullptr; // rows are stored bottom-up
    qsizetype stride = 0;
    int width = 0, height = 0;
    int bitsPerPixel = 0;
    std::array<QRgb, 256> palette{};

    const uchar* Row(int y) const { return bottomRow + (height - 1 - y) * stride; }
    void ReadRow(int x, int y, int count, QRgb* out) const {
        const uchar* at = Row(y);
        if (bitsPerPixel == 8) {
            at += x;
#pragma GCC unroll 8
            for (int i = 0; i < count; ++i)
                out[i] = palette[at[i]];
            return;
        }
        // Blue, green, red in memory are 0x..RRGGBB to a little-endian load of four bytes.
        // The last pixel is read byte by byte, so nothing past the row's end is read.
        at += 3 * x;
        int i = 0;
        for (; i + 1 < count; ++i, at += 3) {
            std::uint32_t bytes;
            std::memcpy(&bytes, at, sizeof bytes);
            out[i] = qFromLittleEndian(bytes) | 0xFF000000u;
        }
        if (i < count)
            out[i] = qRgb(at[2], at[1], at[0]);
    }

    // The layout of a bitmap file kept uncompressed in the program, or null for any other
    // kind, which is then decoded the ordinary way.
    static std::unique_ptr<BuiltIn> Find(const QString& path);
};

std::unique_ptr<TBitmap::BuiltIn> TBitmap::BuiltIn::Find(const QString& path) {
    const QResource resource(path);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return nullptr;
    const uchar* file = resource.data();
    const qint64 size = resource.size();
    constexpr int kHeaders = 14 + 40;
    if (size < kHeaders || file[0] != 'B' || file[1] != 'M')
        return nullptr;
    const std::uint32_t pixelsAt = qFromLittleEndian<quint32>(file + 10);
    const std::uint32_t infoSize = qFromLittleEndian<quint32>(file + 14);
    const auto width = qFromLittleEndian<qint32>(file + 18);
    const auto height = qFromLittleEndian<qint32>(file + 22);
    const std::uint32_t bits = qFromLittleEndian<quint16>(file + 28);
    const std::uint32_t compression = qFromLittleEndian<quint32>(file + 30);
    std::uint32_t colours = qFromLittleEndian<quint32>(file + 46);
    if (infoSize != 40 || compression != 0 || width <= 0 || height <= 0 || width > 4096 ||
        height > 4096 || (bits != 8 && bits != 24))
        return nullptr;
    if (bits == 8 && colours == 0)
        colours = 256;
    if (colours > 256 || kHeaders + 4 * qint64(colours) > pixelsAt)
        return nullptr;
    const qsizetype stride = (qsizetype(width) * bits + 31) / 32 * 4;
    if (qint64(pixelsAt) + stride * height > size)
        return nullptr;

    auto builtIn = std::make_unique<BuiltIn>();
    builtIn->bottomRow = file + pixelsAt;
    builtIn->stride = stride;
    builtIn->width = width;
    builtIn->height = height;
    builtIn->bitsPerPixel = int(bits);
    // An index past the palette reads as black.
    builtIn->palette.fill(qRgb(0, 0, 0));
    for (std::uint32_t i = 0; i < colours; ++i) {
        const uchar* quad = file + kHeaders + 4 * i; // blue, green, red, unused
        builtIn->palette[i] = qRgb(quad[2], quad[1], quad[0]);
    }
    return builtIn;
}

TBitmap::TBitmap()
    : pixels_(std::make_unique<Pixels>()), canvas_(std::make_unique<TCanvas>(*this)) {}
TBitmap::~TBitmap() = default;

int TBitmap::Width() const {
    return builtIn_ ? builtIn_->width : pixels_->image.width();
}
int TBitmap::Height() const {
    return builtIn_ ? builtIn_->height : pixels_->image.height();
}

void TBitmap::SetSize(int width, int height) {
    builtIn_.reset();
    pixels_->image = QImage(width, height, QImage::Format_RGB32);
    pixels_->image.fill(Qt::black);
    pixels_->Cover(*this, Pixels::Origin::Black, {});
}

void TBitmap::LoadFromResource(const std::string& name, const TNumeralRing& design) {
    LoadPixels(name);
    pixels_->Cover(*this, Pixels::Origin::Loaded, {}, &design);
}

void TBitmap::LoadFromResource(const std::string& name, std::string_view larger) {
    LoadPixels(name);
    pixels_->Cover(*this, Pixels::Origin::Loaded, larger);
}

void TBitmap::LoadPixels(const std::string& name) {
    const QString path = QString::fromStdString(name);
    if (auto builtIn = BuiltIn::Find(path)) {
        builtIn_ = std::move(builtIn);
        pixels_->image = QImage();
    } else {
        const QImage loaded = ReadBuiltInBitmap(name);
        if (loaded.isNull())
            throw Exception("Cannot load the picture " + name);
        builtIn_.reset();
        pixels_->image = loaded.convertToFormat(QImage::Format_RGB32);
    }
}

QImage TBitmap::Decoded() const {
    if (!builtIn_)
        return pixels_->image;
    QImage decoded(builtIn_->width, builtIn_->height, QImage::Format_RGB32);
    for (int y = 0; y < decoded.height(); ++y)
        builtIn_->ReadRow(0, y, decoded.width(), reinterpret_cast<QRgb*>(decoded.scanLine(y)));
    return decoded;
}

QImage& TBitmap::Image() {
    if (builtIn_) {
        pixels_->image = Decoded();
        builtIn_.reset();
    }
    return pixels_->image;
}

std::uint32_t TBitmap::Pixel(int x, int y) const {
    std::uint32_t pixel;
    ReadRow(x, y, 1, &pixel);
    return pixel;
}

void TBitmap::ReadRow(int x, int y, int count, std::uint32_t* out) const {
    if (builtIn_) {
        builtIn_->ReadRow(x, y, count, out);
        return;
    }
    // memmove: the row may be read into the same picture.
    std::memmove(out, pixels_->image.constScanLine(y) + sizeof(QRgb) * x, sizeof(QRgb) * count);
}
