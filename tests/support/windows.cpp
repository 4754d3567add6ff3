// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/windows.h"

#include <QApplication>
#include <QRadioButton>

#include "tests/support/gui_helpers.h"

namespace testing_support {

QWidget* openWindow(QWidget* mainWindow, const WindowRow& window)
{
    if (!window.option)
        return mainWindow;
    auto* option = find<QRadioButton>(mainWindow, QString::fromLatin1(window.option));
    if (!option)
        return nullptr;
    click(option);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(window.name) && w->isVisible())
            return w;
    ADD_FAILURE() << window.option << " brought up no " << window.name;
    return nullptr;
}

}  // namespace testing_support
