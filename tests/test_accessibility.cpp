// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// What screen readers find: a window named by its caption, holding the clock, which tells
// the time, that it is a clock, the date in words and the caption shown; the popup menu
// inside the window while it is open; and the keyboard's way to that menu.
#include "framework/components/LocaleText.h"
#include "tests/support/FormFixture.h"

#include <QAccessible>
#include <QLocale>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#if QUORVEL_TESTS_SEE_QT_PRIVATE
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#endif

namespace {
QAccessibleInterface* Find(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

class AccessibilityTest : public FormFixture {
  protected:
    // The date in words follows the user's locale; these tests read British English.
    void SetUp() override {
        FormFixture::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::system());
        FormFixture::TearDown();
    }

    QAccessibleInterface* Window() const { return Find(Form1->Widget()); }
    QAccessibleInterface* Clock() const { return Window()->child(0); }
    QString Name() const { return Clock()->text(QAccessible::Name); }
    QString Description() const { return Clock()->text(QAccessible::Description); }

    // Presses a key on the window; if that opens the popup menu, runs `look` on it while it
    // is open, then closes it. Says whether the menu opened.
    bool PressWhileWatching(Qt::Key key, Qt::KeyboardModifiers modifiers,
                            const std::function<void(QMenu*)>& look = {}) {
        bool opened = false;
        QTimer watch;
        watch.setSingleShot(true);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!Form1->PopupMenu1->IsOpen())
                return;
            opened = true;
            if (look)
                look(Form1->PopupMenu1->Menu());
            Form1->PopupMenu1->CloseMenu();
        });
        watch.start(0);
        QTest::keyClick(Form1->Widget(), key, modifiers);
        watch.stop();
        return opened;
    }
    bool OpenMenu(const std::function<void(QMenu*)>& look) {
        return PressWhileWatching(Qt::Key_Menu, Qt::NoModifier, look);
    }
};

} // namespace

TEST_F(AccessibilityTest, TheWindowIsAFrameNamedByItsCaptionAndHoldsTheClock) {
    clock.Set(2024, 2, 8, 9, 5, 12);
    CreateWindow();
    Tick();
    QAccessibleInterface* window = Window();
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Tindara");
    ASSERT_EQ(window->childCount(), 1);
    QAccessibleInterface* element = Clock();
    EXPECT_EQ(element->role(), QAccessible::Clock);
    EXPECT_EQ(element->parent(), window);
    EXPECT_EQ(window->indexOfChild(element), 0);
    EXPECT_EQ(window->childAt(window->rect().center().x(), window->rect().center().y()), element);
}

TEST_F(AccessibilityTest, ReadsTheTimeAndTheDateAfterTheFirstTick) {
    clock.Set(2024, 2, 8, 9, 5, 12);
    CreateWindow();
    Tick();
    EXPECT_EQ(Name(), "9:05");
    EXPECT_EQ(Description(), "Clock, Thursday, 8 February 2024");
    EXPECT_EQ(Form1->DateLabel->Caption.value(), "2024.2.8") << "the window keeps its figures";
}

// The date is spoken as the user's locale writes it in full; a year the locale cannot name
// is given in the figures the window shows.
TEST_F(AccessibilityTest, DescribesTheDateAsTheLocaleWritesIt) {
    struct Case {
        QLocale locale;
        int year;
        const char* description;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), 2024,
         "Clock, Thursday, 8 February 2024"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 2024,
         "Clock, Thursday, February 8, 2024"},
        {QLocale(QLocale::German, QLocale::Germany), 2024, "Clock, Donnerstag, 8. Februar 2024"},
        {QLocale(QLocale::Japanese, QLocale::Japan), 2024,
         "Clock, 2024\u5E742\u67088\u65E5\u6728\u66DC\u65E5"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), 0, "Clock, 0.2.8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " " + std::to_string(c.year));
        QLocale::setDefault(c.locale);
        clock.Set(c.year, 2, 8, 9, 5, 12);
        CreateWindow();
        Tick();
        EXPECT_EQ(Description(), QString::fromUtf8(c.description));
        Restart();
    }
}

TEST(LongDateText, EmptyForADateTheCalendarCannotHold) {
    EXPECT_EQ(LongDateText(2024, 2, 30), "");
    EXPECT_EQ(LongDateText(std::int64_t{1} << 40, 1, 1), "");
    EXPECT_EQ(LongDateText(-(std::int64_t{1} << 40), 1, 1), "");
}

