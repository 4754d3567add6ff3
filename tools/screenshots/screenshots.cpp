// Writes a picture of each window, as it opens, into a folder (default: docs/).
//   magcalc_screenshots [folder]
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QRadioButton>
#include <QTest>

#include "app/main_window.h"
#include "ui/tool_window.h"
#include "web/site.h"

namespace {

bool save(QWidget* window, const QString& path)
{
    QTest::qWaitForWindowExposed(window);
    QTest::qWait(200);
    const bool ok = window->grab().save(path);
    qInfo("%s %s", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    web::beforeApplication();
    QApplication app(argc, argv);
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
