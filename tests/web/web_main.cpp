// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the web tests: the program's own start-up order (the web set-up before the
// QApplication, then the application set-up), on the offscreen platform unless told otherwise.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/environment_locale.h"
#include "tests/web/offscreen_messages.h"
#include "tests/web/stand_in_site.h"
#include "ui/application.h"
#include "web/browser_start.h"
#include "web/site.h"

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // As root the panels show their pages only with the engine's sandbox turned off by the
    // user; these runs need the pages (for anyone else the program drops the variable).
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    webtest::quietOffscreenGpuProbe();
#if MAGCALC_WEBENGINE && MAGCALC_TEST_PROGRAM_SITE
    // Tests of the program's windows: their panels ask the program's own site, a stand-in.
    const quint16 sitePort = testing_support::programSiteBeforeApplication();
#endif
    web::ApplicationArguments arguments = web::beforeApplication(argc, argv);
    QApplication app(arguments.argc, arguments.argv);
#if MAGCALC_WEBENGINE && MAGCALC_TEST_PROGRAM_SITE
    testing_support::StandInSite site(sitePort);
#endif
    testing_support::useEnvironmentLocale();
    ui::setupApplication(app);
    return RUN_ALL_TESTS();
}
