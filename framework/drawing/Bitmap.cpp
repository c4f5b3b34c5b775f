// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/drawing/Bitmap.h"

#include "framework/components/Exception.h"
#include "framework/components/QtConvert.h"
#include "framework/drawing/Canvas.h"
#include "framework/drawing/NumeralRingPainter.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QResource>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>
#include <vector>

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

// The pixels and the sharp copy for screens with more than one device pixel per pixel.
//
// The sharp copy is made when the window shows or moves to a screen of another ratio
// (TBitmap::SetRatio), never while painting, and is drawn from:
// - a built-in picture: the finer source it was loaded with (a numeral ring's design, a larger
//   crop), or its own pixels scaled smoothly;
// - a picture drawn on: black or what last covered it whole, then the lines and the copies from
//   other pictures drawn on it since, each drawn again at the ratio. Anything else drawn on it
//   (a single pixel, a copy within itself, more steps than are kept) makes its sharp copy its
//   own pixels scaled smoothly until it is next covered whole.
// A copy is drawn again from its source's sharp copy, so a picture that has been copied from
// must not change while the copy is kept: the clock loads its face and photographs once and
// only reads them. Debug builds check it whenever kept copies are drawn again.
struct TBitmap::Pixels {
    QImage image;

    // What the sharp copy is drawn from; see above.
    enum class Origin { Black, Loaded, Enlarged } origin = Origin::Black;
    std::string_view larger;
    const TNumeralRing* design = nullptr;
    // The steps since the picture was last covered whole; a minute's drawing takes about a
    // dozen. Only a picture that is drawn on keeps any.
    static constexpr std::size_t kMaxSteps = 20;
    std::vector<Step> steps;
    unsigned version = 0; // counts the changes, for the check on copies' sources

    // The sharp copy and the ratio it was drawn at; none at ratio 1.
    double sharpRatio = 1.0;
    std::unique_ptr<QImage> sharp;

    // The picture of `bitmap` is covered whole by `from`, drawn on a finer screen from
    // `largerCrop` or `ringDesign` when given.
    void Cover(const TBitmap& bitmap, Origin from, std::string_view largerCrop = {},
               const TNumeralRing* ringDesign = nullptr);
    // The sharp copy at `ratio`, made now if it was made for another ratio.
    const QImage& SharpAt(const TBitmap& bitmap, double ratio);
    QImage DrawSharp(const TBitmap& bitmap, double ratio) const;
    void DrawStep(QImage& target, const Step& step, double ratio) const;
};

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
    Load(name, {}, &design);
}

void TBitmap::LoadFromResource(const std::string& name, std::string_view larger) {
    Load(name, larger, nullptr);
}