TEST_F(AccessibilityTest, FollowsTheMinute) {
    clock.Set(2024, 2, 8, 9, 5, 59);
    CreateWindow();
    Tick();
    clock.Advance(1);
    Tick();
    EXPECT_EQ(Name(), "9:06");
}

TEST_F(AccessibilityTest, IncludesTheCaptionOnlyWhenItIsShown) {
    {
        std::FILE* file = std::fopen("td.ini", "wb");
        std::fputs("100 100 1 0 0\r\nLunch\r\n", file);
        std::fclose(file);
    }
    clock.Set(2024, 2, 8, 9, 5, 12);
    CreateWindow();
    Tick();
    EXPECT_EQ(Description(), "Clock, Thursday, 8 February 2024, Lunch");
    Form1->N52Click(Form1->N52); // the date on the circling label instead
    EXPECT_EQ(Description(), "Clock, Thursday, 8 February 2024");
}

// A caption is UTF-8, as editors write it; a character that the 15-byte limit cut is not
// shown, yet the file gets back exactly the bytes that were kept.
TEST_F(AccessibilityTest, CaptionReadsAsUtf8AndItsBytesGoBackUnchanged) {
    struct Case {
        const char* word;
        const char* shown;
        const char* kept; // the 15 bytes written back
    };
    const Case cases[] = {
        {"\u65E5\u672C\u8A9E\u306E\u6642\u8A08", "\u65E5\u672C\u8A9E\u306E\u6642",
         "\u65E5\u672C\u8A9E\u306E\u6642"},
        {"\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4",
         "\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4",
         "\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\xC3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        WriteSettingsFile(100, 100, 1, 0, 0, c.word);
        clock.Set(2024, 2, 8, 9, 5, 12);
        CreateWindow();
        EXPECT_EQ(Form1->MayLabel->Caption.value(), c.shown) << "before the first tick";
        Tick();
        EXPECT_EQ(Description(), "Clock, Thursday, 8 February 2024, " + QString::fromUtf8(c.shown));
        Restart();
        EXPECT_EQ(ReadFile("td.ini"), std::string("100 100 1 1 0\r\n") + c.kept + "\r\n");
    }
}

// The menu key and Shift+F10 open the popup menu at the window's centre; other keys do not.
TEST_F(AccessibilityTest, MenuKeyAndShiftF10OpenTheMenuAtTheWindowsCentre) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    };
    const Case cases[] = {
        {"Menu", Qt::Key_Menu, Qt::NoModifier, true},
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier, true},
        {"F10", Qt::Key_F10, Qt::NoModifier, false},
        {"Ctrl+Menu", Qt::Key_Menu, Qt::ControlModifier, false},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, false},
        {"Return", Qt::Key_Return, Qt::NoModifier, false},
        {"Space", Qt::Key_Space, Qt::NoModifier, false},
    };
    CreateWindow();
    Form1->Left = 100;
    Form1->Top = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPoint at;
        const bool opened =
            PressWhileWatching(c.key, c.modifiers, [&](QMenu* menu) { at = menu->pos(); });
        EXPECT_EQ(opened, c.opens);
        if (opened) {
            EXPECT_EQ(at, Form1->Widget()->mapToGlobal(QPoint(99, 99)));
        }
    }
    EXPECT_EQ(Form1->stayOnTop, 1) << "a closed menu runs no command";
}

