#include "tests/support/FormFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

WorkingDirectory::WorkingDirectory() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary directory");
    path_ = pattern;
    std::filesystem::current_path(path_);
}

WorkingDirectory::~WorkingDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void WriteSettingsFile(int top, int left, int onTop, int hours, int date,
                       const std::string& caption) {
    std::ofstream("td.ini", std::ios::binary)
        << top << ' ' << left << ' ' << onTop << ' ' << hours << ' ' << date << "\r\n"
        << caption << "\r\n";
}

std::string SettingsFileBytes() {
    std::ifstream file("td.ini", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

ApplicationFixture::ApplicationFixture() {
    MakeApplication();
    clock.Set(2024, 2, 8, 10, 30, 0);
}

void ApplicationFixture::Restart() {
    CloseApplication();
    Form1 = nullptr;
    MakeApplication();
}

void ApplicationFixture::MakeApplication() {
    app = std::make_unique<TApplication>();
    app->ExceptionPresenter = [this](const std::string& caption, const std::string& message) {
        shownErrors.push_back({caption, message});
    };
    app->Title = "Quorvel";
    app->SetClock(&clock);
}

ApplicationFixture::~ApplicationFixture() = default;
