// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The settings file on disk: what is read when it cannot be, and how it is replaced.
#include "settings/SettingsFile.h"
#include "settings/TrustedPath.h"
#include "tests/support/Files.h"
#include "tests/support/FormFixture.h"
#include "tests/support/SettingsValues.h"

#include <acl/libacl.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <set>
#include <string>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const SettingsValues kEarlier = MakeValues(11, 22, 33, 44, 55, "Earlier");
const SettingsValues kLunch = MakeValues(25, 640, 0, 7, 0, "Lunch");
constexpr std::string_view kLunchBytes = "25 640 0 7 0\r\nLunch\r\n";
constexpr std::string_view kOldBytes = "300 200 1 41 1\r\nOld\r\n";

void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

constexpr uid_t kStranger = 4242;

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

// A save that blocks on a pipe would hang the suite; this ends the test process instead.
class HangGuard {
  public:
    HangGuard() { ::alarm(30); }
    ~HangGuard() { ::alarm(0); }
};

// Collects what a save writes to its error stream.
class ErrorCapture {
  public:
    ErrorCapture() : stream_(::open_memstream(&buffer_, &size_)) {}
    ~ErrorCapture() {
        std::fclose(stream_);
        std::free(buffer_);
    }
    std::FILE* stream() { return stream_; }
    std::string Text() {
        std::fflush(stream_);
        return {buffer_, size_};
    }

  private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
};

// One line that names the file and says why.
void ExpectOneLineReport(const std::string& text, int error) {
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
    EXPECT_NE(text.find("td.ini"), std::string::npos) << text;
    EXPECT_NE(text.find(std::strerror(error)), std::string::npos) << text;
}

// Each test runs in a fresh empty directory that is also the working directory.
class SettingsFileTest : public ::testing::Test {
  protected:
    // Every name below the directory, links not followed; shows stray temporary files.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
            names.insert(entry.path().lexically_relative(dir_).string());
        }
        return names;
    }

    WorkingDirectory directory;
    const fs::path& dir_ = directory.Path();
};

// A name the program cannot read a file from: the defaults, the caption kept as it was,
// and nothing made or changed on disk.
TEST_F(SettingsFileTest, NoFileToReadGivesTheDefaultsAndKeepsTheCaption) {
    struct Case {
        const char* name;
        std::function<void()> make;
        bool needsStranger; // root reads any file
    };
    const Case cases[] = {
        {"missing", [] {}, false},
        {"a directory of that name", [] { fs::create_directory("td.ini"); }, false},
        {"unreadable",
         [] {
             WriteBytes("td.ini", kOldBytes);
             fs::permissions("td.ini", fs::perms::none);
         },
         true},
    };
    bool leftOut = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsStranger && RunningAsRoot()) {
            leftOut = true;
            continue;
        }
        fs::remove_all("td.ini");
        c.make();
        const std::set<std::string> made = Entries();
        EXPECT_EQ(LoadSettingsFile(kSettingsFileName, SettingsValues{}), kSettingsDefaults);
        EXPECT_EQ(LoadSettingsFile(kSettingsFileName, kEarlier),
                  MakeValues(100, 100, 1, 0, 1, "Earlier"));
        EXPECT_EQ(Entries(), made);
    }
    if (leftOut) {
        GTEST_SKIP() << "root reads any file: the unreadable file is tried as an ordinary user";
    }
}

