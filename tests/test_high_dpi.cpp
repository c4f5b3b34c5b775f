// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// On a screen with more than one device pixel per logical pixel, the clock keeps its logical
// size and its picture is enlarged without smoothing: each picture pixel becomes a solid block.
// Runs in its own CTest entry with QT_SCALE_FACTOR=2; skipped at ratio 1.
#include "tests/support/FormFixture.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

TEST_F(FormFixture, HighDpiPictureIsEnlargedWithoutSmoothing) {
    clock.Set(2024, 2, 8, 10, 20, 30);
    CreateWindow();
    Tick();
    QWidget* window = Form1->Widget();
    const qreal ratio = window->devicePixelRatioF();
    if (ratio <= 1.0)
        GTEST_SKIP() << "device pixel ratio 1";
    const int scale = int(ratio);
    ASSERT_EQ(qreal(scale), ratio) << "whole ratios only";

    EXPECT_EQ(window->width(), 199);
    EXPECT_EQ(window->height(), 199);
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.width(), 199 * scale);

    // Away from the labels every screen pixel is the picture pixel it covers, unblended.
    int compared = 0;
    for (int y = 0; y < 170; ++y) {
        for (int x = 0; x < 199; ++x) {
            if (Form1->TimeLabel->Visible && x >= Form1->TimeLabel->Left - 2 &&
                x < Form1->TimeLabel->Left + 70 && y >= Form1->TimeLabel->Top - 2 &&
                y < Form1->TimeLabel->Top + 18)
                continue;
            if (x >= Form1->MayLabel->Left - 2 &&
                x < Form1->MayLabel->Left + Form1->MayLabel->Width + 2 &&
                y >= Form1->MayLabel->Top - 2 &&
                y < Form1->MayLabel->Top + Form1->MayLabel->Height + 2)
                continue;
            const QRgb picture = 0xFF000000u | Form1->ImageFront->Canvas->GetPixel(x, y);
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    ASSERT_EQ(shot.pixel(x * scale + dx, y * scale + dy), picture)
                        << "at " << x << "," << y;
            ++compared;
        }
    }
    EXPECT_GT(compared, 199 * 150);
}
