// Entry point of the widget tests: a real QApplication on the offscreen platform, with the
// program's own application set-up and the user's locale in force (as in the program).
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

#include "ui/tool_window.h"

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    ui::setupApplication(app);
    return RUN_ALL_TESTS();
}
