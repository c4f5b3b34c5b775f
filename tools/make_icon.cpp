// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Draws the application icon, a small clock face at ten past ten, pixel by pixel from circles and
// segments, and writes it twice: as a 32 x 32 bitmap with a 16-colour palette and as a PNG of the
// same pixels for the desktop's icon theme. Usage: make_icon <icon.bmp> <icon.png>
// The bitmap has no mask, so the corners outside the dial use fuchsia, the usual colour key; the
// PNG makes them transparent instead.

#include "bmp_writer.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr int kIconSize = 32;
constexpr double kCentre = 16.0; // the dial's centre, between the four middle pixels
constexpr double kRimOuter = 15.5;
constexpr double kRimInner = 13.5;
constexpr double kTickRadius = 11.0;
constexpr double kHourHandLength = 7.0;
constexpr double kMinuteHandLength = 10.5;
constexpr double kHandHalfWidth = 0.9;

// The sixteen colours of the classic Windows palette, in its order.
const std::vector<QRgb> kPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kNavy = 4;
constexpr std::uint8_t kYellow = 11;
constexpr std::uint8_t kBlue = 12;
constexpr std::uint8_t kFuchsia = 13; // outside the dial
constexpr std::uint8_t kAqua = 14;
constexpr std::uint8_t kWhite = 15;

struct Point {
    double x, y;
};

// Clock angles are in twelfths of a turn, clockwise from twelve o'clock; y grows downwards.
Point onDial(double hours, double radius) {
    const double angle = hours * std::numbers::pi / 6.0;
    return {kCentre + radius * std::sin(angle), kCentre - radius * std::cos(angle)};
}

double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

double distanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t =
        std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return distance(p, {a.x + t * dx, a.y + t * dy});
}

std::uint8_t colourAt(int x, int y) {
    const Point p{x + 0.5, y + 0.5};
    const Point centre{kCentre, kCentre};
    const double r = distance(p, centre);
    if (r > kRimOuter)
        return kFuchsia;
    if (r > kRimInner + 1.0)
        return kNavy;
    if (r > kRimInner)
        return kBlue;
    if (r < 1.5)
        return kWhite; // the hub the hands turn on
    if (distanceToSegment(p, centre, onDial(2.0, kMinuteHandLength)) <= kHandHalfWidth)
        return kAqua;
    if (distanceToSegment(p, centre, onDial(10.0 + 10.0 / 60.0, kHourHandLength)) <= kHandHalfWidth)
        return kYellow;
    for (int hour = 0; hour < 12; ++hour) {
        // The quarter-hour marks are bigger than the others.
        const double size = hour % 3 == 0 ? 1.2 : 0.75;
        if (distance(p, onDial(hour, kTickRadius)) <= size)
            return kBlue;
    }
    return kBlack;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <icon.bmp> <icon.png>\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    std::vector<std::uint8_t> pixels;
    QImage png(kIconSize, kIconSize, QImage::Format_ARGB32);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            const std::uint8_t index = colourAt(x, y);
            pixels.push_back(index);
            png.setPixel(x, y, index == kFuchsia ? qRgba(0, 0, 0, 0) : kPalette[index]);
        }

    QFile bmpFile(QString::fromLocal8Bit(argv[1]));
    const QByteArray bytes = bmp::writeIndexed(kIconSize, kIconSize, 4, kPalette, pixels);
    if (!bmpFile.open(QIODevice::WriteOnly) || bmpFile.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    if (!png.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
