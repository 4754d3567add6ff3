// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QStyle>
#include <QTranslator>

#include "ui/accessibility.h"
#include "ui/ui_log.h"

namespace ui {

static QString& programFolderOverride()
{
    static QString folder;
    return folder;
}

QString programFolder()
{
    const QString& folder = programFolderOverride();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void setProgramFolder(const QString& folder) { programFolderOverride() = folder; }

QFont programFont()
{
    // The layouts were drawn for a 9-point face at 96 dpi: 12 pixels high.
    // On Windows, the Chinese faces every Windows has, so that captions are as wide there
    // as on every other Windows machine.
    QFont font(QStringLiteral("Sans Serif"));
#ifdef Q_OS_WIN
    font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun"),
                      QStringLiteral("MS Sans Serif"), QStringLiteral("WenQuanYi Micro Hei")});
#else
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
#endif
    font.setPixelSize(12);
    return font;
}

static bool chineseQtTexts = false;

bool qtTextsInChinese() { return chineseQtTexts; }

void setupApplication(QApplication& app)
{
    app.setFont(programFont());
    installAccessibility();

    // The interface is Chinese in every locale, and so are Qt's own texts: 撤消(&U) … 全选 in a
    // field's menu, 是(&Y) and 否(&N) in a question. Without the file they stay Qt's built-in
    // English ones. Qt on Windows has no translations folder; the program carries the file
    // in its resources there.
    auto* translator = new QTranslator(&app);
    for (const QString& folder :
         {QLibraryInfo::path(QLibraryInfo::TranslationsPath), QStringLiteral(":/translations")}) {
        if (translator->load(QStringLiteral("qtbase_zh_CN"), folder)
            && QCoreApplication::installTranslator(translator)) {
            chineseQtTexts = true;
            qCDebug(uiLog) << "Qt's own texts: Chinese, from" << translator->filePath();
            break;
        }
    }
    if (!chineseQtTexts) {
        qCDebug(uiLog) << "Qt's own texts: English, no qtbase_zh_CN.qm in"
                       << QLibraryInfo::path(QLibraryInfo::TranslationsPath) << "or the program";
        delete translator;
    }
    qCDebug(uiLog) << "platform" << QGuiApplication::platformName() << ", style"
                   << (app.style() ? app.style()->name() : QString()) << ", platform theme"
                   << qEnvironmentVariable("QT_QPA_PLATFORMTHEME");

    // The desktop entry the windows belong to (on Wayland the windows' app id, through which
    // the desktop finds the entry's name and icon), and the icon beside the program.
    app.setApplicationName(QStringLiteral("magcalc"));
    app.setDesktopFileName(QStringLiteral(MAGCALC_APP_ID));
    app.setWindowIcon(QIcon(programFolder() + QStringLiteral("/magcalc.png")));
}

}  // namespace ui
