// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the widget tests: a real QApplication on the offscreen platform, with the
// program's own application set-up and the user's locale in force (as in the program).
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/environment_locale.h"
#include "ui/application.h"

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    testing_support::useEnvironmentLocale();
    ui::setupApplication(app);
    return RUN_ALL_TESTS();
}
