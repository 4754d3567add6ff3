// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "app/program.h"
#include "ui/tool_window.h"
#include "web/browser_start.h"
#include "web/site.h"

int main(int argc, char** argv)
{
    web::beforeApplication();
    QApplication app(argc, argv);
    ui::setupApplication(app);
    return RunProgram();
}
