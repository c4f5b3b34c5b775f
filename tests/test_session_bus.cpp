// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Which session bus the clock may use: the one the environment names, the user's own in
// XDG_RUNTIME_DIR, or none at all, and never one that the D-Bus library would start for it.
// Which accessibility bus address it takes, and how it tells a bus that answers from one
// that never will.
#include "framework/desktop/SessionBus.h"
#include "tests/support/Files.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// An environment variable as it was before the test, put back after it.
class SavedVariable {
  public:
    explicit SavedVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name))
            value_ = value;
    }
    ~SavedVariable() {
        if (value_)
            setenv(name_, value_->c_str(), 1);
        else
            unsetenv(name_);
    }
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> value_;
};

// A listening socket at a path, as a running bus has.
void MakeSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

struct BusCase {
    const char* name;
    const char* address; // DBUS_SESSION_BUS_ADDRESS before; nullptr: unset
    // What XDG_RUNTIME_DIR holds as "bus": "socket", "file", "link" (to a socket beside it),
    // "none", or nullptr for no XDG_RUNTIME_DIR.
    const char* runtimeDir;
    const char* expected; // DBUS_SESSION_BUS_ADDRESS after; nullptr: unset
};

const BusCase kBusCases[] = {
    {"NamedBusIsKept", "unix:path=/run/user/1000/bus", "none", "unix:path=/run/user/1000/bus"},
    // The library takes an empty address for none and would start a bus.
    {"EmptyAddressIsNone", "", "none", "disabled:"},
    {"EmptyAddressWithUserBus", "", "socket", ""},
    // The D-Bus library finds this one by itself.
    {"UserBusIsFoundAsBefore", nullptr, "socket", nullptr},
    {"NoBusAnywhere", nullptr, "none", "disabled:"},
    {"NoRuntimeFolder", nullptr, nullptr, "disabled:"},
    {"NotASocket", nullptr, "file", "disabled:"},
    // The library looks at the name itself and does not follow a link there.
    {"LinkToASocket", nullptr, "link", "disabled:"},
};

class SessionBus : public ::testing::TestWithParam<BusCase> {
  protected:
    SavedVariable address_{"DBUS_SESSION_BUS_ADDRESS"};
    SavedVariable runtimeDir_{"XDG_RUNTIME_DIR"};
    WorkingDirectory directory_;
};

