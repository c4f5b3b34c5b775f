// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Dragging the window with the mouse and the popup menu's commands, driven through the
// window as the desktop would drive it: synthesized presses and releases, the real menu
// chosen with the keyboard.
#include "tests/support/Files.h"
#include "tests/support/FormFixture.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>
#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr int kStartLeft = 300;
constexpr int kStartTop = 200;
constexpr int kPollIntervalMs = 20;
constexpr int kWaitIntervalMs = 901;

// Two points of the bare picture, the middles of the three labels, and a point off the window.
enum class At { Picture, Picture2, MayLabel, TimeLabel, DateLabel, Outside };

const char* Describe(At where) {
    switch (where) {
    case At::Picture:
        return "picture";
    case At::Picture2:
        return "another point of the picture";
    case At::MayLabel:
        return "MayLabel";
    case At::TimeLabel:
        return "TimeLabel";
    case At::DateLabel:
        return "DateLabel";
    case At::Outside:
        return "outside";
    }
    return "?";
}

// What the popup menu looked like while it was open.
struct MenuSeen {
    bool opened = false;
    QPoint at;              // its top-left corner on the screen
    QPoint windowAt;        // the clock window's place at that moment
    std::string itemsShown; // captions, "*" before a checked one
};

class MenuAndDrag : public FormFixture {
  protected:
    TForm1* form = nullptr;

    // The window at (300, 200) with the caption shown, after its first tick, so the labels
    // stand where they stay: the fake clock does not move on by itself.
    void Start(int onTop = 1, int date = 0, const std::string& caption = "Lunch") {
        WriteSettingsFile(kStartTop, kStartLeft, onTop, 0, date, caption);
        form = CreateWindow();
        Tick();
    }

    QWindow* Window() const { return form->Widget()->windowHandle(); }

