// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// What screen readers find in the application: each form's window, named by its caption,
// holds one clock element, named by the time and described by the date, and, while it is
// open, the form's popup menu, whose option items read as check boxes, on or off, each with
// its hint as description. Layer-internal.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class TFormWidget;

// The element inside a form's window that screen readers announce as the clock. Owned by
// the window.
class TClockElement : public QObject {
  public:
    explicit TClockElement(TFormWidget* window);

    // Screen readers hear of a change only when there is one.
    void SetText(const QString& name, const QString& description);
    QString Name() const { return name_; }
    QString Description() const { return description_; }
    TFormWidget* Window() const;
    // The window took the keyboard focus: the clock element has it.
    void TellFocused();

  private:
    QString name_;
    QString description_;
};

// An option's mark changed: a screen reader whose focus is on its item says the new state.
void TellCheckedChanged(QAction* item);
// An option chosen from the menu took its new state: a screen reader that has followed the
// focus back to the window hears the new state from the clock.
void TellOptionChosen(QAction* item);

// The menu shows with no item current (opened with the mouse): the menu itself has the
// focus, and a screen reader says so.
void TellMenuFocused(QMenu* menu);

// Makes the layer's windows, menus and menu items known to Qt's accessibility. Once is
// enough; later calls do nothing.
void InstallAccessibleTree();
