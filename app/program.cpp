// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.h"

#include <QApplication>

#include "app/main_window.h"

int RunProgram()
{
    MainWindow window;
    window.load();
    window.show();
    // Closing the main window leaves the loop with exit code 0. Nothing handles events after
    // that: the other windows are destroyed with the main window, without a close event.
    return QApplication::exec();
}
