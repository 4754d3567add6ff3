// Entry point of the web tests: the program's own start-up order (the web set-up before the
// QApplication, then the application set-up), on the offscreen platform unless told otherwise.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/web/offscreen_messages.h"
#include "ui/tool_window.h"
#include "web/site.h"

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    webtest::quietOffscreenGpuProbe();
    web::beforeApplication();
    QApplication app(argc, argv);
    ui::setupApplication(app);
    return RUN_ALL_TESTS();
}
