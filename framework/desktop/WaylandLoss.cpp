// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/desktop/WaylandLoss.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {
// Long enough for a save that waits for a lock held elsewhere, short enough for a session's end.
constexpr auto kGuiThreadWait = std::chrono::seconds(4);

std::atomic<bool> said{false};
std::atomic<bool> ending{false};

void SayOnce(const std::string& line) {
    if (!said.exchange(true)) {
        std::fprintf(stderr, "quorvel: %s\n", line.c_str());
        std::fflush(stderr);
    }
}

// On the GUI thread: the exit handlers save what the forms hold. Once only: the exit itself may
// meet the broken connection again.
[[noreturn]] void EndOnGuiThread(const std::string& line) {
    SayOnce(line);
    if (ending.exchange(true))
        std::_Exit(1);
    std::exit(1);
}
} // namespace

bool SaysWaylandConnectionLost(const QString& message) {
    // Qt 6.4 to 6.8 word it so, with "during blocking read event" in some places from 6.6 on.
    return message.startsWith(QLatin1String("The Wayland connection broke")) ||
           message.startsWith(QLatin1String("The Wayland connection experienced a fatal error"));
}

void EndAtWaylandConnectionLoss(const QString& qtMessage) {
    const std::string line = qtMessage.startsWith(QLatin1String("The Wayland connection broke"))
                                 ? "the connection to the Wayland display broke"
                                 : qtMessage.toStdString();
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        EndOnGuiThread(line);
    // Qt 6.4 notices the loss on its Wayland event thread. The save reads what the GUI thread
    // writes, so that thread runs it, from its event loop (or the loop of an open menu). This
    // thread waits meanwhile: Qt ends the process as soon as it returns.
    QMetaObject::invokeMethod(
        app, [line] { EndOnGuiThread(line); }, Qt::QueuedConnection);
    std::this_thread::sleep_for(kGuiThreadWait);
    // The GUI thread is stuck: end as Qt would have, without saving.
    SayOnce(line);
    std::_Exit(1);
}
