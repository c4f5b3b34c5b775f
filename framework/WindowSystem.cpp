// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/WindowSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {

// The first platform of QT_QPA_PLATFORM, without its options ("xcb:foo;wayland" gives xcb).
QString ChosenPlatform() {
    const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
    return chosen.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0);
}

// The plugin file that provides `platform`, or an empty text.
QString PluginFileFor(const QString& platform) {
    for (const QString& directory : QCoreApplication::libraryPaths()) {
        const QDir platforms(directory + QStringLiteral("/platforms"));
        for (const QString& name : platforms.entryList(QDir::Files)) {
            const QString path = platforms.absoluteFilePath(name);
            // Reading the metadata does not load the plugin, so no code of it runs here. A file
            // that is no Qt plugin gives an empty object, hence no keys, and is passed over.
            const QJsonArray keys = QPluginLoader(path)
                                        .metaData()
                                        .value(QStringLiteral("MetaData"))
                                        .toObject()
                                        .value(QStringLiteral("Keys"))
                                        .toArray();
            for (const auto& key : keys)
                if (key.toString().compare(platform, Qt::CaseInsensitive) == 0)
                    return path;
        }
    }
    return {};
}

// Opens and closes a connection to the X display of DISPLAY through the library the X11
// plugin itself uses, so that nothing new is linked. Empty when the display answers.
std::string ReachDisplay() {
    // Asking for version 1 finds libxcb.so.1, the runtime library, without needing the development
    // package's unversioned name.
    QLibrary xcb(QStringLiteral("xcb"), 1);
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(xcb.resolve("xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(xcb.resolve("xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(xcb.resolve("xcb_disconnect"));
    // resolve loads the library on first use and gives null if the library or the symbol is
    // missing, so this one check covers both.
    if (!connect || !hasError || !disconnect)
        return "the X11 client library libxcb cannot be loaded; install libxcb1";
    // A null name makes xcb take the display from DISPLAY. xcb_connect returns a connection object
    // even when it fails, so the failure has to be asked for, and the object is released either
    // way.
    void* connection = connect(nullptr, nullptr);
    const bool failed = hasError(connection) != 0;
    disconnect(connection);
    if (failed)
        return "cannot open the X display \"" + qEnvironmentVariable("DISPLAY").toStdString() +
               "\" (DISPLAY): is the X server running, and may this user use it?";
    return {};
}

} // namespace

// Settles the platform, then checks in turn that its plugin is found, that it loads and, for X11,
// that the display answers. The first obstacle is returned as a text for the user, and an empty
// text means none was found. It has to run before the Qt application is made, since Qt reads
// QT_QPA_PLATFORM then.
std::string PrepareWindowSystem() {
    const bool x11 = qEnvironmentVariableIsSet("DISPLAY");
    const bool wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        // Placing a window and keeping it above others need X11; under Wayland, XWayland
        // gives it.
        if (x11)
            qputenv("QT_QPA_PLATFORM", "xcb");
        else if (wayland)
            qputenv("QT_QPA_PLATFORM", "wayland");
        else
            return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set; start the clock in "
                   "a desktop session";
    }
    const QString platform = ChosenPlatform();
    const QString plugin = PluginFileFor(platform);
    if (plugin.isEmpty()) {
        if (platform == QLatin1String("wayland"))
            return "no X display (DISPLAY is not set) and no Wayland platform plugin: install "
                   "qt6-wayland, or set DISPLAY to an X server";
        if (platform == QLatin1String("xcb"))
            return "no X11 platform plugin for Qt: install libqt6gui6";
        return "no Qt platform plugin \"" + platform.toStdString() +
               "\" (QT_QPA_PLATFORM): install it, or unset QT_QPA_PLATFORM";
    }
    // Loading the plugin now brings out a shared library it lacks, which finding the file alone
    // would not show; the loader's error text goes into the message.
    QPluginLoader loader(plugin);
    if (!loader.load())
        return "the Qt platform plugin \"" + platform.toStdString() +
               "\" cannot be loaded: " + loader.errorString().toStdString();
    if (platform == QLatin1String("xcb"))
        return ReachDisplay();
    // Only a warning: the platform is usable, so the result stays empty.
    if (platform == QLatin1String("wayland"))
        std::fputs("quorvel: no X display; under Wayland alone the clock cannot place its "
                   "window or keep it on top\n",
                   stderr);
    return {};
}

namespace {
// Xlib calls this on a fatal connection error and would end the process itself if it returned.
// std::exit still runs the functions registered with atexit.
[[noreturn]] int OnDisplayGone(void*) {
    std::fputs("quorvel: the connection to the X display broke\n", stderr);
    std::exit(1);
}
} // namespace

void EndInOneLineWhenTheDisplayGoes() {
    // Only the Xlib that Qt has loaded; never load it for this.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    // With RTLD_NOLOAD the handle is null unless Xlib is already in the process, so a call made
    // before the platform plugin has brought it in changes nothing.
    if (!xlib)
        return;
    using IOErrorHandler = int (*)(void*);
    using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
    if (const auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler")))
        set(OnDisplayGone);
    // Gives back only the reference taken by dlopen above; the library stays loaded for those who
    // loaded it, and the handler stays set.
    dlclose(xlib);
}

// The prefix also covers variants such as wayland-egl. The platform name is known only once the Qt
// application exists; before that it is empty and the answer would be true.
bool WindowSystemReportsPositions() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
