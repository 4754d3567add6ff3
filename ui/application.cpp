// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application.h"

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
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

namespace {

// The program's icon, read from its file the first time something asks for a picture or a size
// of it: the X11 window sets its icon from it before it is mapped, a platform that shows no
// icon never asks, and the file is not read for nothing before the first paint.
class IconOnDemand final : public QIconEngine {
public:
    explicit IconOnDemand(QString path) : path_(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("magcalc.IconOnDemand"); }
    QIconEngine* clone() const override { return new IconOnDemand(*this); }

private:
    QIcon& icon()
    {
        if (!read_) {
            read_ = true;
            icon_ = QIcon(path_);
            qCDebug(uiLog) << "icon read from" << path_ << (icon_.isNull() ? "(none)" : "");
        }
        return icon_;
    }

    QString path_;
    bool read_ = false;
    QIcon icon_;
};

}  // namespace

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
    app.setWindowIcon(QIcon(new IconOnDemand(programFolder() + QStringLiteral("/magcalc.png"))));
}

}  // namespace ui
