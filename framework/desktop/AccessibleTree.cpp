// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/desktop/AccessibleTree.h"

#include "framework/components/FormWidget.h"
#include "framework/components/MenuWidgets.h"
#include "framework/components/PopupMenu.h"
#include "framework/components/QtConvert.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QWindow>

namespace {
QAccessibleInterface* Find(QObject* object) {
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

void Tell(QObject* object, QAccessible::Event type) {
    QAccessibleEvent event(object, type);
    QAccessible::updateAccessibility(&event);
}

// Qt's bridge to the accessibility bus sends a name or description change with the changed
// object where the new text belongs, which screen readers such as Orca 43 cannot speak. The
// event as AT-SPI defines it carries the text: it goes out on the connection the bridge made
// (Qt names it "a11y"), from the object's path there. Says whether it went out.
bool TellTextChange(QObject* object, const QString& property, const QString& text) {
    QDBusConnection bus(QStringLiteral("a11y"));
    QAccessibleInterface* accessible = Find(object);
    if (!bus.isConnected() || !accessible)
        return false;
    const QString prefix = QStringLiteral("/org/a11y/atspi/accessible/");
    QDBusMessage change = QDBusMessage::createSignal(
        prefix + QString::number(QAccessible::uniqueId(accessible)),
        QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    QDBusArgument application;
    application.beginStructure();
    application << bus.baseService() << QDBusObjectPath(prefix + QStringLiteral("root"));
    application.endStructure();
    change << property << 0 << 0 << QVariant::fromValue(QDBusVariant(text))
           << QVariant::fromValue(application);
    return bus.send(change);
}

// The menu that shows an item.
QMenu* MenuOf(const QAction* item) {
    for (QObject* holder : item->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder))
            return menu;
    return nullptr;
}

// The window: a frame named by its caption (the window title), with the clock inside and
// the popup menu beside it while the menu is open.
class FormAccessible : public QAccessibleWidget {
  public:
    explicit FormAccessible(TFormWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}

    TFormWidget* Form() const { return static_cast<TFormWidget*>(widget()); }
    QMenu* Menu() const { return Form()->ShownMenu(); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return widget()->windowTitle();
        if (t == QAccessible::Description)
            return {};
        return QAccessibleWidget::text(t);
    }
    // The clock inside holds the keyboard focus, not the frame. Active while the window
    // has the focus, or its menu open: Qt tells screen readers of a window's activation as
    // soon as the focus moves, before its widgets learn of it, and what they read then must
    // already be the new state, or the window that lost the focus says it has it.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focused = false;
        const QWindow* focus = QGuiApplication::focusWindow();
        s.active = focus && (focus == widget()->windowHandle() || (Menu() && s.active));
        return s;
    }
    int childCount() const override { return Menu() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return Find(Form()->Clock());
        return index == 1 ? Find(Menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        if (child->object() == Form()->Clock())
            return 0;
        return child->object() && child->object() == Menu() ? 1 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        return rect().contains(x, y) ? child(0) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        if (QMenu* menu = Menu())
            return Find(menu)->focusChild();
        return widget()->hasFocus() ? child(0) : nullptr;
    }
};

// An element with no children: a name and a description.
class LeafAccessible : public QAccessibleObject {
  public:
    using QAccessibleObject::QAccessibleObject;

    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return Name();
        return t == QAccessible::Description ? Description() : QString();
    }

  protected:
    virtual QString Name() const = 0;
    virtual QString Description() const = 0;
};

// The clock: Qt's clock role, the time as its name and the date as its description.
class ClockAccessible : public LeafAccessible {
  public:
    explicit ClockAccessible(TClockElement* clock) : LeafAccessible(clock) {}

    TClockElement* Clock() const { return static_cast<TClockElement*>(object()); }

    QWindow* window() const override { return Clock()->Window()->windowHandle(); }
    QAccessibleInterface* parent() const override { return Find(Clock()->Window()); }
    QString Name() const override { return Clock()->Name(); }
    QString Description() const override { return Clock()->Description(); }
    QRect rect() const override {
        const QWidget* window = Clock()->Window();
        return QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    }
    QAccessible::Role role() const override { return QAccessible::Clock; }
    QAccessible::State state() const override {
        QAccessible::State s;
        const TFormWidget* window = Clock()->Window();
        s.readOnly = true;
        s.focusable = true;
        s.focused = window->hasFocus() && !window->ShownMenu();
        s.invisible = !window->isVisible();
        return s;
    }
};

// The popup menu: its items as children, whatever their role.
class MenuAccessible : public QAccessibleWidget {
  public:
    explicit MenuAccessible(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    QMenu* Menu() const { return static_cast<QMenu*>(widget()); }

    // Opened from a window, it lies inside that window, not beside it in the application.
    QAccessibleInterface* parent() const override {
        if (QWidget* opener = Menu()->parentWidget())
            return Find(opener);
        return QAccessibleWidget::parent();
    }
    int childCount() const override { return static_cast<int>(Menu()->actions().size()); }
    QAccessibleInterface* child(int index) const override {
        return Find(Menu()->actions().value(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        return static_cast<int>(Menu()->actions().indexOf(qobject_cast<QAction*>(child->object())));
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        return Find(Menu()->actionAt(Menu()->mapFromGlobal(QPoint(x, y))));
    }
    QAccessibleInterface* focusChild() const override { return Find(Menu()->activeAction()); }
    // Opened with the mouse, the menu holds the focus until a key makes an item current.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = true;
        s.focused = Menu()->isVisible() && !Menu()->activeAction();
        return s;
    }
    // Named after the window it was opened from, as its title is empty.
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        const QWidget* opener = Menu()->parentWidget();
        return opener ? opener->windowTitle() : Menu()->title();
    }
};

// A menu item: its caption, its hint as description, and for an option a check box that
// is checked only while the option is on.
class MenuItemAccessible : public LeafAccessible {
  public:
    explicit MenuItemAccessible(TMenuItemAction* action) : LeafAccessible(action) {}