// While it is open the menu lies inside the window; its options read as check boxes, on or
// off, and every item says in English what it does.
TEST_F(AccessibilityTest, OpenMenuIsInTheWindowWithItsItemsDescribed) {
    struct Item {
        QAccessible::Role role;
        const char* caption;
        const char* description;
    };
    const Item items[] = {
        {QAccessible::CheckBox, "常に手前に表示", "Keep the clock above other windows"},
        {QAccessible::CheckBox, "秒針に日付を表示", "Show the date on the circling label"},
        {QAccessible::MenuItem, "隠す", "Minimize the clock"},
        {QAccessible::MenuItem, "終了", "Close the clock"},
    };
    CreateWindow();
    Form1->N52Click(Form1->N52); // the date option off, keep-on-top on
    const bool checkedNow[] = {true, false, false, false};
    const bool opened = OpenMenu([&](QMenu* menu) {
        QAccessibleInterface* window = Window();
        ASSERT_EQ(window->childCount(), 2);
        QAccessibleInterface* popup = window->child(1);
        ASSERT_EQ(popup->object(), menu);
        EXPECT_EQ(popup->role(), QAccessible::PopupMenu);
        EXPECT_EQ(popup->parent(), window);
        EXPECT_EQ(window->indexOfChild(popup), 1);
        ASSERT_EQ(popup->childCount(), 4);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(items[i].description);
            QAccessibleInterface* item = popup->child(i);
            EXPECT_EQ(item->role(), items[i].role);
            EXPECT_EQ(item->text(QAccessible::Name), QString::fromUtf8(items[i].caption));
            EXPECT_EQ(item->text(QAccessible::Description), items[i].description);
            EXPECT_EQ(item->state().checkable, items[i].role == QAccessible::CheckBox);
            EXPECT_EQ(item->state().checked, checkedNow[i]);
            EXPECT_EQ(item->parent(), popup);
            EXPECT_EQ(popup->indexOfChild(item), i);
        }
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(Window()->childCount(), 1) << "a closed menu leaves the tree";
}

// Opened from the keyboard, the menu has its first item current, so that a screen reader
// speaks it at once; opened with the mouse, it has none, as before. Either way it is named
// after the window.
TEST_F(AccessibilityTest, KeyboardOpensTheMenuOnItsFirstItemAndTheMouseOnNone) {
    struct Case {
        const char* name;
        std::function<void()> open;
        bool firstItemCurrent;
    };
    const Case cases[] = {
        {"Menu", [] { QTest::keyClick(Form1->Widget(), Qt::Key_Menu); }, true},
        {"Shift+F10", [] { QTest::keyClick(Form1->Widget(), Qt::Key_F10, Qt::ShiftModifier); },
         true},
        {"right click",
         [] {
             QTest::mousePress(Form1->Widget(), Qt::RightButton, {}, QPoint(50, 50));
             QTest::mouseRelease(Form1->Widget(), Qt::RightButton, {}, QPoint(50, 50));
         },
         false},
    };
    CreateWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool opened = false;
        const QAction* current = nullptr;
        QString menuName;
        bool menuFocused = false;
        QTimer watch;
        watch.setSingleShot(true);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QMenu* menu = Form1->PopupMenu1->Menu();
            opened = menu->isVisible();
            // What was queued as the menu opened has run once the events posted so far have.
            QCoreApplication::sendPostedEvents();
            current = menu->activeAction();
            menuName = Window()->child(1) ? Window()->child(1)->text(QAccessible::Name) : "";
            // With no item current the menu itself has the focus, for a screen reader to say.
            menuFocused = Window()->child(1) && Window()->child(1)->state().focused;
            Form1->PopupMenu1->CloseMenu();
        });
        watch.start(0);
        c.open();
        watch.stop();
        ASSERT_TRUE(opened);
        EXPECT_EQ(current, c.firstItemCurrent ? Form1->s1->Action() : nullptr);
        EXPECT_EQ(menuName, "Tindara");
        EXPECT_EQ(menuFocused, !c.firstItemCurrent);
    }
    EXPECT_EQ(Form1->stayOnTop, 1) << "a closed menu runs no command";
}

#if QUORVEL_TESTS_SEE_QT_PRIVATE
namespace {
// What screen readers are told of one state, while it lives: the object of each change of
// that state, and whether the state holds as a screen reader reads it then.
using StatePick = bool (*)(const QAccessible::State&);
std::vector<std::pair<QObject*, bool>> toldStates;
StatePick pickedState = nullptr;
// What screen readers are told, in order, of the picked state and by announcements: the
// object and "on", "off" or the words announced.
std::vector<std::pair<QObject*, std::string>> toldInOrder;
// Qt hands events on only while a screen reader could be listening, as if one were.
struct StateChangesHeard {
    explicit StateChangesHeard(StatePick pick) {
        pickedState = pick;
        toldStates.clear();
        toldInOrder.clear();
        Platform()->setActive(true);
        QAccessible::installUpdateHandler(Record);
    }
    ~StateChangesHeard() {
        QAccessible::installUpdateHandler(nullptr);
        Platform()->setActive(false);
    }
    static QPlatformAccessibility* Platform() {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }
    static void Record(QAccessibleEvent* event) {
        QAccessibleInterface* told = event->accessibleInterface();
        QObject* object = told ? told->object() : event->object();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement)
            toldInOrder.emplace_back(
                object, static_cast<QAccessibleAnnouncementEvent*>(event)->message().toStdString());
#endif
        if (event->type() != QAccessible::StateChanged ||
            !pickedState(static_cast<QAccessibleStateChangeEvent*>(event)->changedStates()))
            return;
        const bool holds = told && pickedState(told->state());
        toldStates.emplace_back(object, holds);
        toldInOrder.emplace_back(object, holds ? "on" : "off");
    }
};
bool Checked(const QAccessible::State& s) {
    return s.checked;
}
bool Active(const QAccessible::State& s) {
    return s.active;
}
} // namespace

