// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// What screen readers find: a window named by its caption, holding the clock, which tells
// the time, the date and the caption shown; the popup menu inside the window while it is
// open; and the keyboard's way to that menu.
#include "tests/support/FormFixture.h"

#include <QAccessible>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <functional>
#include <string>

namespace {
QAccessibleInterface* Find(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

class AccessibilityTest : public FormFixture {
  protected:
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
    EXPECT_EQ(Description(), "2024.2.8");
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
    EXPECT_EQ(Description(), "2024.2.8, Lunch");
    Form1->N52Click(Form1->N52); // the date on the circling label instead
    EXPECT_EQ(Description(), "2024.2.8");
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
        EXPECT_EQ(Description(), "2024.2.8, " + QString::fromUtf8(c.shown));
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
