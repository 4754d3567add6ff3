// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Driving the real widgets the way a user does.

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace testing_support {

// The descendant (or the window itself) with this object name and kind; fails the test when
// there is none.
template <class T> T* find(QWidget* window, const QString& name)
{
    if (window->objectName() == name)
        if (auto* self = qobject_cast<T*>(window))
            return self;
    T* w = window->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << "no control " << name.toStdString();
    return w;
}

// Gives the widget the keyboard focus (the window is activated first).
void focus(QWidget* w);
// Types text key by key into the focused widget (ASCII through key events; other characters
// as input-method commits, the way an IME delivers Chinese).
void typeText(QWidget* w, const QString& text);
// Selects everything in a field and types over it.
void retype(QLineEdit* field, const QString& text);
void pressEnter(QWidget* w, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void pressKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A left click in the middle of the widget.
void click(QWidget* w);
// Shows a window, waits until it is exposed and processes pending events.
void showAndWait(QWidget* window);
// The shown top-level window of this object name, or nullptr.
QWidget* shownTopLevel(const char* name);
// Picks a list entry of a combo box as a user does: opens nothing, selects the row.
void chooseComboItem(QComboBox* combo, int index);

// The context menu a right click opens on the widget at a point of it (its middle unless
// given), or nullptr.
QMenu* openContextMenu(QWidget* w, QPoint at = QPoint(-1, -1));
// Picks an entry of an open menu with the mouse, travelling onto it as a pointer does; the
// menu closes.
void chooseMenuEntry(QMenu* menu, QAction* entry);

// Every visible caption of the window (labels, options, buttons, frame titles) fits the room
// its control gives it, at the font the control draws with.
void expectCaptionsWhole(QWidget* window);

}  // namespace testing_support
