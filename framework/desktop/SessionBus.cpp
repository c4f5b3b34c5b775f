// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/desktop/SessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariant>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// The user's own bus socket, which the D-Bus library looks for before it starts a bus: the
// same tests it makes, on the name itself (a link there is no bus to the library).
bool UserBusIsThere() {
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (!runtimeDir)
        return false;
    const std::string socket = std::string(runtimeDir) + "/bus";
    struct stat st {};
    return lstat(socket.c_str(), &st) == 0 && st.st_uid == getuid() && S_ISSOCK(st.st_mode);
}
} // namespace

void UseOnlyAnExistingSessionBus() {
    // The library takes an empty address for none, and would start a bus.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if ((address && *address) || UserBusIsThere())
        return;
    // An address of no transport: every connection fails at once, and nothing is launched.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

namespace {
// Long enough for a bus on a loaded machine, short enough that a hung one delays the start
// by little.
constexpr int kAnswerMs = 1000;
// An address of no transport: a connection there fails at once.
constexpr const char* kNoBus = "disabled:";

using Clock = std::chrono::steady_clock;

// The value of a key in an address entry's "transport:key=value,..." part, with its %xx
// escapes undone; nothing when the key is missing or badly escaped.
std::optional<std::string> KeyValue(std::string_view entry, std::string_view key) {
    const std::size_t colon = entry.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    for (std::string_view rest = entry.substr(colon + 1); !rest.empty();) {
        const std::string_view pair = rest.substr(0, rest.find(','));
        rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
        if (!pair.starts_with(key) || pair.size() <= key.size() || pair[key.size()] != '=')
            continue;
        const std::string_view escaped = pair.substr(key.size() + 1);
        std::string value;
        for (std::size_t i = 0; i < escaped.size(); ++i) {
            if (escaped[i] != '%') {
                value += escaped[i];
                continue;
            }
            unsigned char byte = 0;
            const char* digits = escaped.data() + i + 1;
            if (i + 2 >= escaped.size() ||
                std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2)
                return std::nullopt;
            value += static_cast<char>(byte);
            i += 2;
        }
        return value;
    }
    return std::nullopt;
}

// Waits until the socket is ready for the given events or the deadline has passed.
bool Ready(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd waited{fd, events, 0};
        const int ready = poll(&waited, 1, static_cast<int>(left.count()));
        if (ready > 0)
            return (waited.revents & events) != 0;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

bool Connect(int fd, const std::string& path, bool abstract, Clock::time_point deadline) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.empty() || path.size() + offset >= sizeof address.sun_path)
        return false;
    path.copy(address.sun_path + offset, path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                               path.size() + (abstract ? 0 : 1));
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0)
        return true;
    if (errno != EINPROGRESS || !Ready(fd, POLLOUT, deadline))
        return false;
    int error = 0;
    socklen_t size = sizeof error;
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

// The bus's first line to a client that says who it is, as the kernel vouches.
bool Authenticates(int fd, const std::string& guid, Clock::time_point deadline) {
    const std::string greeting =
        '\0' + ("AUTH EXTERNAL " + QByteArray::number(getuid()).toHex()).toStdString() + "\r\n";
    if (send(fd, greeting.data(), greeting.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(greeting.size()))
        return false;
    std::string line;
    while (line.size() < 512 && line.find("\r\n") == std::string::npos) {
        if (!Ready(fd, POLLIN, deadline))
            return false;
        char buffer[256];
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        line.append(buffer, static_cast<std::size_t>(got));
    }
    const std::size_t end = line.find("\r\n");
    if (end == std::string::npos || line.compare(0, 3, "OK ") != 0)
        return false;
    return guid.empty() || line.substr(3, end - 3) == guid;
}

// Asks the session bus, and waits no longer than the bus is given to answer.
QVariant Ask(QDBusConnection& bus, const QString& service, const QString& path,
             const QString& interface, const QString& method, const QVariantList& arguments) {
    QDBusMessage question = QDBusMessage::createMethodCall(service, path, interface, method);
    question.setArguments(arguments);
    const QDBusMessage answer = bus.call(question, QDBus::Block, kAnswerMs);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return {};
    return answer.arguments().constFirst();
}

// The address that the user's own owner of org.a11y.Bus gives; empty when another user's
// process owns it (on a session bus that others may reach), or nobody does. Asking the
// owner's unique name leaves a bus that does not run unstarted.
std::string AccessibilityBusAddress() {
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected())
        return {};
    const QString daemon = QStringLiteral("org.freedesktop.DBus");
    const QString daemonPath = QStringLiteral("/org/freedesktop/DBus");
    const QString owner = Ask(session, daemon, daemonPath, daemon, QStringLiteral("GetNameOwner"),
                              {QStringLiteral("org.a11y.Bus")})
                              .toString();
    if (owner.isEmpty())
        return {};
    const QVariant user =
        Ask(session, daemon, daemonPath, daemon, QStringLiteral("GetConnectionUnixUser"), {owner});
    if (!user.isValid() || user.toUInt() != getuid())
        return {};
    return Ask(session, owner, QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
               QStringLiteral("GetAddress"), {})
        .toString()
        .toStdString();
}
} // namespace

std::string LocalSocketEntry(const std::string& address) {
    for (std::string_view rest = address; !rest.empty();) {
        const std::string_view entry = rest.substr(0, rest.find(';'));
        rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
        if (entry.starts_with("unix:") && (KeyValue(entry, "path") || KeyValue(entry, "abstract")))
            return std::string(entry);
    }
    return {};
}

bool BusAnswers(const std::string& entry, bool ownOnly, int milliseconds) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    std::optional<std::string> path = KeyValue(entry, "path");
    const bool abstract = !path;
    if (abstract)
        path = KeyValue(entry, "abstract");
    if (!path)
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    bool answers = Connect(fd, *path, abstract, deadline);
    if (answers && ownOnly) {
        ucred peer{};
        socklen_t size = sizeof peer;
        answers =
            getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
    }
    answers = answers && Authenticates(fd, KeyValue(entry, "guid").value_or(""), deadline);
    close(fd);
    return answers;
}

void JoinTheRunningAccessibilityBus() {
    std::string chosen = kNoBus;
    const char* given = std::getenv("AT_SPI_BUS_ADDRESS");
    if (given && *given) {
        // The user's own choice: whoever runs that bus, it must answer.
        const std::string entry = LocalSocketEntry(given);
        if (!entry.empty() && BusAnswers(entry, false, kAnswerMs))
            chosen = entry;
    } else {
        const std::string entry = LocalSocketEntry(AccessibilityBusAddress());
        if (!entry.empty() && BusAnswers(entry, true, kAnswerMs))
            chosen = entry;
    }
    // Qt's bridge connects under this name to any address it is given, now or later (by the
    // bus's owner, the environment or the X screen); Qt hands it the connection of that name
    // that exists instead, at once, joined or not.
    QDBusConnection::connectToBus(QString::fromStdString(chosen), QStringLiteral("a11y"));
    // Qt reads it when the bus's owner appears (or is there at start): it then joins without
    // asking whether a screen reader runs, which it would not ask again when one starts.
    setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 0);
}
