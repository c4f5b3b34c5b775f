// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The window's life: its first tick, the order of creation and destruction,
// and the entry point's error path.
#include "app/Entry.h"
#include "engine/LabelGeometry.h"
#include "tests/support/FormFixture.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <new>
#include <ostream>
#include <string>
#include <sys/stat.h>

namespace {
// Runs the event loop until a timer due in `milliseconds` has fired. Timers are delivered in
// the order they come due, so by then every timer due earlier has been delivered too.
void RunEventsPast(int milliseconds) {
    QTimer past;
    past.setSingleShot(true);
    past.setTimerType(Qt::PreciseTimer);
    bool fired = false;
    QObject::connect(&past, &QTimer::timeout, [&fired] { fired = true; });
    past.start(milliseconds + 1);
    ASSERT_TRUE(QTest::qWaitFor([&fired] { return fired; }, 5000));
}

// What the window looked like at each moment of its life.
struct Sightings {
    std::vector<std::string> order;
    bool shownAfterConstructor = true;
    bool shownInCreate = true;
    bool shownInDestroy = true;
    bool componentsAliveInDestroy = false;
};

class WatchedForm : public TForm1 {
  public:
    static inline Sightings* seen = nullptr;

    // Runs after TForm1's constructor and before OnCreate.
    explicit WatchedForm(TComponent* owner) : TForm1(owner) {
        seen->order.push_back("constructor");
        seen->shownAfterConstructor = Widget()->isVisible();
    }
    void LoadSettings() override {
        seen->order.push_back("FormCreate");
        seen->shownInCreate = Widget()->isVisible();
        TForm1::LoadSettings();
    }
    void SaveSettings() override {
        seen->order.push_back("FormDestroy");
        seen->shownInDestroy = Widget()->isVisible();
        seen->componentsAliveInDestroy =
            ImageFront->Picture()->Width() == 200 && Timer->Interval >= 0;
        TForm1::SaveSettings();
    }
};

class LifecycleTest : public BasicFormFixture<WatchedForm> {
  protected:
    Sightings seen;
    LifecycleTest() { WatchedForm::seen = &seen; }
};

// A window whose construction fails, as when the system has no timer to give.
class UnbuildableForm : public TForm1 {
  public:
    explicit UnbuildableForm(TComponent* owner) : TForm1(owner) {
        throw Exception("Not enough timers available");
    }
};

// A create handler that fails part way, as when memory runs out while the settings are read,
// after running an event loop as a message box inside it would.
class FailingCreateForm : public TForm1 {
  public:
    using TForm1::TForm1;
    static inline int ticks = 0;
    static inline int saves = 0;
    static inline int tickInterval = 0;
    void LoadSettings() override {
        // The event loop runs past the first tick's time, as in a message box.
        tickInterval = Timer->Interval;
        RunEventsPast(Timer->RemainingTime());
        throw std::bad_alloc();
    }
    void MoveSecondLabel() override {
        ++ticks;
        TForm1::MoveSecondLabel();
    }
    void SaveSettings() override {
        ++saves;
        TForm1::SaveSettings();
    }
};

// The display goes while the window is being destroyed at exit: the exit handler, which saves
// what the window would save, then finds the save done and adds none.
class DisplayGoneWhileSavingForm : public TForm1 {
  public:
    using TForm1::TForm1;
    static inline int saves = 0;
    void SaveSettings() override {
        if (++saves == 1)
            Application->SaveSession();
        TForm1::SaveSettings();
    }
};
} // namespace

// The window is made with a time that no clock shows, so that its first tick sees a new
// second, minute and hour at whatever moment the program starts.
struct StartTime {
    int hour, minute, second;
};
void PrintTo(const StartTime& t, std::ostream* os) {
    *os << t.hour << ":" << t.minute << ":" << t.second;
}

class FirstTick : public FormFixture, public ::testing::WithParamInterface<StartTime> {};

TEST_P(FirstTick, SeesANewSecondMinuteAndHourAtAnyStart) {
    const StartTime start = GetParam();
    clock.Set(2024, 2, 8, start.hour, start.minute, start.second);
    TForm1* form = CreateWindow();
    const int countBefore = form->hourCount;
    Tick();
    EXPECT_EQ(form->Timer->Interval, 901) << "a new second";
    EXPECT_EQ(form->TimeLabel->Caption.value(), TimeText(start.hour, start.minute))
        << "a new minute";
    EXPECT_EQ(form->hourCount, countBefore + 1) << "a new hour";
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, FirstTick,
                         ::testing::Values(StartTime{0, 0, 0}, StartTime{23, 59, 59}),
                         [](const auto& info) {
                             const StartTime& t = info.param;
                             return "At" + std::to_string(t.hour) + "h" + std::to_string(t.minute) +
                                    "m" + std::to_string(t.second) + "s";
                         });

TEST_F(LifecycleTest, CreateHandlerRunsAfterTheConstructorAndBeforeTheWindowShows) {
    const WatchedForm* form = CreateWindow();
    EXPECT_EQ(seen.order, (std::vector<std::string>{"constructor", "FormCreate"}));
    EXPECT_FALSE(seen.shownAfterConstructor);
    EXPECT_FALSE(seen.shownInCreate);
    EXPECT_TRUE(form->Widget()->isVisible());
    EXPECT_EQ(app->MainForm, form);
    EXPECT_EQ(Form1, form);
}

