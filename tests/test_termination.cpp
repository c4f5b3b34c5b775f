// A termination signal ends the clock the way the exit command does: whatever is running when
// it comes runs to its end, then the event loop ends, the window is destroyed and the settings
// are saved once. The signal is raised from inside a step of the tick, and before the loop.
#include "tests/support/FormFixture.h"

#include <QCoreApplication>
#include <QTimer>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Record {
    std::vector<std::string> steps;
    bool endedInsideTick = false; // told to end, or hidden, while a step still ran
    int saves = 0;
};

class SignalledForm : public TForm1 {
  public:
    using TForm1::TForm1;
    static inline Record* record = nullptr;
    std::string signalIn; // the step that raises the signal
    int signalNumber = SIGTERM;

#define WATCHED_STEP(name)                                                                         \
    void name() override {                                                                         \
        Step(#name);                                                                               \
        TForm1::name();                                                                            \
    }
    WATCHED_STEP(MoveSecondLabel)
    WATCHED_STEP(DrawMinuteHand)
    WATCHED_STEP(DrawHourHand)
    WATCHED_STEP(UpdateTimeLabel)
    WATCHED_STEP(ChooseRevealPicture)
    WATCHED_STEP(UpdateDateLabel)
    WATCHED_STEP(UpdateMayLabel)
#undef WATCHED_STEP

    void SaveSettings() override {
        ++record->saves;
        TForm1::SaveSettings();
    }

  private:
    void Step(const char* name) {
        record->steps.emplace_back(name);
        if (signalIn == name)
            std::raise(signalNumber);
        if (Application->Terminated() || !Visible)
            record->endedInsideTick = true;
    }
};

class Termination : public BasicFormFixture<SignalledForm> {
  protected:
    Record record;
    Termination() { SignalledForm::record = &record; }

    // The real event loop, until something ends it. Should the signal never arrive, a
    // watchdog ends the loop instead, so that the test fails rather than hangs.
    bool RunUntilEnded() {
        bool watchdogFired = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            watchdogFired = true;
            QCoreApplication::exit(1);
        });
        watchdog.start(30000);
        app->Run();
        return !watchdogFired;
    }

    static std::string SettingsFile() {
        std::ifstream file("td.ini", std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
};

struct SignalCase {
    const char* name;
    int signal;
    const char* step;
};

class TerminationInTick : public Termination, public ::testing::WithParamInterface<SignalCase> {};

// The first tick at 10:30:00 as these steps see it.
const std::vector<std::string> kFirstTick = {
    "MoveSecondLabel",     "DrawMinuteHand",  "DrawHourHand",  "UpdateTimeLabel",
    "ChooseRevealPicture", "UpdateDateLabel", "UpdateMayLabel"};

TEST_P(TerminationInTick, TheTickEndsThenTheWindowClosesAndSavesOnce) {
    const SignalCase& c = GetParam();
    SignalledForm* form = CreateWindow();
    form->signalIn = c.step;
    form->signalNumber = c.signal;
    record.steps.clear(); // FormCreate chose the photograph

    ASSERT_TRUE(RunUntilEnded()) << "the signal did not end the event loop";
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(record.steps, kFirstTick) << "the tick did not run to its end, or ran again";
    EXPECT_FALSE(record.endedInsideTick);
    EXPECT_EQ(form->hourCount, 1);
    EXPECT_EQ(form->Timer->Interval, 901);
    EXPECT_EQ(record.saves, 0) << "saved before the window is destroyed";

    CloseApplication();
    EXPECT_EQ(record.saves, 1);
    EXPECT_EQ(SettingsFile(), "100 100 1 1 1\r\n\r\n");
    EXPECT_TRUE(shownErrors.empty());
}

const SignalCase kSignalCases[] = {
    {"TermAtTheFirstStep", SIGTERM, "MoveSecondLabel"},
    {"TermAmongTheHands", SIGTERM, "DrawHourHand"},
    {"TermAtTheLastStep", SIGTERM, "UpdateMayLabel"},
    {"IntAmongTheHands", SIGINT, "DrawHourHand"},
    {"HupAmongTheHands", SIGHUP, "DrawHourHand"},
};

INSTANTIATE_TEST_SUITE_P(Signals, TerminationInTick, ::testing::ValuesIn(kSignalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A signal that comes before the event loop runs (while the program starts) waits for the
// loop, which then ends at once.
TEST_F(Termination, SignalBeforeTheLoopEndsItAsSoonAsItRuns) {
    SignalledForm* form = CreateWindow();
    form->Timer->Interval = 0; // no tick to race with the signal
    record.steps.clear();
    app->WatchTerminationSignals();
    std::raise(SIGTERM);
    EXPECT_FALSE(app->Terminated()) << "ended outside the event loop";

    ASSERT_TRUE(RunUntilEnded()) << "the waiting signal did not end the event loop";
    EXPECT_TRUE(record.steps.empty());
    CloseApplication();
    EXPECT_EQ(record.saves, 1);
    EXPECT_EQ(SettingsFile(), "100 100 1 0 1\r\n\r\n");
}

} // namespace
