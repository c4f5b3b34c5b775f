// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "bench/BenchWindow.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QWidget>
#include <cstdlib>
#include <stdexcept>

RepaintMeter::RepaintMeter(QWidget* widget) : widget_(widget) {
    widget_->installEventFilter(this);
}

RepaintMeter::~RepaintMeter() {
    widget_->removeEventFilter(this);
}

bool RepaintMeter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget_ && event->type() == QEvent::Paint) {
        lastRegion = static_cast<QPaintEvent*>(event)->region();
        for (const QRect& rect : lastRegion)
            pixels += static_cast<long long>(rect.width()) * rect.height();
        ++paints;
    }
    return false;
}

BenchWindow::BenchWindow(int hour, int minute, int second)
    : previousDirectory_(std::filesystem::current_path()) {
    // The window reads and writes its settings file in the working directory: keep it private.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quorvel-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary directory");
    directory_ = pattern;
    std::filesystem::current_path(directory_);

    app_ = std::make_unique<TApplication>();
    app_->ExceptionPresenter = [this](const std::string&, const std::string& message) {
        if (error_.empty())
            error_ = message;
    };
    app_->Title = "Quorvel";
    app_->SetClock(&clock_);
    clock_.Set(2024, 2, 8, hour, minute, second);
    app_->CreateForm(Form1);
    TickAt(hour, minute, second);
    Repaint();
}

BenchWindow::~BenchWindow() {
    app_.reset(); // destroys the window; it saves its settings into the scratch directory
    Form1 = nullptr;
    std::filesystem::current_path(previousDirectory_);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

void BenchWindow::TickAt(int hour, int minute, int second) {
    clock_.Set(2024, 2, 8, hour, minute, second);
    app_->Dispatch([] { Form1->Timer->OnTimer(Form1->Timer); });
}

void BenchWindow::Repaint() {
    // The window system's events (the window's exposure) and then the posted update request.
    QCoreApplication::processEvents();
}
