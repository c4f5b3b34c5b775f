// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The clock's window made as the program makes it, offscreen, in a scratch working directory
// and driven by a fake clock, so that a benchmark can run any second of the day on demand.
#pragma once

#include "app/Unit1.h"
#include "tests/support/FakeClock.h"

#include <QObject>
#include <QRegion>
#include <filesystem>
#include <memory>
#include <string>

class QWidget;

// Sums the pixels of every repaint of one widget: the areas of its paint events' regions.
class RepaintMeter : public QObject {
  public:
    explicit RepaintMeter(QWidget* widget);
    ~RepaintMeter() override;
    long long pixels = 0;
    long long paints = 0;
    QRegion lastRegion;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* widget_;
};

class BenchWindow {
  public:
    // Creates the window with the clock at this time of 8 February 2024 and runs one tick,
    // so that the picture and the labels are in the state they would be at that second.
    BenchWindow(int hour, int minute, int second);
    ~BenchWindow();
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    // Sets the clock and delivers one timer event, as the event loop would.
    void TickAt(int hour, int minute, int second);
    // Lets Qt deliver what the tick asked for: the window's repaint.
    void Repaint();

    TForm1& Form() const { return *Form1; }
    QWidget* Widget() const { return Form1->Widget(); }
    // The first error the application would have shown, or empty.
    const std::string& Error() const { return error_; }

  private:
    std::filesystem::path previousDirectory_;
    std::filesystem::path directory_;
    FakeClock clock_;
    std::unique_ptr<TApplication> app_;
    std::string error_;
};
