// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/components/Application.h"

#include "framework/components/Form.h"
#include "framework/components/QtConvert.h"
#include "framework/desktop/DesktopWindow.h"
#include "framework/desktop/SessionBus.h"
#include "framework/desktop/WindowSystem.h"

#include <QApplication>
#include <QBitmap>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

TApplication* Application = nullptr;

void InitBuiltInPictures(); // Resources.cpp

namespace {
// Each second repaints two small boxes. Through X shared memory every such repaint also
// brings a completion event that wakes two threads; through the socket it brings none, and
// even the whole 199 x 199 picture is too small for the copy to matter. A value the user set
// is left alone.
void PreferSocketRepaints() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

int noArgc = 1;
char noName[] = "quorvel";
char* noArgv[] = {noName, nullptr};

// The write end of the pipe that carries termination signals into the event loop.
// A signal handler can reach nothing else.
int signalPipeWrite = -1;

void OnTerminationSignal(int signal) {
    // The interrupted code may be about to read errno.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] ssize_t written = write(signalPipeWrite, &byte, 1);
    errno = savedErrno;
}
} // namespace

// Signals end the program the way the exit command does, from the event loop, so that
// no handler is cut off in the middle and the settings are saved.
struct TApplication::SignalWatch {
    static constexpr std::array<int, 3> kWatched = {SIGTERM, SIGINT, SIGHUP};
    int fds[2] = {-1, -1};
    std::array<struct sigaction, 3> previous{};
    std::unique_ptr<QSocketNotifier> notifier;

    // Catches the signals at once; they wait in the pipe until the event loop listens.
    SignalWatch() {
        if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        signalPipeWrite = fds[1];
        struct sigaction action {};
        action.sa_handler = OnTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < kWatched.size(); ++i) {
            sigaction(kWatched[i], nullptr, &previous[i]);
            // A signal the starter chose to ignore (nohup) stays ignored.
            if (previous[i].sa_handler != SIG_IGN)
                sigaction(kWatched[i], &action, nullptr);
        }
    }
    // Needs the Qt application.
    void Listen(TApplication& app) {
        if (fds[0] < 0 || notifier)
            return;
        notifier = std::make_unique<QSocketNotifier>(fds[0], QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this, &app] {
            unsigned char drain[16];
            while (read(fds[0], drain, sizeof drain) > 0) {
            }
            app.Terminate();
        });
    }
    ~SignalWatch() {
        for (std::size_t i = 0; i < kWatched.size(); ++i)
            sigaction(kWatched[i], &previous[i], nullptr);
        signalPipeWrite = -1;
        notifier.reset();
        for (int fd : fds)
            if (fd >= 0)
                close(fd);
    }
};

// When the connection to the display breaks, Qt ends the process with exit(1): the event loop
// never returns and no form is destroyed. What runs at exit still saves what the forms would
// have saved; after an ordinary end there is no application left for it to find.
void TApplication::SaveAtAbruptExit() {
    if (!Application)
        return;
    // Nothing may wait for the display now: errors go to stderr, no tick runs.
    Application->terminated_ = true;
    Application->SaveSession();
}

// Takes part in the desktop's session management: when the session manager asks the program
// to save its data (before a logout), the settings are saved as at exit. The logout itself
// ends the program as the exit command does (the session manager's "die" closes the window).
struct TApplication::SessionWatch {
    QMetaObject::Connection commitData;
    explicit SessionWatch(TApplication& app) {
        commitData = QObject::connect(qApp, &QGuiApplication::commitDataRequest,
                                      [&app](QSessionManager&) { app.SaveSession(); });
    }
    ~SessionWatch() { QObject::disconnect(commitData); }
};

TApplication::TApplication() : TApplication(noArgc, noArgv) {}

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr) {
    if (!qApp) {
        // The program itself: a signal during start-up must not end it unsaved either.
        signalWatch_ = std::make_unique<SignalWatch>();
        // A write to an X server that has just gone away must fail, not kill the program
        // before the display's loss is noticed and the settings are saved.
        std::signal(SIGPIPE, SIG_IGN);
        ChooseWindowSystem(argc, argv);
        PreferSocketRepaints();
        UseOnlyAnExistingSessionBus();
        ownQtApp_ = std::make_unique<QApplication>(argc, argv);
        JoinTheRunningAccessibilityBus();
        WindowSystemStarted();
        signalWatch_->Listen(*this);
        // After the Qt application, so that it runs before what Qt itself leaves to exit.
        std::atexit(SaveAtAbruptExit);
    }
    windowSystem_ = TWindowSystem::Start();
    sessionWatch_ = std::make_unique<SessionWatch>(*this);
    InitBuiltInPictures();
    Application = this;
}

TApplication::~TApplication() {
    sessionWatch_.reset();
    DestroyComponents();
    signalWatch_.reset();
    Application = nullptr;
}

void TApplication::Initialize() {
    QApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::SetTitle(std::string value) {
    title_ = std::move(value);
    QCoreApplication::setApplicationName(ToQString(title_));
}

void TApplication::SetIcon(const std::string& resource, TColor transparentColor) {
    QPixmap picture = QPixmap::fromImage(ReadBuiltInBitmap(resource));
    if (picture.isNull())
        throw Exception("Cannot load the icon " + resource);
    picture.setMask(picture.createMaskFromColor(ToQColor(transparentColor)));
    QApplication::setWindowIcon(QIcon(picture));
}

std::vector<TForm*> TApplication::Forms() const {
    std::vector<TForm*> forms;
    for (TComponent* component : Components())
        if (auto* form = dynamic_cast<TForm*>(component))
            forms.push_back(form);
    return forms;
}

void TApplication::SaveSession() {
    for (TForm* form : Forms())
        form->WindUp();
}

void TApplication::AdoptForm(TForm* form) {
    form->FinishCreation();
    if (!MainForm)
        MainForm = form;
}

void TApplication::WatchTerminationSignals() {
    if (!signalWatch_)
        signalWatch_ = std::make_unique<SignalWatch>();
    signalWatch_->Listen(*this);
}

void TApplication::Run() {
    WatchTerminationSignals();
    if (terminated_)
        return;
    running_ = true;
    QApplication::exec();
    running_ = false;
}

void TApplication::Terminate() {
    terminated_ = true;
    // An open popup menu or message box runs a loop of its own; leave those too.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // Only a running loop may be told to quit: Qt remembers the request and would make
    // every later loop (a menu, a message box) return at once.
    if (running_)
        QCoreApplication::exit(0);
}

void TApplication::Dispatch(const std::function<void()>& handler) {
    ++dispatching_;
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    }
    --dispatching_;
    // Every handler's end, nested ones too, shows what was held back.
    for (TForm* form : Forms())
        form->ShowHeld();
}

void TApplication::ShowException(const std::exception& error) {
    const std::string message = error.what();
    if (ExceptionPresenter) {
        ExceptionPresenter(title_, message);
        return;
    }
    // One box at a time: a fault that repeats every second must not stack boxes.
    if (showingError_ || terminated_) {
        std::fprintf(stderr, "%s: %s\n", title_.c_str(), message.c_str());
        return;
    }
    showingError_ = true;
    QMessageBox::critical(nullptr, ToQString(title_), ToQString(message));
    showingError_ = false;
}

void TApplication::SetClock(TLocalClock* clock) {
    clock_ = clock ? clock : &systemClock_;
}
