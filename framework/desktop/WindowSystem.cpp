// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/desktop/WindowSystem.h"

#include "framework/desktop/QtOptions.h"
#include "framework/desktop/WaylandBuffers.h"
#include "framework/desktop/WaylandLoss.h"
#include "framework/desktop/WindowSystems.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {
// What the user named, and where: the words of a failed start name it as it was given.
struct TNamed {
    std::string value;
    std::string where; // empty when the user named none
};
TNamed namedPlatform;
TNamed namedDisplay;

// The platform and the display Qt runs with: -platform, else QT_QPA_PLATFORM; -display, else
// DISPLAY.
void NoteWhatTheUserNamed(int argc, const char* const* argv) {
    const TQtChoices choices = QtChoicesOf(argc, argv);
    if (choices.platform)
        namedPlatform = {*choices.platform, "-platform"};
    else if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        namedPlatform = {qEnvironmentVariable("QT_QPA_PLATFORM").toStdString(), "QT_QPA_PLATFORM"};
    if (choices.display)
        namedDisplay = {*choices.display, "-display"};
    else
        namedDisplay = {qEnvironmentVariable("DISPLAY").toStdString(), "DISPLAY"};
}

// The first platform Qt tries, without its options: the user's, else the one picked for Qt.
std::string PlatformQtRuns() {
    return PlatformName(namedPlatform.where.empty()
                            ? qEnvironmentVariable("QT_QPA_PLATFORM").toStdString()
                            : namedPlatform.value);
}

bool WaylandPluginInstalled() {
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    return QFileInfo::exists(plugins + QLatin1String("/platforms/libqwayland-generic.so"));
}

// What is missing when there is no display at all, else an empty text.
std::string PickPlatform() {
    // The user's choice of platform stands; on Wayland the clock still becomes a layer where
    // the compositor allows it. A display named for Qt is an X display.
    if (!namedPlatform.where.empty()) {
        const std::string platform = PlatformQtRuns();
        if (platform.starts_with("wayland"))
            PrepareLayerShell();
        // The wayland-egl platform names its buffer integration.
        if (platform == "wayland")
            PaintInSharedMemory();
        return {};
    }
    if (namedDisplay.where == "-display") {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return {};
    }
    // Placing a window and keeping it above others: a layer of the Wayland desktop does both
    // where the compositor offers layers, better than Xwayland (sway lets no X window place or
    // raise itself); elsewhere X11 does, and a plain Wayland window does neither.
    const bool wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if (wayland && WaylandPluginInstalled() && PrepareLayerShell()) {
        qputenv("QT_QPA_PLATFORM", "wayland");
        PaintInSharedMemory();
    } else if (qEnvironmentVariableIsSet("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else if (wayland) {
        qputenv("QT_QPA_PLATFORM", "wayland");
        PaintInSharedMemory();
    } else
        return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set; start the clock in a "
               "desktop session";
    return {};
}

// Why the chosen platform could not start, in words that say what to install or set, from the
// messages Qt gave while it tried.
std::string WhyNoWindowSystem(const std::string& qtMessages) {
    const std::string platform = PlatformQtRuns();
    const bool named = !namedPlatform.where.empty();
    const bool pluginMissing =
        qtMessages.find("Could not find the Qt platform plugin") != std::string::npos;
    if (platform == "xcb") {
        if (pluginMissing)
            return "no X11 platform plugin for Qt: install qt6-qpa-plugins";
        if (namedDisplay.value.empty())
            return "no X display: DISPLAY is not set; set it, or name one with -display";
        return "cannot open the X display \"" + namedDisplay.value + "\" (" + namedDisplay.where +
               "): is the X server running, and may this user use it?";
    }
    if (platform.starts_with("wayland")) {
        if (pluginMissing && named)
            return "no Wayland platform plugin for Qt: install qt6-wayland";
        if (pluginMissing)
            return "no X display (DISPLAY is not set) and no Wayland platform plugin: install "
                   "qt6-wayland, or set DISPLAY to an X server";
        return "cannot reach the Wayland display \"" +
               qEnvironmentVariable("WAYLAND_DISPLAY").toStdString() + "\" (WAYLAND_DISPLAY)";
    }
    const std::string given = " (" + namedPlatform.where + ")";
    if (pluginMissing)
        return "no Qt platform plugin \"" + platform + "\"" + given + ": install it, or " +
               (namedPlatform.where == "-platform" ? "leave out -platform"
                                                   : "unset QT_QPA_PLATFORM");
    return "the Qt platform plugin \"" + platform + "\"" + given + " cannot start";
}

void SayTheDisplayWentAway() {
    static bool said = false; // Qt and Xlib may each notice it on the way out
    if (!said)
        std::fputs("quorvel: the connection to the X display broke\n", stderr);
    said = true;
}

[[noreturn]] int OnDisplayGone(void*) {
    SayTheDisplayWentAway();
    std::exit(1);
}

// What Qt says while it starts the window system, held back (a message handler can reach
// nothing else).
std::string startMessages;
bool started = false;

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Qt's _exit follows, from any thread and even while the platform starts.
    if (SaysWaylandConnectionLost(message))
        EndAtWaylandConnectionLoss(message);
    if (IsSharedMemoryNote(QLatin1String(context.category), message))
        return;
    if (started && message.startsWith(QLatin1String("The X11 connection broke"))) {
        SayTheDisplayWentAway(); // Qt's own words for it, just before Qt's exit(1)
    } else if (started) {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    } else if (type != QtFatalMsg) {
        startMessages += qFormatLogMessage(type, context, message).toStdString() + '\n';
    } else {
        std::fprintf(stderr, "quorvel: %s\n", WhyNoWindowSystem(startMessages).c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
}
} // namespace

void ChooseWindowSystem(int argc, const char* const* argv) {
    NoteWhatTheUserNamed(argc, argv);
    const std::string missing = PickPlatform();
    if (!missing.empty()) {
        std::fprintf(stderr, "quorvel: %s\n", missing.c_str());
        std::exit(1);
    }
    qInstallMessageHandler(OnQtMessage);
}

void WindowSystemStarted() {
    // Before Qt's notes of that start (a screen made up for want of outputs).
    if (WaylandConnectionBroken())
        EndAtWaylandConnectionLoss(QStringLiteral("The Wayland connection broke"));
    std::fputs(startMessages.c_str(), stderr);
    std::string().swap(startMessages);
    started = true;
    // Only the Xlib that Qt has loaded; never load it for this.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib)
        return;
    using IOErrorHandler = int (*)(void*);
    using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
    if (const auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler")))
        set(OnDisplayGone);
    dlclose(xlib);
}