// Only a regular file is read: a pipe nobody writes, an endless device and a file in place of
// the name count as no file, with one line that names it; a link to a regular file is read.
TEST_F(SettingsFileTest, OnlyARegularFileIsRead) {
    struct Case {
        const char* name;
        std::function<void()> make;
        bool read;
    };
    const Case cases[] = {
        {"pipe without writer", [] { ASSERT_EQ(::mkfifo("td.ini", 0600), 0); }, false},
        {"link to /dev/zero", [] { fs::create_symlink("/dev/zero", "td.ini"); }, false},
        {"link to a regular file",
         [] {
             WriteBytes("real.ini", kLunchBytes);
             fs::create_symlink("real.ini", "td.ini");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove("td.ini");
        c.make();
        HangGuard guard;
        ErrorCapture errors;
        const SettingsValues got = LoadSettingsFile(kSettingsFileName, kEarlier, errors.stream());
        if (c.read) {
            EXPECT_EQ(got, kLunch);
            EXPECT_EQ(errors.Text(), "");
        } else {
            EXPECT_EQ(got, MakeValues(100, 100, 1, 0, 1, "Earlier"));
            EXPECT_EQ(errors.Text(),
                      "quorvel: td.ini is not a regular file; using the default settings\n");
        }
    }
}

// Only the beginning of a huge file is read, where the values stand.
TEST_F(SettingsFileTest, HugeFileIsReadOnlyAtItsBeginning) {
    WriteBytes("td.ini", kLunchBytes);
    fs::resize_file("td.ini", std::uintmax_t{1} << 32); // sparse: no disk space taken
    const auto contents = ReadSettingsFile(kSettingsFileName);
    ASSERT_TRUE(contents.has_value());
    EXPECT_EQ(contents->size(), kMaxSettingsBytes);
    EXPECT_EQ(LoadSettingsFile(kSettingsFileName, kEarlier), kLunch);
}

TEST_F(SettingsFileTest, PresentFileIsReadOverCurrentValues) {
    WriteBytes("td.ini", "300 200\r\n");
    EXPECT_EQ(LoadSettingsFile(kSettingsFileName, kEarlier),
              MakeValues(300, 200, 33, 44, 55, "Earlier"));
    WriteBytes("td.ini", "");
    EXPECT_EQ(LoadSettingsFile(kSettingsFileName, SettingsValues{}), SettingsValues{});
}

TEST_F(SettingsFileTest, SaveCreatesPlainFileWithUmaskApplied) {
    const mode_t previousMask = ::umask(027);
    ErrorCapture errors;
    const bool saved = SaveSettingsFile(kSettingsFileName, kLunch, errors.stream());
    ::umask(previousMask);

    ASSERT_TRUE(saved) << errors.Text();
    EXPECT_EQ(errors.Text(), "");
    EXPECT_EQ(Escaped(ReadFile("td.ini")), Escaped(kLunchBytes));
    struct stat st {};
    ASSERT_EQ(::lstat("td.ini", &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), std::set<std::string>{"td.ini"});
}

TEST_F(SettingsFileTest, SaveReplacesContentsAndKeepsPermissions) {
    WriteBytes("td.ini", std::string(500, 'x')); // longer than the new contents
    ::chmod("td.ini", 0604);
    ErrorCapture errors;
    ASSERT_TRUE(SaveSettingsFile(kSettingsFileName, kLunch, errors.stream())) << errors.Text();
    EXPECT_EQ(Escaped(ReadFile("td.ini")), Escaped(kLunchBytes));
    struct stat st {};
    ASSERT_EQ(::stat("td.ini", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(Entries(), std::set<std::string>{"td.ini"});
}

TEST_F(SettingsFileTest, SavedValuesLoadBackUnchanged) {
    const SettingsValues values = MakeValues(-40, -7, 5, 41, 2, "\xC3\xA9t\xE9");
    ASSERT_TRUE(SaveSettingsFile(kSettingsFileName, values));
    EXPECT_EQ(LoadSettingsFile(kSettingsFileName, kEarlier), values);
}

TEST_F(SettingsFileTest, ReadOnlyFileStaysUnchanged) {
    if (RunningAsRoot()) {
        GTEST_SKIP() << "root may write a read-only file";
    }
    WriteBytes("td.ini", kOldBytes);
    ::chmod("td.ini", 0444);
    ErrorCapture errors;
    EXPECT_FALSE(SaveSettingsFile(kSettingsFileName, kLunch, errors.stream()));
    EXPECT_EQ(ReadFile("td.ini"), kOldBytes);
    EXPECT_EQ(Entries(), std::set<std::string>{"td.ini"});
    ExpectOneLineReport(errors.Text(), EACCES);
}

// A folder that takes no new file: a writable td.ini in it is written where it is (same
// file, nothing beside it); otherwise nothing changes and the one line names what refused.
TEST_F(SettingsFileTest, UnwritableFolderWritesAWritableFileInPlace) {
    if (RunningAsRoot()) {
        GTEST_SKIP() << "root may write an unwritable directory";
    }
    struct Case {
        const char* name;
        int fileMode; // 0: no td.ini
        bool saved;
        std::string report; // after "could not save settings to td.ini: "
    };
    const Case cases[] = {
        {"no file", 0, false,
         "cannot create a file in " + (dir_ / "no file").string() + ": Permission denied"},
        {"writable file", 0644, true, ""},
        {"read-only file", 0444, false, "cannot write the file: Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / c.name;
        fs::create_directory(folder);
        if (c.fileMode != 0) {
            WriteBytes(folder / "td.ini", kOldBytes);
            ::chmod((folder / "td.ini").c_str(), static_cast<mode_t>(c.fileMode));
        }
        struct stat before {};
        ::stat((folder / "td.ini").c_str(), &before);
        ::chmod(folder.c_str(), 0555);
        fs::current_path(folder);
        ErrorCapture errors;
        EXPECT_EQ(SaveSettingsFile(kSettingsFileName, kLunch, errors.stream()), c.saved);
        fs::current_path(dir_);
        ::chmod(folder.c_str(), 0755);

        if (c.saved) {
            EXPECT_EQ(errors.Text(), "");
            EXPECT_EQ(Escaped(ReadFile(folder / "td.ini")), Escaped(kLunchBytes));
            struct stat after {};
            ASSERT_EQ(::stat((folder / "td.ini").c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        } else {
            EXPECT_EQ(errors.Text(),
                      "quorvel: could not save settings to td.ini: " + c.report + "\n");
            if (c.fileMode != 0) {
                EXPECT_EQ(ReadFile(folder / "td.ini"), kOldBytes);
            }
        }
        std::set<std::string> expected = {c.name};
        if (c.fileMode != 0) {
            expected.insert(std::string(c.name) + "/td.ini");
        }
        EXPECT_EQ(Entries(), expected);
        fs::remove_all(folder);
    }
}

// Every name of a file with several hard links sees the new settings.
TEST_F(SettingsFileTest, HardLinkedFileIsWrittenInPlace) {
    WriteBytes("td.ini",
               std::string(kOldBytes) + std::string(100, ' ')); // longer than the new contents
    fs::create_hard_link("td.ini", "other name");
    ErrorCapture errors;
    ASSERT_TRUE(SaveSettingsFile(kSettingsFileName, kLunch, errors.stream())) << errors.Text();
    EXPECT_EQ(Escaped(ReadFile("td.ini")), Escaped(kLunchBytes));
    EXPECT_EQ(Escaped(ReadFile("other name")), Escaped(kLunchBytes));
    EXPECT_EQ(fs::hard_link_count("td.ini"), 2u);
    EXPECT_EQ(Entries(), (std::set<std::string>{"td.ini", "other name"}));
}

// The access ACL of a file as text, or why there is none.
std::string AccessAcl(const char* path) {
    const acl_t acl = ::acl_get_file(path, ACL_TYPE_ACCESS);
    if (!acl) {
        return std::string("none: ") + std::strerror(errno);
    }
    char* text = ::acl_to_any_text(acl, nullptr, ',', 0);
    const std::string shown = text ? text : "unprintable";
    ::acl_free(text);
    ::acl_free(acl);
    return shown;
}

std::string Attribute(const char* path, const char* name) {
    char value[256];
    const ssize_t got = ::getxattr(path, name, value, sizeof value);
    return got < 0 ? std::string("none: ") + std::strerror(errno)
                   : std::string(value, static_cast<std::size_t>(got));
}

// A save that replaces the file gives the new one the old one's ACL and extended attributes,
// as /etc/xattr.conf says: security.evm, which only the kernel may write, stays behind. The
// trusted and security namespaces take root to set, and to carry over.
TEST_F(SettingsFileTest, SaveKeepsExtendedAttributesAndAcl) {
    WriteBytes("td.ini", kOldBytes);
    const acl_t acl = ::acl_from_text("u::rw-,u:4242:r--,g::r--,m::r--,o::---");
    ASSERT_NE(acl, nullptr);
    const int aclSet = ::acl_set_file("td.ini", ACL_TYPE_ACCESS, acl);
    ::acl_free(acl);
    if (aclSet != 0) {
        GTEST_SKIP() << "no ACLs here: " << std::strerror(errno);
    }
    const std::string aclBefore = AccessAcl("td.ini");
    struct Case {
        const char* name;
        bool kept;
    };
    std::vector<Case> attributes = {{"user.note", true}};
    if (RunningAsRoot()) {
        attributes.insert(
            attributes.end(),
            {{"trusted.note", true}, {"security.note", true}, {"security.evm", false}});
    }
    for (const auto& [name, kept] : attributes) {
        if (::setxattr("td.ini", name, "kept", 4, 0) != 0) {
            GTEST_SKIP() << name << ": " << std::strerror(errno);
        }
    }
    struct stat before {};
    ASSERT_EQ(::stat("td.ini", &before), 0);
    ErrorCapture errors;
    ASSERT_TRUE(SaveSettingsFile(kSettingsFileName, kLunch, errors.stream())) << errors.Text();
    EXPECT_EQ(errors.Text(), "");
    EXPECT_EQ(ReadFile("td.ini"), kLunchBytes);
    for (const auto& [name, kept] : attributes) {
        EXPECT_EQ(Attribute("td.ini", name), kept ? "kept" : "none: No data available") << name;
    }
    EXPECT_EQ(AccessAcl("td.ini"), aclBefore);
    struct stat after {};
    ASSERT_EQ(::stat("td.ini", &after), 0);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(Entries(), std::set<std::string>{"td.ini"});
}

TEST_F(SettingsFileTest, DirectoryNamedLikeTheFileIsLeftAlone) {
    fs::create_directory("td.ini");
    WriteBytes("td.ini/inside", "keep");
    ErrorCapture errors;
    EXPECT_FALSE(SaveSettingsFile(kSettingsFileName, kLunch, errors.stream()));
    ExpectOneLineReport(errors.Text(), EISDIR);
    EXPECT_TRUE(fs::is_directory(fs::symlink_status("td.ini")));
    EXPECT_EQ(ReadFile("td.ini/inside"), "keep");
    EXPECT_EQ(Entries(), (std::set<std::string>{"td.ini", "td.ini/inside"}));
}

struct LinkCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> links; // link name, its text
    const char* target;                                     // where the contents must land
    bool targetExists;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsLinkTest : public SettingsFileTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(SettingsLinkTest, LinkStaysALinkAndItsTargetGetsTheContents) {
    const LinkCase& c = GetParam();
    fs::create_directories("real/deeper");
    if (c.targetExists) {
        WriteBytes(c.target, kOldBytes);
    }
    std::set<std::string> expected = {"real", "real/deeper", c.target};
    for (const auto& [link, text] : c.links) {
        fs::create_symlink(text, link);
        expected.insert(link);
    }

    EXPECT_EQ(LoadSettingsFile(kSettingsFileName, SettingsValues{}),
              c.targetExists ? ParseSettings(kOldBytes, {}) : kSettingsDefaults);
    ErrorCapture errors;
    ASSERT_TRUE(SaveSettingsFile(kSettingsFileName, kLunch, errors.stream())) << errors.Text();

    for (const auto& [link, text] : c.links) {
        ASSERT_TRUE(fs::is_symlink(link)) << link;
        EXPECT_EQ(fs::read_symlink(link), text);
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.target)));
    EXPECT_EQ(Escaped(ReadFile(c.target)), Escaped(kLunchBytes));
    EXPECT_EQ(Entries(), expected);
}

const LinkCase kLinkCases[] = {
    {"IntoSubdirectory",
     {{"td.ini", "real/deeper/settings.txt"}},
     "real/deeper/settings.txt",
     true},
    {"DanglingLinkCreatesTarget", {{"td.ini", "real/new.ini"}}, "real/new.ini", false},
    {"ChainRelativeToEachLink",
     {{"td.ini", "real/hop"}, {"real/hop", "deeper/settings.txt"}},
     "real/deeper/settings.txt",
     true},
    {"UpAndBack",
     {{"td.ini", "real/hop"}, {"real/hop", "../real/deeper/../x.ini"}},
     "real/x.ini",
     true},
};

INSTANTIATE_TEST_SUITE_P(Cases, SettingsLinkTest, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Links are followed when they are ours or the folder owner's, and never when another user
// put them in a folder not theirs: such a link may lead to a file of ours that they cannot
// reach. Making a link of another user's takes root.
struct TrustCase {
    const char* name;
    // Folders made first: name, owner, mode.
    std::vector<std::tuple<const char*, uid_t, mode_t>> folders;
    // Links: name, text, owner (0 for ours).
    std::vector<std::tuple<const char*, const char*, uid_t>> links;
    const char* workIn;    // the clock's working directory
    const char* untrusted; // the link named in the one line, or nullptr when followed
};

void PrintTo(const TrustCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr uid_t kNeighbour = 4343;

class SettingsTrustTest : public SettingsFileTest,
                          public ::testing::WithParamInterface<TrustCase> {};

TEST_P(SettingsTrustTest, OnlyLinksOfOursOrOfTheFolderOwnerAreFollowed) {
    if (!RunningAsRoot()) {
        GTEST_SKIP() << "only root can make links of other users";
    }
    const TrustCase& c = GetParam();
    WriteBytes("private.ini", kOldBytes);
    ::chmod("private.ini", 0600);
    std::set<std::string> expected = {"private.ini"};
    for (const auto& [folder, owner, mode] : c.folders) {
        fs::create_directory(folder);
        ASSERT_EQ(::chown(folder, owner, owner), 0);
        ASSERT_EQ(::chmod(folder, mode), 0);
        expected.insert(folder);
    }
    for (const auto& [link, text, owner] : c.links) {
        fs::create_symlink(text, link);
        ASSERT_EQ(::lchown(link, owner, owner), 0);
        expected.insert(link);
    }

    fs::current_path(c.workIn);
    ErrorCapture readErrors;
    const SettingsValues read = LoadSettingsFile(kSettingsFileName, kEarlier, readErrors.stream());
    ErrorCapture saveErrors;
    const bool saved = SaveSettingsFile(kSettingsFileName, kLunch, saveErrors.stream());
    fs::current_path(dir_);

    if (c.untrusted) {
        EXPECT_EQ(read, MakeValues(100, 100, 1, 0, 1, "Earlier"));
        EXPECT_EQ(readErrors.Text(), std::string("quorvel: the link ") + c.untrusted +
                                         " belongs to another user; using the default settings\n");
        EXPECT_FALSE(saved);
        EXPECT_EQ(saveErrors.Text(), std::string("quorvel: could not save settings to td.ini: "
                                                 "the link ") +
                                         c.untrusted + " belongs to another user\n");
        EXPECT_EQ(ReadFile("private.ini"), kOldBytes);
    } else {
        EXPECT_EQ(read, ParseSettings(kOldBytes, kEarlier));
        EXPECT_EQ(readErrors.Text(), "");
        EXPECT_TRUE(saved) << saveErrors.Text();
        EXPECT_EQ(ReadFile("private.ini"), kLunchBytes);
    }
    for (const auto& [link, text, owner] : c.links) {
        ASSERT_TRUE(fs::is_symlink(link)) << link;
        EXPECT_EQ(fs::read_symlink(link), text);
    }
    EXPECT_EQ(Entries(), expected);
}

const TrustCase kTrustCases[] = {
    {"OursInAStrangersFolder",
     {{"theirs", kStranger, 0755}},
     {{"theirs/td.ini", "../private.ini", 0}},
     "theirs",
     nullptr},
    {"TheFolderOwners",
     {{"theirs", kStranger, 0777}},
     {{"theirs/td.ini", "../private.ini", kStranger}},
     "theirs",
     nullptr},
    {"AStrangersInASharedFolder",
     {{"shared", 0, 01777}},
     {{"shared/td.ini", "../private.ini", kStranger}},
     "shared",
     "td.ini"},
    {"AStrangersInTheirNeighboursFolder",
     {{"theirs", kNeighbour, 0777}},
     {{"theirs/td.ini", "../private.ini", kStranger}},
     "theirs",
     "td.ini"},
    {"AStrangersFurtherOnTheChain",
     {{"shared", 0, 01777}},
     {{"td.ini", "shared/hop", 0}, {"shared/hop", "../private.ini", kStranger}},
     ".",
     "shared/hop"},
    {"AStrangersInPlaceOfAFolder",
     {{"shared", 0, 01777}},
     {{"td.ini", "shared/folder/private.ini", 0}, {"shared/folder", "..", kStranger}},
     ".",
     "shared/folder"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SettingsTrustTest, ::testing::ValuesIn(kTrustCases),
                         [](const auto& info) { return std::string(info.param.name); });

// In a sticky folder that others may write, td.ini is used only when it is our own regular
// file of one name: anything else there may have been planted by another user, to be fed our
// settings or to feed us theirs. Elsewhere their file is used as any other. Making a file of
// another user's takes root.
TEST_F(SettingsFileTest, SharedFolderTakesOnlyOurOwnFile) {
    if (!RunningAsRoot()) {
        GTEST_SKIP() << "only root can make files of other users";
    }
    struct Case {
        const char* name;
        mode_t folderMode;
        std::function<void()> plant; // makes td.ini in the folder, or not
        bool used;
    };
    const auto theirs = [](mode_t mode) {
        WriteBytes("td.ini", kOldBytes);
        ASSERT_EQ(::chown("td.ini", kStranger, kStranger), 0);
        ASSERT_EQ(::chmod("td.ini", mode), 0);
    };
    const Case cases[] = {
        {"AStrangersFile", 01777, [&] { theirs(0666); }, false},
        {"AStrangersFileInAGroupFolder", 01770, [&] { theirs(0666); }, false},
        {"AStrangersPipe", 01777,
         [] {
             ASSERT_EQ(::mkfifo("td.ini", 0666), 0);
             ASSERT_EQ(::lchown("td.ini", kStranger, kStranger), 0);
         },
         false},
        {"OurFileWithASecondName", 01777,
         [this] {
             WriteBytes("td.ini", kOldBytes);
             fs::create_hard_link("td.ini", dir_ / "private.ini");
         },
         false},
        {"OurOwnFile", 01777, [] { WriteBytes("td.ini", kOldBytes); }, true},
        {"NoFile", 01777, [] {}, true},
        {"AStrangersFileInAFolderWithoutStickyBit", 0777, [&] { theirs(0666); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / "shared";
        fs::create_directory(folder);
        ASSERT_EQ(::chown(folder.c_str(), kStranger, kStranger), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        fs::current_path(folder);
        c.plant();
        struct stat before {};
        const bool existed = ::lstat("td.ini", &before) == 0;
        ErrorCapture readErrors;
        const SettingsValues read =
            LoadSettingsFile(kSettingsFileName, kEarlier, readErrors.stream());
        ErrorCapture saveErrors;
        const bool saved = SaveSettingsFile(kSettingsFileName, kLunch, saveErrors.stream());
        struct stat after {};
        ASSERT_EQ(::lstat("td.ini", &after), 0);
        const std::string left = S_ISREG(after.st_mode) ? ReadFile("td.ini") : "not a file";
        fs::current_path(dir_);

        const std::string why =
            "another user may have planted td.ini in the shared folder " + folder.string();
        if (c.used) {
            EXPECT_EQ(read, existed ? ParseSettings(kOldBytes, kEarlier)
                                    : MakeValues(100, 100, 1, 0, 1, "Earlier"));
            EXPECT_EQ(readErrors.Text(), "");
            EXPECT_TRUE(saved) << saveErrors.Text();
            EXPECT_EQ(left, kLunchBytes);
        } else {
            EXPECT_EQ(read, MakeValues(100, 100, 1, 0, 1, "Earlier"));
            EXPECT_EQ(readErrors.Text(), "quorvel: " + why + "; using the default settings\n");
            EXPECT_FALSE(saved);
            EXPECT_EQ(saveErrors.Text(),
                      "quorvel: could not save settings to td.ini: " + why + "\n");
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(left, S_ISREG(before.st_mode) ? std::string(kOldBytes) : "not a file");
        }
        fs::remove_all(folder);
        fs::remove(dir_ / "private.ini");
    }
}

TEST_F(SettingsFileTest, AbsoluteLinkIsFollowed) {
    WriteBytes("target.ini", kOldBytes);
    fs::create_symlink(dir_ / "target.ini", "td.ini");
    ASSERT_TRUE(SaveSettingsFile(kSettingsFileName, kLunch));
    EXPECT_TRUE(fs::is_symlink("td.ini"));
    EXPECT_EQ(ReadFile("target.ini"), kLunchBytes);
    EXPECT_EQ(Entries(), (std::set<std::string>{"target.ini", "td.ini"}));
}

// The save writes only what the read would read: a pipe (read or not), a device or a socket
// named td.ini, or reached by a link, is left as it is, with one line, in our own folder and
// in a folder that anyone may write. A pipe shows it without putting any real device at risk.
TEST_F(SettingsFileTest, OnlyARegularFileIsWritten) {
    struct Case {
        const char* name;
        mode_t folderMode; // 0: our own working directory
        std::function<void()> make;
        const char* shown; // the link's target as the line names it, or nothing
    };
    const Case cases[] = {
        {"Pipe", 0, [] { ASSERT_EQ(::mkfifo("td.ini", 0600), 0); }, nullptr},
        {"LinkToPipe", 0,
         [] {
             ASSERT_EQ(::mkfifo("pipe", 0600), 0);
             fs::create_symlink("pipe", "td.ini");
         },
         "pipe"},
        {"LinkToDevNull", 0, [] { fs::create_symlink("/dev/null", "td.ini"); }, "/dev/null"},
        {"PipeInAFolderAnyoneMayWrite", 0777, [] { ASSERT_EQ(::mkfifo("td.ini", 0666), 0); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / "folder";
        fs::create_directory(folder);
        if (c.folderMode != 0) {
            ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        }
        fs::current_path(folder);
        c.make();
        // A reader on the pipe, so that a write would go through.
        const int reader = ::open("td.ini", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const std::set<std::string> before = Entries();
        HangGuard guard;
        ErrorCapture errors;
        EXPECT_FALSE(SaveSettingsFile(kSettingsFileName, kLunch, errors.stream()));
        char buffer[64];
        const ssize_t got = reader >= 0 ? ::read(reader, buffer, sizeof buffer) : -1;
        if (reader >= 0) {
            ::close(reader);
        }
        EXPECT_LE(got, 0) << "the pipe received " << std::string(buffer, got > 0 ? got : 0);
        EXPECT_EQ(errors.Text(), std::string("quorvel: could not save settings to td.ini") +
                                     (c.shown ? std::string(" (") + c.shown + ")" : "") +
                                     ": it is not a regular file\n");
        EXPECT_EQ(Entries(), before);
        fs::current_path(dir_);
        fs::remove_all(folder);
    }
}

TEST_F(SettingsFileTest, FailingLinksChangeNothing) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links;
        int error;
    };
    const Case cases[] = {
        {"LinkToDirectory", {{"td.ini", "real"}}, EISDIR},
        {"LinkLoop", {{"td.ini", "a"}, {"a", "td.ini"}}, ELOOP},
        {"MissingDirectory", {{"td.ini", "nowhere/x.ini"}}, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directory("real");
        std::set<std::string> expected = {"real"};
        for (const auto& [link, text] : c.links) {
            fs::create_symlink(text, link);
            expected.insert(link);
        }
        ErrorCapture errors;
        EXPECT_FALSE(SaveSettingsFile(kSettingsFileName, kLunch, errors.stream()));
        ExpectOneLineReport(errors.Text(), c.error);
        EXPECT_EQ(Entries(), expected);
        for (const auto& name : expected) {
            fs::remove(name);
        }
    }
}

// Saves in a child process whose files may not grow beyond `limit` bytes, as on a full disk.
struct LimitedSave {
    bool saved;
    std::string errors;
};

LimitedSave SaveUnderFileSizeLimit(rlim_t limit) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // SIGXFSZ keeps the kernel's default, which ends the process: the save itself must
        // see the write fail instead (as under `prlimit --fsize`).
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit small{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) {
            ::_exit(2);
        }
        std::FILE* errors = ::fdopen(pipeEnds[1], "w");
        const bool saved = SaveSettingsFile(kSettingsFileName, kLunch, errors);
        std::fclose(errors);
        ::_exit(saved ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "status " << status;
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, text};
}

// Temporary files left by saves that were killed go with the next save in the folder; one that
// another running clock is writing (it holds a lock on it) stays, and so does any other name.
// Only what this user's saves left is theirs to remove: a link, a pipe or another user's file
// of the same name stays, however old.
TEST_F(SettingsFileTest, SaveRemovesLeftoverTemporaryFilesButNotOneBeingWritten) {
    WriteBytes(".td.ini.0a1b2c", "100 1");
    WriteBytes(".td.ini.ffffff", "");
    WriteBytes(".td.ini.c0ffee", "7 7 7");
    const int writer = ::open(".td.ini.c0ffee", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    WriteBytes(".td.ini.ABCDEF", "");    // not a name a save makes
    WriteBytes(".other.ini.0a1b2c", ""); // another file's
    fs::create_directory(".td.ini.123456");
    WriteBytes("kept", "");
    fs::create_symlink("kept", ".td.ini.111111");
    ASSERT_EQ(::mkfifo(".td.ini.222222", 0600), 0);
    std::set<std::string> kept = {
        "td.ini",         ".td.ini.c0ffee", ".td.ini.ABCDEF", ".other.ini.0a1b2c",
        ".td.ini.123456", "kept",           ".td.ini.111111", ".td.ini.222222"};
    if (RunningAsRoot()) {
        WriteBytes(".td.ini.333333", "");
        ASSERT_EQ(::chown(".td.ini.333333", kStranger, kStranger), 0);
        ASSERT_EQ(::chmod(".td.ini.333333", 0600), 0);
        kept.insert(".td.ini.333333");
    }

    ErrorCapture errors;
    EXPECT_TRUE(SaveSettingsFile(kSettingsFileName, kLunch, errors.stream())) << errors.Text();
    ::close(writer);
    EXPECT_EQ(ReadFile("td.ini"), kLunchBytes);
    EXPECT_EQ(Entries(), kept);
    EXPECT_EQ(ReadFile(".td.ini.c0ffee"), "7 7 7");
}

// Saves `values` in a child process that the kernel kills as it makes the system call `call`
// (-1: never), as a kill at that instant would. Returns the child's wait status.
int SaveKilledAt(long call, const SettingsValues& values) {
    const pid_t child = ::fork();
    if (child == 0) {
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
        if (call >= 0 && (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
                          ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)) {
            ::_exit(2);
        }
        ::_exit(SaveSettingsFile(kSettingsFileName, values) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// A save in place killed at each of its steps leaves a file that reads as the old settings or
// the new ones, never a mix: the new bytes end where the old tail begins, and are on disk
// before the tail is cut. Without a caption, the old tail would read as one. (A second name
// keeps even root's save in place.)
TEST_F(SettingsFileTest, SaveInPlaceKilledAtAnyStepReadsWhole) {
    const SettingsValues uncaptioned = MakeValues(25, 640, 0, 7, 0, "");
    const std::string saved = FormatSettings(uncaptioned);
    const std::string old = "300 200 1 41 1\r\nYesterday\r\n"; // longer than the new bytes
    const std::string stopped = saved + "\x1A" + old.substr(saved.size() + 1);
    struct Case {
        const char* step;
        long call;
        std::string left; // the file's bytes after the kill
    };
    const Case cases[] = {
        {"writing the new bytes", SYS_pwrite64, old},
        {"syncing them", SYS_fsync, stopped},
        {"cutting the old tail", SYS_ftruncate, stopped},
        {"nowhere", -1, saved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        WriteBytes("td.ini", old);
        fs::create_hard_link("td.ini", "other name");
        const int status = SaveKilledAt(c.call, uncaptioned);
        if (c.call >= 0) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS) << "status " << status;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }
        EXPECT_EQ(Escaped(ReadFile("td.ini")), Escaped(c.left));
        EXPECT_EQ(LoadSettingsFile(kSettingsFileName, kEarlier),
                  ParseSettings(c.left == old ? old : saved, kEarlier));
        EXPECT_EQ(Entries(), (std::set<std::string>{"td.ini", "other name"}));
        fs::remove("other name");
    }
}

// Saves where the file may grow only so far, as on a full disk: a write that fails part way
// leaves the old file whole, or none where there was none, and says so in one line.
TEST_F(SettingsFileTest, WriteUnderAFileSizeLimit) {
    struct Case {
        const char* name;
        bool oldFile;
        rlim_t limit;
        bool saved;
    };
    const Case cases[] = {
        {"old file, 8 bytes of the 21 due", true, 8, false},
        {"no file, 8 bytes of the 21 due", false, 8, false},
        {"old file, all 21 bytes", true, kLunchBytes.size(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir_)) {
            fs::remove_all(entry.path()); // what the case before left
        }
        if (c.oldFile) {
            WriteBytes("td.ini", kOldBytes);
        }
        const LimitedSave result = SaveUnderFileSizeLimit(c.limit);
        EXPECT_EQ(result.saved, c.saved) << result.errors;
        if (c.saved) {
            EXPECT_EQ(result.errors, "");
            EXPECT_EQ(ReadFile("td.ini"), kLunchBytes);
        } else {
            ExpectOneLineReport(result.errors, EFBIG);
            if (c.oldFile) {
                EXPECT_EQ(ReadFile("td.ini"), kOldBytes);
            }
        }
        EXPECT_EQ(Entries(),
                  c.saved || c.oldFile ? std::set<std::string>{"td.ini"} : std::set<std::string>{});
    }
}

// Saves take turns by the file's lock, but any reader of the file can take that lock and keep
// it: then the save waits a second at most and writes in place without it, saying so in one
// line. A second name keeps even root's save in place; a file of one name is also written in
// place by anyone but root.
TEST_F(SettingsFileTest, LockHeldElsewhereDelaysTheSaveOnlyAMoment) {
    for (const bool secondName : {true, false}) {
        SCOPED_TRACE(secondName ? "two names" : "one name");
        WriteBytes("td.ini", kOldBytes);
        if (secondName) {
            fs::create_hard_link("td.ini", "other name");
        }
        // A lock taken through another open file, read-only, as another user could.
        FileDescriptor holder(::open("td.ini", O_RDONLY | O_CLOEXEC));
        ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);
        ErrorCapture errors;
        auto save = std::async(std::launch::async, [&] {
            return SaveSettingsFile(kSettingsFileName, kLunch, errors.stream());
        });
        const bool ended = save.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        holder.Close(); // lets a save that waits for it end
        EXPECT_TRUE(ended) << "the save waited for the lock";
        EXPECT_TRUE(save.get()) << errors.Text();
        EXPECT_EQ(ReadFile("td.ini"), kLunchBytes);
        const bool inPlace = secondName || !RunningAsRoot();
        EXPECT_EQ(errors.Text(), inPlace ? "quorvel: another program kept td.ini locked for 1000 "
                                           "ms; saved it without the lock\n"
                                         : "");
        fs::remove("other name");
    }
}

// The window reads the file as it is created and writes it as it is destroyed.
using FormSettingsTest = FormFixture;

TEST_F(FormSettingsTest, FirstRunWithoutFileWritesTheDefaultsBack) {
    CreateWindow();
    CloseApplication();
    EXPECT_EQ(Escaped(ReadFile("td.ini")), Escaped("100 100 1 0 1\r\n\r\n"));
}

TEST_F(FormSettingsTest, EditedFileIsAppliedAndWrittenBackWithStyleAsZeroOrOne) {
    WriteBytes("td.ini", "40 -7 5 41 2\nLunch\n");
    const TForm1* form = CreateWindow();
    EXPECT_EQ(form->Top, 40);
    EXPECT_EQ(form->Left, -7);
    EXPECT_EQ(form->FormStyle, fsStayOnTop);
    EXPECT_EQ(form->hourCount, 41);
    EXPECT_EQ(form->dateOnHand, 2);
    EXPECT_EQ(form->MayLabel->Caption.value(), "Lunch");
    CloseApplication();
    EXPECT_EQ(Escaped(ReadFile("td.ini")), Escaped("40 -7 1 41 2\r\nLunch\r\n"));
}

TEST_F(FormSettingsTest, ValuesTheFileDoesNotReachKeepWhatTheWindowHeld) {
    TForm1* form = CreateWindow();
    form->stayOnTop = 0;
    form->hourCount = 9;
    form->dateOnHand = 3;
    std::strcpy(form->handCaption, "Held");
    WriteBytes("td.ini", "300 200\r\n");
    form->LoadSettings();
    EXPECT_EQ(form->savedTop, 300);
    EXPECT_EQ(form->savedLeft, 200);
    EXPECT_EQ(form->stayOnTop, 0);
    EXPECT_EQ(form->hourCount, 9);
    EXPECT_EQ(form->dateOnHand, 3);
    EXPECT_STREQ(form->handCaption, "Held");
    form->SaveSettings();
    EXPECT_EQ(Escaped(ReadFile("td.ini")), Escaped("300 200 0 9 3\r\nHeld\r\n"));
}

} // namespace
