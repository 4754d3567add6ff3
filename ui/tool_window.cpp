#include "ui/tool_window.h"

#include <QApplication>
#include <QIcon>
#include <QFont>

#include "ui/layout_table.h"
#include "ui/value_table.h"

namespace ui {

void setupToolWindow(QWidget* window, const char* objectName, const QString& caption,
                     int clientWidthTwips, int clientHeightTwips)
{
    window->setObjectName(QString::fromLatin1(objectName));
    window->setWindowTitle(caption);
    window->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);
    window->setFixedSize(px(clientWidthTwips), px(clientHeightTwips));
    copyAllValuesAction(window);
}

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

void setupApplication(QApplication& app)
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
    app.setFont(font);

    // The desktop entry the windows belong to, and the icon beside the program.
    app.setApplicationName(QStringLiteral("magcalc"));
    app.setDesktopFileName(QStringLiteral("magcalc"));
    app.setWindowIcon(QIcon(programFolder() + QStringLiteral("/magcalc.png")));
}

}  // namespace ui
