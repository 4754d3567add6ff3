// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_bus.h"

#include <QAccessible>
#include <QtGlobal>

#include "ui/accessibility.h"

namespace ui {

// Qt's bridge to the accessibility bus (AT-SPI, Linux) asks the bus once, as it starts, whether
// a screen reader or the desktop's accessibility switch is on; Qt 6.4 never asks again (later
// releases follow the bus's status). A screen reader started while the program runs would find
// nothing. Where the bus runs, the bridge is told to connect at once, as
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON tells it: the program is then on the bus for a screen
// reader that comes later. Qt sends nothing over the bus until a listener registers for its
// events. The variable is read once, by the bridge as it is made (which asking whether
// accessibility is active does), and is then given back as it was, so that programs started
// from this one do not inherit it.
void keepAccessibleWhereTheBusRuns()
{
#if defined(Q_OS_LINUX)
    static const char* const kAlwaysOn = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON";
    const bool inherited = qEnvironmentVariableIsSet(kAlwaysOn);
    if (!inherited)
        qputenv(kAlwaysOn, "1");
    QAccessible::isActive();
    if (!inherited)
        qunsetenv(kAlwaysOn);
#endif
}

// Qt hands every accessibility event to its update handler, if one is installed, in place of
// its bridge to assistive technology: one that drops the events silences the bridge.
static void dropAccessibilityEvent(QAccessibleEvent*) {}

NoNews::NoNews() : previous_(QAccessible::installUpdateHandler(&dropAccessibilityEvent)) {}

NoNews::~NoNews() { QAccessible::installUpdateHandler(previous_); }
}  // namespace ui