void TBitmap::Load(const std::string& name, std::string_view larger, const TNumeralRing* design) {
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
    pixels_->Cover(*this, Pixels::Origin::Loaded, larger, design);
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

void TBitmap::ReadRow(int x, int y, int count, std::uint32_t* out) const {
    if (builtIn_) {
        builtIn_->ReadRow(x, y, count, out);
        return;
    }
    // memmove: the row may be read into the same picture.
    std::memmove(out, pixels_->image.constScanLine(y) + sizeof(QRgb) * x, sizeof(QRgb) * count);
}

namespace {

int Scaled(int value, double ratio) {
    return int(std::lround(value * ratio));
}

// The device pixels a rectangle of the picture covers: its edges scaled and rounded, so that
// rectangles side by side stay side by side.
QRect DeviceRect(const TRect& rect, double ratio) {
    const int left = Scaled(rect.Left, ratio);
    const int top = Scaled(rect.Top, ratio);
    return QRect(left, top, Scaled(rect.Right, ratio) - left, Scaled(rect.Bottom, ratio) - top);
}

} // namespace

void TBitmap::DrawLine(QImage& target, const Step& line, double ratio) {
    QPainter painter(&target);
    // The pen as much wider as the ratio, fractions kept: rounded to whole device pixels, a
    // stroke would come out up to a fifth heavier than the picture enlarged (2.5 drawn as 3).
    // Where it comes out whole, as at ratios 1 and 2, it is the whole pen it always was.
    QPen pen(ToQColor(line.color), std::max(1.0, std::max(1, line.width) * ratio));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawLine(QPointF(line.from.X * ratio, line.from.Y * ratio),
                     QPointF(line.to.X * ratio, line.to.Y * ratio));
}

void TBitmap::Drawn(const Step& step) {
    Pixels& pixels = *pixels_;
    ++pixels.version;
    std::vector<Step>& steps = pixels.steps;
    if (step.source && step.dest.Left <= 0 && step.dest.Top <= 0 && step.dest.Right >= Width() &&
        step.dest.Bottom >= Height()) {
        pixels.origin = Pixels::Origin::Black; // covered whole
        steps.clear();
    }
    if (pixels.origin != Pixels::Origin::Enlarged) {
        if (steps.size() < Pixels::kMaxSteps) {
            steps.push_back(step);
            steps.back().sourceVersion = step.source ? step.source->pixels_->version : 0;
        } else {
            pixels.origin = Pixels::Origin::Enlarged;
            steps.clear();
        }
    }
    if (pixels.sharp)
        pixels.DrawStep(*pixels.sharp, step, pixels.sharpRatio);
}

void TBitmap::DrawnOver(const TRect& rect) {
    Pixels& pixels = *pixels_;
    ++pixels.version;
    pixels.origin = Pixels::Origin::Enlarged;
    pixels.steps.clear();
    if (!pixels.sharp)
        return;
    QPainter painter(pixels.sharp.get());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(DeviceRect(rect, pixels.sharpRatio), pixels.image, ToQRect(rect));
}

void TBitmap::SetRatio(double ratio) {
    if (ratio != 1.0)
        pixels_->SharpAt(*this, ratio);
    else
        pixels_->sharp.reset();
}

const QImage* TBitmap::SharpAt(double ratio) const {
    return pixels_->sharp && pixels_->sharpRatio == ratio ? pixels_->sharp.get() : nullptr;
}

void TBitmap::Pixels::Cover(const TBitmap& bitmap, Origin from, std::string_view largerCrop,
                            const TNumeralRing* ringDesign) {
    ++version;
    origin = from;
    steps.clear();
    larger = largerCrop;
    design = ringDesign;
    if (sharp)
        *sharp = DrawSharp(bitmap, sharpRatio);
}

const QImage& TBitmap::Pixels::SharpAt(const TBitmap& bitmap, double ratio) {
    if (!sharp || sharpRatio != ratio) {
        sharpRatio = ratio;
        sharp = std::make_unique<QImage>(DrawSharp(bitmap, ratio));
    }
    return *sharp;
}

QImage TBitmap::Pixels::DrawSharp(const TBitmap& bitmap, double ratio) const {
    const QSize size(Scaled(bitmap.Width(), ratio), Scaled(bitmap.Height(), ratio));
    QImage drawn;
    if (origin == Origin::Black) {
        drawn = QImage(size, QImage::Format_RGB32);
        drawn.fill(Qt::black);
    } else {
        if (origin == Origin::Loaded && design && NumeralRingFontInstalled(*design))
            drawn = DrawNumeralRing(*design, ratio);
        else if (origin == Origin::Loaded && !larger.empty())
            drawn = ReadBuiltInBitmap(std::string(larger), "PNG");
        if (drawn.isNull())
            drawn = bitmap.Decoded();
        if (drawn.size() != size)
            drawn = drawn.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        drawn = std::move(drawn).convertToFormat(QImage::Format_RGB32);
    }
    for (const Step& step : steps) {
        assert((!step.source || step.source->pixels_->version == step.sourceVersion) &&
               "a picture copied from was changed before its copy was drawn again");
        DrawStep(drawn, step, ratio);
    }
    return drawn;
}

void TBitmap::Pixels::DrawStep(QImage& target, const Step& step, double ratio) const {
    if (!step.source) {
        DrawLine(target, step, ratio);
        return;
    }
    const QRect dest = DeviceRect(step.dest, ratio).intersected(target.rect());
    if (dest.isEmpty())
        return;
    const QImage& source = step.source->pixels_->SharpAt(*step.source, ratio);
    const int left =
        std::clamp(Scaled(step.src.Left, ratio), 0, std::max(0, source.width() - dest.width()));
    const int top =
        std::clamp(Scaled(step.src.Top, ratio), 0, std::max(0, source.height() - dest.height()));
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(dest.topLeft(), source, QRect(QPoint(left, top), dest.size()));
}
