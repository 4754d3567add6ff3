// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's announcements of computed results (announce() in ui/accessibility.h): told as
// announcements where Qt has them, else through a notification object of the window.

#include <QAccessibleInterface>

class QWidget;

namespace ui {

// For the accessibility factory: a notification, the description of a window's announcer;
// nullptr for any other widget.
QAccessibleInterface* announcerAccessible(QWidget* widget);

}  // namespace ui