    TMenuItemAction* Action() const { return static_cast<TMenuItemAction*>(object()); }
    QMenu* Menu() const { return MenuOf(Action()); }

    QWindow* window() const override {
        QMenu* menu = Menu();
        return menu ? menu->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override { return Find(Menu()); }
    QString Name() const override { return Action()->text(); }
    QString Description() const override { return ToQString(Action()->Item().Hint); }
    QRect rect() const override {
        QMenu* menu = Menu();
        if (!menu)
            return {};
        const QRect box = menu->actionGeometry(Action());
        return QRect(menu->mapToGlobal(box.topLeft()), box.size());
    }
    QAccessible::Role role() const override {
        return Action()->Item().Checkable ? QAccessible::CheckBox : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const TMenuItem& item = Action()->Item();
        QMenu* menu = Menu();
        s.checkable = item.Checkable;
        s.checked = item.Checked;
        s.disabled = !Action()->isEnabled();
        s.focusable = true;
        s.focused = menu && menu->isVisible() && menu->activeAction() == Action();
        s.invisible = !menu || !menu->isVisible();
        return s;
    }
};

QAccessibleInterface* MakeInterface(const QString&, QObject* object) {
    if (auto* form = dynamic_cast<TFormWidget*>(object))
        return new FormAccessible(form);
    if (auto* clock = dynamic_cast<TClockElement*>(object))
        return new ClockAccessible(clock);
    if (auto* menu = dynamic_cast<TPopupMenuWidget*>(object))
        return new MenuAccessible(menu);
    if (auto* action = dynamic_cast<TMenuItemAction*>(object))
        return new MenuItemAccessible(action);
    return nullptr;
}
} // namespace

TClockElement::TClockElement(TFormWidget* window) : QObject(window) {}

TFormWidget* TClockElement::Window() const {
    return static_cast<TFormWidget*>(parent());
}

void TClockElement::SetText(const QString& name, const QString& description) {
    if (name != name_) {
        name_ = name;
        if (!TellTextChange(this, QStringLiteral("accessible-name"), name_))
            Tell(this, QAccessible::NameChanged);
    }
    if (description != description_) {
        description_ = description;
        if (!TellTextChange(this, QStringLiteral("accessible-description"), description_))
            Tell(this, QAccessible::DescriptionChanged);
    }
}

void TClockElement::TellFocused() {
    Tell(this, QAccessible::Focus);
}

// After a choice, screen readers that take announcements hear the new state from the clock
// (TellOptionChosen). The item's own news then comes after the clock's focus, which
// TFormWidget has queued as the menu closed, so that they drop it however soon they look:
// Orca 48, which takes focus changes first, would otherwise speak it too, whenever it looked
// before the clock's focus came. Orca 43 takes no announcements and hears the item, told at
// once while it still has the focus; Qt has announcements from 6.8 on.
void TellCheckedChanged(QAction* item) {
    const auto tell = [item] {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(item, changed);
        QAccessible::updateAccessibility(&event);
    };
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QMetaObject::invokeMethod(item, tell, Qt::QueuedConnection);
#else
    tell();
#endif
}

void TellOptionChosen(QAction* item) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    auto* action = dynamic_cast<TMenuItemAction*>(item);
    QMenu* menu = action ? MenuOf(action) : nullptr;
    auto* window = menu ? dynamic_cast<TFormWidget*>(menu->parentWidget()) : nullptr;
    if (!window)
        return;
    // Orca's words for the two states.
    const QString state =
        action->Item().Checked ? QStringLiteral("checked") : QStringLiteral("not checked");
    QMetaObject::invokeMethod(
        window->Clock(),
        [window, state] {
            QAccessibleAnnouncementEvent event(window->Clock(), state);
            QAccessible::updateAccessibility(&event);
        },
        Qt::QueuedConnection);
#else
    Q_UNUSED(item);
#endif
}

void TellMenuFocused(QMenu* menu) {
    Tell(menu, QAccessible::Focus);
}

void InstallAccessibleTree() {
    static const bool installed = [] {
        QAccessible::installFactory(MakeInterface);
        return true;
    }();
    (void)installed;
}
