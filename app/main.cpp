// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "app/command_line.h"
#include "app/program.h"
#include "ui/application.h"
#include "web/browser_start.h"
#include "web/site.h"

int main(int argc, char** argv)
{
    // --help and --version work without a display: nothing of the GUI exists yet.
    if (const std::optional<int> status = cli::handle(argc, argv))
        return *status;
    web::ApplicationArguments arguments = web::beforeApplication(argc, argv);
    QApplication app(arguments.argc, arguments.argv);
    QApplication::setApplicationVersion(QString::fromLatin1(cli::version()));
    ui::setupApplication(app);
    return RunProgram();
}