    // A point in the middle of a label's box, or on the bare picture, or off the window.
    QPoint PointOn(At where) const {
        auto middle = [](const TControl* c) {
            const TRect box = c->BoundsRect();
            return QPoint((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
        };
        switch (where) {
        case At::MayLabel:
            return middle(form->MayLabel);
        case At::TimeLabel:
            return middle(form->TimeLabel);
        case At::DateLabel:
            return middle(form->DateLabel);
        case At::Outside:
            return {-40, 260};
        case At::Picture2:
            return {60, 80};
        case At::Picture:
            break;
        }
        return {120, 140};
    }

    // The controls the points above land on must be the ones meant, or the cases mean nothing.
    void CheckLayout() const {
        const std::pair<At, const TControl*> meant[] = {{At::Picture, form->ImageFront},
                                                        {At::Picture2, form->ImageFront},
                                                        {At::MayLabel, form->MayLabel},
                                                        {At::TimeLabel, form->TimeLabel},
                                                        {At::DateLabel, form->DateLabel}};
        for (auto [where, control] : meant) {
            const QPoint p = PointOn(where);
            EXPECT_EQ(form->ControlAt(p.x(), p.y()), control) << Describe(where);
        }
    }

    void Press(Qt::MouseButton button, QPoint at) { QTest::mousePress(Window(), button, {}, at); }

    // Releases the button; if the menu opens, notes what it shows and closes it, or runs
    // `whileOpen` on it instead.
    MenuSeen Release(Qt::MouseButton button, QPoint at,
                     const std::function<void(QWidget*)>& whileOpen = {}) {
        MenuSeen seen;
        QTimer watch;
        watch.setSingleShot(true);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!form->PopupMenu1->IsOpen())
                return;
            QWidget* menu = QApplication::activePopupWidget();
            seen.opened = true;
            seen.at = menu ? menu->pos() : QPoint();
            seen.windowAt = {form->Left, form->Top};
            for (const TMenuItem* item : form->PopupMenu1->Items()) {
                const QAction* action = item->Action();
                if (action->isCheckable() && action->isChecked())
                    seen.itemsShown += '*';
                seen.itemsShown += action->text().toStdString();
                seen.itemsShown += '|';
            }
            if (whileOpen && menu)
                whileOpen(menu);
            else
                form->PopupMenu1->CloseMenu();
        });
        watch.start(0);
        QTest::mouseRelease(Window(), button, {}, at);
        watch.stop();
        return seen;
    }

    // Opens the menu with a right click on the picture and chooses the item `index` from
    // the top with the keyboard.
    MenuSeen Choose(int index) {
        const QPoint at = PointOn(At::Picture);
        Press(Qt::RightButton, at);
        return Release(Qt::RightButton, at, [index](QWidget* menu) {
            // Start from the top item whatever the pointer left highlighted.
            auto* items = qobject_cast<QMenu*>(menu);
            ASSERT_NE(items, nullptr);
            items->setActiveAction(items->actions().at(0));
            for (int i = 0; i < index; ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
    }

    QPoint Position() const { return {form->Left, form->Top}; }
    bool OnTopHint() const {
        return form->Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    }
};

// One press and one release, and what they did to the window.
struct MouseCase {
    const char* name;
    std::optional<QPoint> earlierPress;
    Qt::MouseButton button;
    At pressOn;
    At releaseOn;
    bool moves;       // by the distance from the last press that reached the picture
    bool pressCounts; // the press reached the picture and set dragX, dragY
    bool menuOpens;
};

void PrintTo(const MouseCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr QPoint kEarlier(10, 12); // a left click on the picture before the case
constexpr Qt::MouseButton kLeft = Qt::LeftButton, kRight = Qt::RightButton,
                          kMiddle = Qt::MiddleButton;
using enum At;

// clang-format off
const MouseCase kMouseCases[] = {
    // name                      earlier   button   press on   release on moves  counts menu
    {"LeftDrag",                 {},       kLeft,   Picture,   Picture2,  true,  true,  false},
    {"LeftDragToOutside",        {},       kLeft,   Picture,   Outside,   true,  true,  false},
    {"LeftDragToLabel",          {},       kLeft,   Picture,   MayLabel,  true,  true,  false},
    {"LeftFromLabelToPicture",   kEarlier, kLeft,   TimeLabel, Picture,   false, false, false},
    {"LeftClickOnLabel",         kEarlier, kLeft,   DateLabel, DateLabel, false, false, false},
    {"RightClick",               {},       kRight,  Picture,   Picture,   true,  true,  true},
    {"RightDrag",                {},       kRight,  Picture,   Picture2,  true,  true,  true},
    {"RightFromLabelToPicture",  kEarlier, kRight,  MayLabel,  Picture,   true,  false, true},
    {"RightToLabel",             kEarlier, kRight,  Picture,   TimeLabel, false, true,  true},
    {"RightClickOnLabel",        kEarlier, kRight,  DateLabel, DateLabel, false, false, true},
    {"RightDragToOutside",       kEarlier, kRight,  Picture,   Outside,   false, true,  false},
    {"MiddleDrag",               {},       kMiddle, Picture,   Picture2,  true,  true,  false},
    {"MiddleToLabel",            kEarlier, kMiddle, Picture,   MayLabel,  false, true,  false},
};
// clang-format on

class MouseRouting : public MenuAndDrag, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(MouseRouting, MovesOnlyByAReleaseThatReachesThePicture) {
    const MouseCase& c = GetParam();
    Start();
    CheckLayout();
    if (c.earlierPress) {
        Press(Qt::LeftButton, *c.earlierPress);
        Release(Qt::LeftButton, *c.earlierPress);
        ASSERT_EQ(Position(), QPoint(kStartLeft, kStartTop));
    }
    const QPoint lastDrag(form->dragX, form->dragY);
    const QPoint press = PointOn(c.pressOn);
    const QPoint release = PointOn(c.releaseOn);

    Press(c.button, press);
    EXPECT_EQ(Position(), QPoint(kStartLeft, kStartTop)) << "nothing moves while held";
    const MenuSeen menu = Release(c.button, release);

    const QPoint from = c.pressCounts ? press : lastDrag;
    EXPECT_EQ(QPoint(form->dragX, form->dragY), from)
        << "press on " << Describe(c.pressOn) << " must " << (c.pressCounts ? "" : "not ")
        << "set dragX, dragY";
    const QPoint moved = c.moves ? release - from : QPoint();
    EXPECT_EQ(Position(), QPoint(kStartLeft, kStartTop) + moved)
        << "released on " << Describe(c.releaseOn);
    EXPECT_EQ(menu.opened, c.menuOpens);
    if (menu.opened) {
        // The menu opens at the pointer once the release has moved the window.
        EXPECT_EQ(menu.windowAt, Position());
        EXPECT_EQ(menu.at, QPoint(kStartLeft, kStartTop) + release);
    }
    EXPECT_FALSE(form->PopupMenu1->IsOpen());
    EXPECT_TRUE(shownErrors.empty());
}

INSTANTIATE_TEST_SUITE_P(MenuAndDrag, MouseRouting, ::testing::ValuesIn(kMouseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A right press on a label before any press on the picture measures from (0, 0).
TEST_F(MenuAndDrag, RightDragFromALabelWithoutEarlierPressMeasuresFromTheOrigin) {
    Start();
    CheckLayout();
    ASSERT_EQ(QPoint(form->dragX, form->dragY), QPoint(0, 0));
    Press(Qt::RightButton, PointOn(At::MayLabel));
    const MenuSeen menu = Release(Qt::RightButton, PointOn(At::Picture));
    EXPECT_EQ(Position(), QPoint(kStartLeft, kStartTop) + PointOn(At::Picture));
    EXPECT_TRUE(menu.opened);
}

// In the last minute the time label is hidden, and its box is picture like any other.
TEST_F(MenuAndDrag, HiddenTimeLabelTakesNoEvents) {
    clock.Set(2024, 2, 8, 10, 59, 30);
    Start();
    ASSERT_FALSE(form->TimeLabel->Visible);
    const QPoint press = PointOn(At::TimeLabel);
    ASSERT_EQ(form->ControlAt(press.x(), press.y()), form->ImageFront);
    Press(Qt::LeftButton, press);
    Release(Qt::LeftButton, press + QPoint(7, 9));
    EXPECT_EQ(QPoint(form->dragX, form->dragY), press);
    EXPECT_EQ(Position(), QPoint(kStartLeft + 7, kStartTop + 9));
}

// A left drag may take the window partly or wholly off the screen; nothing limits it, and
// the place is what the settings keep.
TEST_F(MenuAndDrag, DragsOffTheScreenAreKeptAndSaved) {
    Start();
    Press(Qt::LeftButton, {150, 150});
    Release(Qt::LeftButton, {150 - 900, 150 - 700});
    EXPECT_EQ(Position(), QPoint(kStartLeft - 900, kStartTop - 700));
    CloseApplication();
    EXPECT_EQ(ReadFile("td.ini"), "-500 -600 1 1 0\r\nLunch\r\n");
}

// Positions wrap around as 32-bit integers do: a drag past the largest position comes out at
// the smallest, and one past the smallest at the largest.
TEST_F(MenuAndDrag, DragsPastTheLargestPositionWrapAround) {
    Start();
    form->Left = INT_MAX - 10;
    form->Top = INT_MIN + 10;
    Press(Qt::LeftButton, {150, 150});
    Release(Qt::LeftButton, {150 + 20, 150 - 30});
    EXPECT_EQ(Position(), QPoint(INT_MIN + 9, INT_MAX - 19));
}

TEST_F(MenuAndDrag, MenuShowsItsFourItemsAndTheirMarks) {
    struct Case {
        int onTop, date;
        const char* shown;
    };
    const Case cases[] = {
        {1, 1, "*常に手前に表示|*秒針に日付を表示|隠す|終了|"},
        {0, 1, "常に手前に表示|*秒針に日付を表示|隠す|終了|"},
        {5, 2, "*常に手前に表示|秒針に日付を表示|隠す|終了|"},
        {0, 0, "常に手前に表示|秒針に日付を表示|隠す|終了|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.onTop) + " " + std::to_string(c.date));
        Start(c.onTop, c.date);
        Press(Qt::RightButton, PointOn(At::Picture));
        const MenuSeen menu = Release(Qt::RightButton, PointOn(At::Picture));
        EXPECT_TRUE(menu.opened);
        EXPECT_EQ(menu.itemsShown, c.shown);
        Restart();
    }
}

// Each command chosen from the open menu, from the defaults.
TEST_F(MenuAndDrag, EachMenuItemRunsItsCommand) {
    struct Case {
        const char* name;
        int stayOnTop, dateOnHand;
        const char* mayText;
        const char* itemsAfter; // the menu opened again afterwards
        bool minimized, ended;
    };
    const Case cases[] = {
        {"s1", 0, 1, "8.Feb.", "常に手前に表示|*秒針に日付を表示|隠す|終了|", false, false},
        {"N52", 1, 0, "Lunch", "*常に手前に表示|秒針に日付を表示|隠す|終了|", false, false},
        {"N51", 1, 1, "8.Feb.", "*常に手前に表示|*秒針に日付を表示|隠す|終了|", true, false},
        {"Exit1", 1, 1, "8.Feb.", nullptr, false, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(1, 1);
        ASSERT_EQ(form->MayLabel->Caption.value(), "8.Feb.");
        const MenuSeen menu = Choose(index++);
        EXPECT_TRUE(menu.opened);
        EXPECT_FALSE(form->PopupMenu1->IsOpen());
        EXPECT_EQ(form->stayOnTop, c.stayOnTop);
        EXPECT_EQ(OnTopHint(), c.stayOnTop != 0);
        EXPECT_EQ(form->dateOnHand, c.dateOnHand);
        EXPECT_EQ(form->MayLabel->Caption.value(), c.mayText);
        EXPECT_EQ(form->WindowState == wsMinimized, c.minimized);
        EXPECT_EQ(app->Terminated(), c.ended);
        EXPECT_EQ(Position(), QPoint(kStartLeft, kStartTop));
        if (c.itemsAfter) {
            form->WindowState = wsNormal;
            Press(Qt::RightButton, PointOn(At::Picture));
            EXPECT_EQ(Release(Qt::RightButton, PointOn(At::Picture)).itemsShown, c.itemsAfter);
        }
        EXPECT_TRUE(shownErrors.empty());
        Restart();
    }
}

// s1Click flips the option with its mark and the window's stacking, and each time brings
// the next tick forward to 20 ms; the window stays where it is, as it is.
TEST_F(MenuAndDrag, KeepOnTopTwiceComesBackWhereItStarted) {
    struct Case {
        int loaded;
        int afterFirst, afterSecond;
    };
    const Case cases[] = {{1, 0, 1}, {0, 1, 0}, {5, 0, 1}, {-3, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded);
        Start(c.loaded);
        EXPECT_EQ(form->s1->Checked, c.loaded != 0);
        EXPECT_EQ(OnTopHint(), c.loaded != 0);
        for (int expected : {c.afterFirst, c.afterSecond}) {
            form->Timer->Interval = kWaitIntervalMs; // waiting out the rest of a second
            form->s1Click(form->s1);
            EXPECT_EQ(form->stayOnTop, expected);
            EXPECT_EQ(form->s1->Checked, expected != 0);
            EXPECT_EQ(form->FormStyle, expected != 0 ? fsStayOnTop : fsNormal);
            EXPECT_EQ(OnTopHint(), expected != 0);
            EXPECT_EQ(form->Timer->Interval, kPollIntervalMs);
            EXPECT_TRUE(form->Timer->Running());
            EXPECT_LE(form->Timer->RemainingTime(), kPollIntervalMs);
            EXPECT_EQ(Position(), QPoint(kStartLeft, kStartTop));
            EXPECT_EQ(form->Widget()->size(), QSize(199, 199));
            EXPECT_TRUE(form->Widget()->isVisible());
            EXPECT_EQ(form->N52->Checked, false) << "the other mark stays";
        }
        CloseApplication();
        EXPECT_EQ(ReadFile("td.ini"),
                  "200 300 " + std::to_string(c.afterSecond) + " 1 0\r\nLunch\r\n");
        Restart();
    }
}

// Only exactly 1 shows the date; the command turns any non-zero value to 0 and 0 to 1,
// and the label follows at once.
TEST_F(MenuAndDrag, DateOnHandCommandFollowsTheOption) {
    struct Case {
        int loaded;
        const char* caption;
        int values[3];
        const char* texts[4]; // at start, then after each command
    };
    const Case cases[] = {
        {2, "Lunch", {0, 1, 0}, {"Lunch", "Lunch", "8.Feb.", "Lunch"}},
        {1, "Lunch", {0, 1, 0}, {"8.Feb.", "Lunch", "8.Feb.", "Lunch"}},
        {0, "Lunch", {1, 0, 1}, {"Lunch", "8.Feb.", "Lunch", "8.Feb."}},
        {1, "", {0, 1, 0}, {"8.Feb.", "", "8.Feb.", ""}},
        {-1, "", {0, 1, 0}, {"", "", "8.Feb.", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loaded) + " " + c.caption);
        Start(1, c.loaded, c.caption);
        EXPECT_EQ(form->N52->Checked, c.loaded == 1);
        EXPECT_EQ(form->MayLabel->Caption.value(), c.texts[0]);
        const TRect placeBefore = form->MayLabel->BoundsRect();
        for (int i = 0; i < 3; ++i) {
            form->N52Click(form->N52);
            EXPECT_EQ(form->dateOnHand, c.values[i]);
            EXPECT_EQ(form->N52->Checked, c.values[i] == 1);
            EXPECT_EQ(form->MayLabel->Caption.value(), c.texts[i + 1]);
            // It moves only with the next second.
            EXPECT_EQ(form->MayLabel->Left, placeBefore.Left);
            EXPECT_EQ(form->MayLabel->Top, placeBefore.Top);
            EXPECT_EQ(form->s1->Checked, true) << "the other mark stays";
        }
        Restart();
    }
}

// Hidden, the clock goes on; restored, it can be hidden again; an exit while hidden saves
// the place of the restored window.
TEST_F(MenuAndDrag, HideMinimizesAndTheClockGoesOn) {
    Start();
    Press(Qt::LeftButton, {20, 20});
    Release(Qt::LeftButton, {70, 45});
    ASSERT_EQ(Position(), QPoint(kStartLeft + 50, kStartTop + 25));

    form->N51Click(form->N51);
    EXPECT_EQ(form->WindowState, wsMinimized);
    EXPECT_TRUE(form->Widget()->isMinimized());
    EXPECT_TRUE(form->Timer->Running());
    const std::string timeBefore = form->TimeLabel->Caption;
    clock.Advance(61); // the next second of the next minute
    Tick();
    EXPECT_NE(form->TimeLabel->Caption.value(), timeBefore) << "the clock stands still";

    form->WindowState = wsNormal;
    EXPECT_FALSE(form->Widget()->isMinimized());
    form->N51Click(form->N51);
    EXPECT_EQ(form->WindowState, wsMinimized);
    EXPECT_EQ(form->stayOnTop, 1);
    EXPECT_EQ(form->dateOnHand, 0);

    CloseApplication();
    EXPECT_EQ(ReadFile("td.ini"), "225 350 1 1 0\r\nLunch\r\n");
}

// Exit from the menu while the event loop runs: the loop returns, the window is destroyed
// only afterwards, and the settings hold the place and options of that moment.
TEST_F(MenuAndDrag, ExitFromTheMenuEndsTheLoopAndSaves) {
    Start(0, 1);
    const std::string before = ReadFile("td.ini");
    bool chosen = false;
    QTimer::singleShot(0, [&] {
        Press(Qt::LeftButton, {100, 100});
        Release(Qt::LeftButton, {90, 130});
        form->N52Click(form->N52);
        Choose(3);
        chosen = true;
    });
    app->Run();
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(Form1, form) << "the window lives on until the application goes";
    EXPECT_EQ(ReadFile("td.ini"), before) << "written only when the window is destroyed";
    CloseApplication();
    EXPECT_EQ(ReadFile("td.ini"), "230 290 0 1 0\r\nLunch\r\n");
}

} // namespace
