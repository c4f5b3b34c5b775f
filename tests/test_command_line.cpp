// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// What the command line answers before any window: the program's options, Qt's options let
// through, and everything else refused.
#include "app/CommandLine.h"
#include "framework/desktop/QtOptions.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Answer {
    std::optional<int> status;
    std::string out, err;
};

Answer Ask(std::vector<const char*> args) {
    args.insert(args.begin(), "quorvel");
    std::ostringstream out, err;
    const std::optional<int> status = AnswerCommandLine(int(args.size()), args.data(), out, err);
    return {status, out.str(), err.str()};
}

TEST(CommandLine, HelpSaysWhatTheClockIsWhereItsSettingsLiveAndWhereTheManualIs) {
    for (const char* option : {"--help", "-h"}) {
        const Answer answer = Ask({option});
        EXPECT_EQ(answer.status, 0) << option;
        EXPECT_EQ(answer.err, "") << option;
        for (const char* words : {"Usage: quorvel", "clock", "td.ini", "--version", "-platform",
                                  "~/.config}/quorvel/", "man quorvel"})
            EXPECT_NE(answer.out.find(words), std::string::npos) << option << " lacks " << words;
    }
}

TEST(CommandLine, VersionIsTheNameAndTheProjectsVersion) {
    const Answer answer = Ask({"--version"});
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.out, "quorvel " QUORVEL_VERSION "\n");
    EXPECT_EQ(answer.err, "");
}

// Qt's options, with their values, run the clock; so does a bare start.
TEST(CommandLine, QtsOwnOptionsRunTheClock) {
    const std::vector<std::vector<const char*>> cases = {
        {},
        {"-platform", "offscreen"},
        {"--platform", "xcb"},
        {"-display", ":1"},
        {"-style", "fusion", "-reverse"},
        {"-style=fusion"},
        {"-session", "10a1b2c3"},
        {"-qwindowgeometry", "199x199+5+5", "-nograb"},
        // A value that looks like one of ours is still the value.
        {"-qwindowtitle", "--help"},
    };
    for (const auto& args : cases) {
        const Answer answer = Ask(args);
        EXPECT_EQ(answer.status, std::nullopt) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(answer.out + answer.err, "");
    }
}

// The first of the program's own answers wins, as it comes.
TEST(CommandLine, TheFirstOfTheProgramsOwnOptionsAnswers) {
    EXPECT_EQ(Ask({"-display", ":1", "--version"}).out, "quorvel " QUORVEL_VERSION "\n");
    EXPECT_EQ(Ask({"--version", "--help"}).out, "quorvel " QUORVEL_VERSION "\n");
    EXPECT_EQ(Ask({"--bogus", "--help"}).status, 2);
}

TEST(CommandLine, AnythingElseIsRefusedInOneLineAndAHintOnStderrWithStatus2) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"--frobnicate", "quorvel: unknown option '--frobnicate'\n"},
        {"-x", "quorvel: unknown option '-x'\n"},
        {"--help=all", "quorvel: unknown option '--help=all'\n"},
        {"-version", "quorvel: unknown option '-version'\n"},
        {"-", "quorvel: unexpected argument '-'\n"},
        {"td.ini", "quorvel: unexpected argument 'td.ini'\n"},
    };
    for (const auto& [arg, line] : cases) {
        const Answer answer = Ask({arg});
        EXPECT_EQ(answer.status, 2) << arg;
        EXPECT_EQ(answer.out, "") << arg;
        EXPECT_EQ(answer.err, line + "Try 'quorvel --help' for more information.\n") << arg;
    }
}

// Extra arguments are refused wherever they stand, before or after the program's own option.
TEST(CommandLine, AnExtraArgumentIsRefusedInEitherOrder) {
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
        {{"--help", "extra"}, "quorvel: unexpected argument 'extra'\n"},
        {{"extra", "--help"}, "quorvel: unexpected argument 'extra'\n"},
        {{"--version", "-bogus"}, "quorvel: unknown option '-bogus'\n"},
        {{"-bogus", "--version"}, "quorvel: unknown option '-bogus'\n"},
    };
    for (const auto& [args, line] : cases) {
        const Answer answer = Ask(args);
        EXPECT_EQ(answer.status, 2) << args[0] << " " << args[1];
        EXPECT_EQ(answer.out, "") << args[0] << " " << args[1];
        EXPECT_EQ(answer.err, line + "Try 'quorvel --help' for more information.\n");
    }
}

// The platform and display a command line names, as Qt reads them: the last of each, with one
// dash or two, never a value of another option.
TEST(QtOptions, ThePlatformAndDisplayAreReadAsQtReadsThem) {
    struct Case {
        std::vector<const char*> args;
        std::optional<std::string> platform, display;
    };
    const std::vector<Case> cases = {
        {{}, std::nullopt, std::nullopt},
        {{"-platform", "wayland"}, "wayland", std::nullopt},
        {{"--platform", "xcb:nograb", "-display", ":3"}, "xcb:nograb", ":3"},
        {{"-display", ":1", "--display", ":2"}, std::nullopt, ":2"},
        {{"-qwindowtitle", "-platform", "-display", ":1"}, std::nullopt, ":1"},
        {{"-platform"}, std::nullopt, std::nullopt},
        {{"-reverse", "-platform", "offscreen"}, "offscreen", std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = c.args;
        argv.insert(argv.begin(), "quorvel");
        const TQtChoices choices = QtChoicesOf(int(argv.size()), argv.data());
        EXPECT_EQ(choices.platform, c.platform) << argv.size();
        EXPECT_EQ(choices.display, c.display) << argv.size();
    }
    EXPECT_EQ(PlatformName("xcb:foo=1;wayland"), "xcb");
    EXPECT_EQ(PlatformName("wayland-egl"), "wayland-egl");
    EXPECT_EQ(PlatformName(""), "");
}

} // namespace