#endif

// Qt passes such events on only while its platform's accessibility is active, which only its
// private interface can switch on here.
TEST_F(AccessibilityTest, AnOptionChosenFromTheKeyboardTellsItsNewStateOnce) {
#if !QUORVEL_TESTS_SEE_QT_PRIVATE
    GTEST_SKIP() << "needs Qt's private headers (qt6-base-private-dev)";
#else
    struct Case {
        const char* name;
        int downs; // arrow presses from the first item
        TMenuItem* TForm1::*item;
    };
    const Case cases[] = {{"stay on top", 0, &TForm1::s1}, {"date on the hand", 1, &TForm1::N52}};
    CreateWindow();
    QCoreApplication::sendPostedEvents(); // the news of the options' first states
    const StateChangesHeard heard(Checked);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMenuItem* item = Form1->*c.item;
        for (int choice = 0; choice < 2; ++choice) {
            const bool before = item->Checked;
            toldStates.clear();
            OpenMenu([&](QMenu* menu) {
                // Once the first item is current, as the menu makes it after it shows.
                QCoreApplication::sendPostedEvents();
                for (int i = 0; i < c.downs; ++i)
                    QTest::keyClick(menu, Qt::Key_Down);
                toldInOrder.clear();
                QTest::keyClick(menu, Qt::Key_Return);
            });
            QCoreApplication::sendPostedEvents();
            ASSERT_EQ(item->Checked, !before) << "not chosen";
            ASSERT_EQ(toldStates.size(), 1u);
            EXPECT_EQ(toldStates[0].first, item->Action());
            EXPECT_EQ(toldStates[0].second, !before);
            // From Qt 6.8 on the clock, which has the focus again, announces the new state in
            // the words screen readers have for it.
            const std::string state = before ? "off" : "on";
            const std::vector<std::pair<QObject*, std::string>> expected =
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
                {{item->Action(), state}, {Clock()->object(), before ? "not checked" : "checked"}};
#else
                {{item->Action(), state}};
#endif
            EXPECT_EQ(toldInOrder, expected);
        }
    }
#endif
}

// A screen reader reads the window's state when told that it changed; Qt tells it as the focus
// moves, before the widgets hear of it. Read then, the window that lost the focus must not
// say it is active, nor the one that took it that it is not.
TEST_F(AccessibilityTest, TheWindowIsActiveAsScreenReadersAreToldExactlyWhileItHasTheFocus) {
#if !QUORVEL_TESTS_SEE_QT_PRIVATE
    GTEST_SKIP() << "needs Qt's private headers (qt6-base-private-dev)";
#else
    CreateWindow();
    QWidget* window = Form1->Widget();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget other;
    other.resize(50, 50);
    other.show();
    const StateChangesHeard heard(Active);
    struct Step {
        const char* name;
        QWidget* focus;
    };
    const Step steps[] = {{"another window takes the focus", &other},
                          {"the clock takes it back", window},
                          {"the other window takes it again", &other}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        toldStates.clear();
        step.focus->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(step.focus));
        QCoreApplication::processEvents();
        int told = 0;
        for (const auto& [object, active] : toldStates) {
            if (object != window)
                continue;
            ++told;
            EXPECT_EQ(active, step.focus == window) << "told as change " << told;
        }
        EXPECT_GT(told, 0) << "screen readers were not told";
        EXPECT_EQ(Window()->state().active, step.focus == window);
    }
#endif
}
