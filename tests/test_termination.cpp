// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A termination signal ends the clock the way the exit command does: whatever is running when
// it comes runs to its end, then the event loop ends, the window is destroyed and the settings
// are saved once. The signal is raised from inside a step of the tick, and before the loop.
#include "tests/support/Files.h"
#include "tests/support/FormFixture.h"
#include "tests/support/RecordingForm.h"

#include <QCoreApplication>
#include <QTimer>
#include <csignal>
#include <string>
#include <vector>

namespace {

// Outlives the window, which the last checks see destroyed.
struct Outcome {
    bool endedInsideTick = false; // told to end, or hidden, while a step still ran
    int saves = 0;
};

class SignalledForm : public RecordingForm {
  public:
    using RecordingForm::RecordingForm;
    static inline Outcome* outcome = nullptr;
    std::string signalIn; // the step that raises the signal
    int signalNumber = SIGTERM;

    void SaveSettings() override {
        ++outcome->saves;
        TForm1::SaveSettings(); // not a step of the tick
    }

  private:
    void StepStarts(const char* name) override {
        if (signalIn == name)
            std::raise(signalNumber);
        if (Application->Terminated() || !Visible)
            outcome->endedInsideTick = true;
    }
};

class Termination : public BasicFormFixture<SignalledForm> {
  protected:
    Outcome outcome;
    Termination() { SignalledForm::outcome = &outcome; }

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
};

struct SignalCase {
    const char* name;
    int signal;
    const char* step;
};

class TerminationInTick : public Termination, public ::testing::WithParamInterface<SignalCase> {};

// The first tick at 10:30:00: a new minute, and a new hour.
std::vector<std::string> FirstTick() {
    std::vector<std::string> steps = kMinuteOfTheHourSteps;
    steps.insert(steps.end(), {"UpdateDateLabel", "UpdateMayLabel"});
    return steps;
}

TEST_P(TerminationInTick, TheTickEndsThenTheWindowClosesAndSavesOnce) {
    const SignalCase& c = GetParam();
    SignalledForm* form = CreateWindow();
    form->signalIn = c.step;
    form->signalNumber = c.signal;
    form->steps.clear(); // FormCreate chose the photograph

    ASSERT_TRUE(RunUntilEnded()) << "the signal did not end the event loop";
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(form->steps, FirstTick()) << "the tick did not run to its end, or ran again";
    EXPECT_FALSE(outcome.endedInsideTick);
    EXPECT_EQ(form->hourCount, 1);
    EXPECT_EQ(form->Timer->Interval, 901);
    EXPECT_EQ(outcome.saves, 0) << "saved before the window is destroyed";

    CloseApplication();
    EXPECT_EQ(outcome.saves, 1);
    EXPECT_EQ(ReadFile("td.ini"), "100 100 1 1 1\r\n\r\n");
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
    form->steps.clear();
    app->WatchTerminationSignals();
    std::raise(SIGTERM);
    EXPECT_FALSE(app->Terminated()) << "ended outside the event loop";

    ASSERT_TRUE(RunUntilEnded()) << "the waiting signal did not end the event loop";
    EXPECT_TRUE(form->steps.empty());
    CloseApplication();
    EXPECT_EQ(outcome.saves, 1);
    EXPECT_EQ(ReadFile("td.ini"), "100 100 1 0 1\r\n\r\n");
}

} // namespace