TEST_F(LifecycleTest, WindowIsHiddenBeforeTheDestroyHandlerWhileComponentsStillExist) {
    CreateWindow();
    CloseApplication();
    EXPECT_EQ(seen.order.back(), "FormDestroy");
    EXPECT_FALSE(seen.shownInDestroy);
    EXPECT_TRUE(seen.componentsAliveInDestroy);
}

TEST_F(LifecycleTest, CreateWithoutSettingsAppliesTheDefaults) {
    const WatchedForm* form = CreateWindow();
    EXPECT_EQ(form->Left, 100);
    EXPECT_EQ(form->Top, 100);
    EXPECT_EQ(form->FormStyle, fsStayOnTop);
    EXPECT_TRUE(form->s1->Checked);
    EXPECT_TRUE(form->N52->Checked);
    EXPECT_EQ(form->MayLabel->Caption.value(), "");
    EXPECT_TRUE(shownErrors.empty());
}

// The program's start, end and session, from its entry point or without a window made first.
using ProgramRun = ApplicationFixture;

TEST_F(ProgramRun, EntryPointShowsAnEscapingErrorAndFails) {
    UnbuildableForm* form = reinterpret_cast<UnbuildableForm*>(this); // must be reset
    const int status = RunApplication(*app, [&] { app->CreateForm(form); });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(form, nullptr);
    ASSERT_EQ(shownErrors.size(), 1u);
    EXPECT_EQ(shownErrors[0].caption, "Quorvel");
    EXPECT_EQ(shownErrors[0].message, "Not enough timers available");
}

// No tick runs on a window whose create handler has not finished; when it fails, its error
// is shown (the box runs an event loop too) and the program ends with 1, saving nothing.
TEST_F(ProgramRun, ErrorInTheCreateHandlerIsShownAndEndsTheProgram) {
    WriteSettingsFile(300, 200, 1, 41, 1, "Kept");
    app->ExceptionPresenter = [this](const std::string& caption, const std::string& message) {
        shownErrors.push_back({caption, message});
        // A timer left running on the half-made window would come due within its interval.
        RunEventsPast(FailingCreateForm::tickInterval);
    };
    FailingCreateForm* form = nullptr;
    const int status = RunApplication(*app, [&] { app->CreateForm(form); });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(form, nullptr);
    ASSERT_EQ(shownErrors.size(), 1u);
    EXPECT_EQ(shownErrors[0].caption, "Quorvel");
    EXPECT_EQ(shownErrors[0].message, std::bad_alloc().what());
    EXPECT_GT(FailingCreateForm::tickInterval, 0); // its timer was set when the handler ran
    EXPECT_EQ(FailingCreateForm::ticks, 0);
    EXPECT_EQ(FailingCreateForm::saves, 0);
    EXPECT_EQ(app->MainForm, nullptr);
}

TEST_F(ProgramRun, EntryPointReturnsZeroAfterANormalRun) {
    const int status = RunApplication(*app, [&] {
        app->CreateForm(Form1);
        Form1->Exit1->OnClick(Form1->Exit1); // chosen before the loop starts
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(shownErrors.empty());
    app.reset();
    Form1 = nullptr;
}

TEST_F(ProgramRun, WindowIconLeavesItsFuchsiaCornersOut) {
    app->SetIcon(":/assets/icon.bmp", clFuchsia);
    const QImage icon = QApplication::windowIcon().pixmap(32, 32).toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(16, 16)), 255);
    EXPECT_THROW(app->SetIcon(":/assets/missing.bmp", clFuchsia), Exception);
}

// Before a logout the session manager asks the program to save: the settings are written as the
// exit would write them, and the exit that follows writes nothing more unless something changed.
TEST_F(ProgramRun, SessionSaveWritesAsTheExitWouldAndTheExitDoesNotWriteAgain) {
    app->CreateForm(Form1);
    Form1->Timer->OnTimer(Form1->Timer);
    Form1->Left = 333;
    app->SaveSession();
    struct stat first {};
    ASSERT_EQ(stat("td.ini", &first), 0);
    EXPECT_EQ(ReadFile("td.ini"), "100 333 1 1 1\r\n\r\n");

    Restart(); // the exit
    struct stat second {};
    ASSERT_EQ(stat("td.ini", &second), 0);
    EXPECT_EQ(second.st_ino, first.st_ino) << "written again";
    EXPECT_EQ(ReadFile("td.ini"), "100 333 1 1 1\r\n\r\n");

    // A session that goes on after all: a later change is saved at exit.
    app->CreateForm(Form1);
    app->SaveSession();
    Form1->Top = 44;
    Restart();
    EXPECT_EQ(ReadFile("td.ini"), "44 333 1 1 1\r\n\r\n");
    Form1 = nullptr;
}

TEST_F(ProgramRun, SaveAtTheEndOfTheSessionAddsNoneToTheDestruction) {
    DisplayGoneWhileSavingForm* form = nullptr;
    app->CreateForm(form);
    Restart();
    EXPECT_EQ(DisplayGoneWhileSavingForm::saves, 1);
    EXPECT_EQ(ReadFile("td.ini"), "100 100 1 0 1\r\n\r\n");
}