TEST_P(SessionBus, OnlyABusThatIsThereIsUsed) {
    const BusCase& c = GetParam();
    if (c.address)
        setenv("DBUS_SESSION_BUS_ADDRESS", c.address, 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string runtimeDir = directory_.Path().string();
    if (c.runtimeDir)
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    const std::string held = c.runtimeDir ? c.runtimeDir : "";
    if (held == "socket")
        MakeSocket(runtimeDir + "/bus");
    if (held == "file")
        close(open((runtimeDir + "/bus").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
    if (held == "link") {
        MakeSocket(runtimeDir + "/real-bus");
        ASSERT_EQ(symlink("real-bus", (runtimeDir + "/bus").c_str()), 0);
    }

    UseOnlyAnExistingSessionBus();

    const char* after = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (c.expected) {
        ASSERT_NE(after, nullptr);
        EXPECT_STREQ(after, c.expected);
    } else {
        EXPECT_EQ(after, nullptr) << "set to " << after;
    }
}

INSTANTIATE_TEST_SUITE_P(SessionBus, SessionBus, ::testing::ValuesIn(kBusCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct EntryCase {
    const char* name;
    const char* address;
    const char* expected;
};

const EntryCase kEntryCases[] = {
    {"Path", "unix:path=/run/user/1000/at-spi/bus_0,guid=ab12",
     "unix:path=/run/user/1000/at-spi/bus_0,guid=ab12"},
    {"AbstractAfterTcp", "tcp:host=localhost,port=4000;unix:abstract=/tmp/dbus-x,guid=1",
     "unix:abstract=/tmp/dbus-x,guid=1"},
    {"FirstLocalOneOfTwo", "unix:path=/a;unix:path=/b", "unix:path=/a"},
    // Only a server listens on a folder.
    {"ListeningFolder", "unix:tmpdir=/tmp", ""},
    {"BadEscape", "unix:path=/tmp/bus%zz", ""},
    {"KeyThatOnlyStartsAlike", "unix:pathname=/tmp/bus", ""},
    {"NoTransport", "disabled:", ""},
    {"Empty", "", ""},
};

class AccessibilityBusEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(AccessibilityBusEntry, OnlyALocalSocketIsTaken) {
    EXPECT_EQ(LocalSocketEntry(GetParam().address), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(AccessibilityBusEntry, AccessibilityBusEntry,
                         ::testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A bus at a path: it takes one client and answers its first line with the given words (none:
// it says nothing until the test ends). Keeps what the client said.
class FakeBus {
  public:
    FakeBus(const std::string& path, std::string answer) : answer_(std::move(answer)) {
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, path.size());
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 4);
        if (!answer_.empty())
            server_ = std::thread([this] { Serve(); });
    }
    ~FakeBus() {
        if (server_.joinable())
            server_.join();
        close(listener_);
    }
    FakeBus(const FakeBus&) = delete;
    FakeBus& operator=(const FakeBus&) = delete;
    // What the client said, once the bus has answered.
    std::string Heard() {
        if (server_.joinable())
            server_.join();
        return heard_;
    }

  private:
    void Serve() {
        const int client = accept(listener_, nullptr, nullptr);
        if (client < 0)
            return;
        char buffer[256];
        while (heard_.find("\r\n") == std::string::npos) {
            const ssize_t got = read(client, buffer, sizeof buffer);
            if (got <= 0)
                break;
            heard_.append(buffer, static_cast<std::size_t>(got));
        }
        (void)!write(client, answer_.data(), answer_.size());
        close(client);
    }

    std::string answer_;
    std::string heard_;
    int listener_ = -1;
    std::thread server_;
};

// "\0AUTH EXTERNAL " and the user's number, each digit as two hex digits.
std::string ExpectedGreeting() {
    std::string greeting(1, '\0');
    greeting += "AUTH EXTERNAL ";
    for (char digit : std::to_string(getuid())) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(digit));
        greeting += hex;
    }
    return greeting + "\r\n";
}

class AccessibilityBusAnswer : public ::testing::Test {
  protected:
    WorkingDirectory directory_;
    // The socket's name holds a comma, escaped in the address as D-Bus addresses escape it.
    std::string Path() const { return directory_.Path().string() + "/bus,0"; }
    std::string Entry(const std::string& guid = "") const {
        std::string entry = "unix:path=" + directory_.Path().string() + "/bus%2c0";
        return guid.empty() ? entry : entry + ",guid=" + guid;
    }
};

TEST_F(AccessibilityBusAnswer, ABusThatLetsTheUserInAnswers) {
    FakeBus bus(Path(), "OK 0123abcd\r\n");
    EXPECT_TRUE(BusAnswers(Entry("0123abcd"), true, 5000));
    EXPECT_EQ(bus.Heard(), ExpectedGreeting());
}

TEST_F(AccessibilityBusAnswer, AnyGuidWhenTheAddressNamesNone) {
    FakeBus bus(Path(), "OK 0123abcd\r\n");
    EXPECT_TRUE(BusAnswers(Entry(), true, 5000));
}

TEST_F(AccessibilityBusAnswer, AnotherBusThanTheAddressNamesIsRefused) {
    FakeBus bus(Path(), "OK ffff0000\r\n");
    EXPECT_FALSE(BusAnswers(Entry("0123abcd"), true, 5000));
}

TEST_F(AccessibilityBusAnswer, ARefusalIsNoAnswer) {
    FakeBus bus(Path(), "REJECTED EXTERNAL\r\n");
    EXPECT_FALSE(BusAnswers(Entry(), true, 5000));
}

TEST_F(AccessibilityBusAnswer, ASocketThatNeverSpeaksIsLeftAtTheDeadline) {
    FakeBus bus(Path(), "");
    EXPECT_FALSE(BusAnswers(Entry(), true, 200));
}

TEST_F(AccessibilityBusAnswer, NoBusThereIsNoAnswer) {
    EXPECT_FALSE(BusAnswers(Entry(), true, 5000));
    EXPECT_FALSE(
        BusAnswers("unix:abstract=quorvel-no-such-bus-" + std::to_string(getpid()), true, 5000));
}

} // namespace
