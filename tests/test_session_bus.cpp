// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Which session bus the clock may use: the one the environment names, the user's own in
// XDG_RUNTIME_DIR, or none at all, and never one that the D-Bus library would start for it.
#include "framework/desktop/SessionBus.h"
#include "tests/support/Files.h"

#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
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

} // namespace
