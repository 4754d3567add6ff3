// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tool_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QIcon>
#include <QFont>
#include <QLabel>
#include <QLibraryInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QWindow>

#include <cstring>

#ifdef MAGCALC_WAYLAND_CLIENT
#include <wayland-client.h>
#endif

#include "ui/accessibility.h"
#include "ui/ui_log.h"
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
    if (ownTitleBars())
        giveOwnTitleBar(window, true);
    // The places are fixed in pixels, so the face is too: a platform theme that sets the
    // application's font (qt6ct does, after start-up) reaches the dialogs and menus, not the
    // controls of these windows, whose captions would no longer fit their boxes.
    window->setFont(programFont());
    copyAllValuesAction(window);
}

static bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// What the compositor offers of what the windows use: server-side decorations
// (xdg-decoration, which Qt then asks for) and activation on request (xdg-activation). A
// connection of its own, one round trip, closed again.
struct CompositorOffers {
    bool decorations = false;
    bool activation = false;
};

static CompositorOffers askCompositor()
{
    CompositorOffers offers;
#ifdef MAGCALC_WAYLAND_CLIENT
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return offers;
    static const wl_registry_listener listener = {
        [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
            auto* o = static_cast<CompositorOffers*>(data);
            if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
                o->decorations = true;
            else if (std::strcmp(interface, "xdg_activation_v1") == 0)
                o->activation = true;
        },
        [](void*, wl_registry*, uint32_t) {},
    };
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &offers);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
#endif
    return offers;
}

static const CompositorOffers& compositorOffers()
{
    static const CompositorOffers offers = onWayland() ? askCompositor() : CompositorOffers{};
    return offers;
}

bool ownTitleBars()
{
    static const bool own = onWayland() && !compositorOffers().decorations;
    return own;
}

namespace {

// The program's own title bar: the window's caption and a close button; a press on the bar
// moves the window (the compositor does it); nothing maximises or minimises.
class TitleBar : public QWidget {
public:
    explicit TitleBar(QWidget* window) : QWidget(window)
    {
        setObjectName(QStringLiteral("titleBar"));
        setAccessibleName(window->windowTitle());
        caption_ = new QLabel(window->windowTitle(), this);
        caption_->setObjectName(QStringLiteral("titleBarCaption"));
        caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
        close_ = new QToolButton(this);
        close_->setObjectName(QStringLiteral("titleBarClose"));
        close_->setAccessibleName(QString::fromUtf8("关闭"));
        close_->setToolTip(QString::fromUtf8("关闭"));
        close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
        close_->setAutoRaise(true);
        close_->setFocusPolicy(Qt::NoFocus);
        close_->setFixedSize(kOwnTitleBarHeight - 2, kOwnTitleBarHeight - 2);
        connect(close_, &QToolButton::clicked, window, &QWidget::close);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(6, 1, 1, 1);
        row->addWidget(caption_, 1);
        row->addWidget(close_);
        setGeometry(0, 0, window->width(), kOwnTitleBarHeight);
    }
    void setCaption(const QString& caption)
    {
        caption_->setText(caption);
        setAccessibleName(caption);
    }
    void windowActivationChanged()
    {
        // The active window's bar in the highlight colours, the others in the window's.
        const bool active = window()->isActiveWindow();
        QPalette p = caption_->palette();
        p.setColor(QPalette::WindowText,
                   palette().color(active ? QPalette::HighlightedText : QPalette::WindowText));
        caption_->setPalette(p);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool active = window()->isActiveWindow();
        painter.fillRect(rect(), palette().color(active ? QPalette::Highlight : QPalette::Button));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && window()->windowHandle())
            window()->windowHandle()->startSystemMove();
    }
    // A double click on a title bar maximises elsewhere; these windows keep their size.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

private:
    QLabel* caption_;
    QToolButton* close_;
};

// Keeps the bar across the window's top and in step with its caption; moves the controls
// below it once, before the window is first shown.
class TitleBarKeeper : public QObject {
public:
    TitleBarKeeper(QWidget* window, TitleBar* bar, bool shiftControls)
        : QObject(window), bar_(bar), shift_(shiftControls)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Show:
            if (shift_) {
                shift_ = false;
                for (QObject* child : window->children()) {
                    auto* w = qobject_cast<QWidget*>(child);
                    if (w && w != bar_ && !w->isWindow())
                        w->move(w->x(), w->y() + kOwnTitleBarHeight);
                }
            }
            bar_->raise();
            break;
        case QEvent::Resize:
            bar_->setGeometry(0, 0, window->width(), kOwnTitleBarHeight);
            break;
        case QEvent::WindowTitleChange:
            bar_->setCaption(window->windowTitle());
            break;
        case QEvent::ActivationChange:
            bar_->windowActivationChanged();
            break;
        default:
            break;
        }
        return false;
    }

private:
    TitleBar* bar_;
    bool shift_;
};

}  // namespace

void giveOwnTitleBar(QWidget* window, bool shiftControls)
{
    window->setWindowFlags((window->windowFlags() & Qt::WindowType_Mask)
                           | Qt::FramelessWindowHint);
    if (shiftControls) {
        const QSize client = window->minimumSize();
        if (client == window->maximumSize())
            window->setFixedSize(client.width(), client.height() + kOwnTitleBarHeight);
    } else {
        window->setContentsMargins(0, kOwnTitleBarHeight, 0, 0);
    }
    auto* bar = new TitleBar(window);
    window->installEventFilter(new TitleBarKeeper(window, bar, shiftControls));
}

void bringBack(QWidget* window)
{
    if (window->windowState() & Qt::WindowMinimized)
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void activateFromCurrentInput(QWidget* window)
{
    // Qt asks the compositor for a token in the name of its focus window, with the serial of
    // the last input: while the question is still up that is the question and the key or
    // click that answered it. The compositor checks the token when the activation arrives:
    // by then the question must still be there (else no surface vouches for it, and the
    // compositor hands the focus to a window of its own choice as the question goes). So
    // the question waits, briefly and deaf to input, until the focus has moved.
    if (!onWayland() || !window || !compositorOffers().activation)
        return;
    window->activateWindow();
    QWindow* target = window->windowHandle();
    if (!target || QGuiApplication::focusWindow() == target)
        return;
    QEventLoop wait;
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &wait,
                     [&wait, target](QWindow* focus) {
                         if (focus == target)
                             wait.quit();
                     });
    QTimer::singleShot(500, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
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
    for (const QString& folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                  QStringLiteral(":/translations")}) {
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
