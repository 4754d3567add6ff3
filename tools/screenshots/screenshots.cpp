// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a picture of each window, as it opens, into a folder (default: docs/).
//   magcalc_screenshots [folder]
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "app/main_window.h"
#include "ui/application.h"
#include "web/browser_start.h"
#include "web/site.h"
#include "web/web_panel.h"

namespace {

// The window's panel with its page (or its link) in place, as a user sees it a moment after
// the window opened.
void waitForPanel(QWidget* window)
{
    auto* panel = window->findChild<web::WebPanel*>(QStringLiteral("WebBrowser1"));
    if (!panel)
        return;
    QTest::qWaitFor([panel] { return panel->browser() || panel->link(); }, 20000);
    if (panel->browser()) {
        QSignalSpy loaded(panel, &web::WebPanel::pageLoadFinished);
        loaded.wait(20000);
    }
}

bool save(QWidget* window, const QString& path)
{
    QTest::qWaitForWindowExposed(window);
    waitForPanel(window);
    QTest::qWait(500);
    const bool ok = window->grab().save(path);
    qInfo("%s %s", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    // As root the panels show their pages only with the engine's sandbox turned off by the
    // user; the pictures show the pages (for anyone else the program drops the variable).
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    web::ApplicationArguments arguments = web::beforeApplication(argc, argv);
    QApplication app(arguments.argc, arguments.argv);
    ui::setupApplication(app);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
    QDir().mkpath(folder);

    MainWindow main;
    main.load();
    main.show();
    // The main window with an estimate of the leakage inductance in its banner.
    if (auto* ordinary = main.findChild<QRadioButton*>(QStringLiteral("Option1(0)")))
        ordinary->click();
    bool ok = save(&main, folder + QStringLiteral("/main-window.png"));
    ok = save(main.showDrumCoreWindow(), folder + QStringLiteral("/drum-core-window.png")) && ok;
    ok = save(main.showConductorWindow(), folder + QStringLiteral("/conductor-window.png")) && ok;
    return ok ? 0 : 1;
}
