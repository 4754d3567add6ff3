// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tool_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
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
#include <poll.h>
#include <wayland-client.h>
#endif

#include "ui/accessibility.h"
#include "ui/layout_table.h"
#include "ui/ui_log.h"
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

// What the compositor does of what the windows use: decorate them itself (it offers
// xdg-decoration and, asked for it, answers "server side"; Qt then asks the same) and
// activation on request (xdg-activation). A connection of its own, closed again.
struct CompositorOffers {
    bool decorations = false;
    bool activation = false;
};

#ifdef MAGCALC_WAYLAND_CLIENT
// The few messages of xdg-shell and xdg-decoration the question needs, as wayland-scanner
// would write them (version 1 of each; the compositor sends no event of a later one).
namespace protocol {
extern const wl_interface xdgSurface, xdgToplevel, toplevelDecoration;
static const wl_interface* types[] = {
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    &xdgSurface,
    &wl_surface_interface,  // get_xdg_surface
    &xdgToplevel,           // get_toplevel
    &toplevelDecoration,
    &xdgToplevel,  // get_toplevel_decoration
};
static const wl_message wmBaseRequests[] = {{"destroy", "", types},
                                            {"create_positioner", "n", types},
                                            {"get_xdg_surface", "no", types + 4},
                                            {"pong", "u", types}};
static const wl_message wmBaseEvents[] = {{"ping", "u", types}};
static const wl_interface xdgWmBase = {"xdg_wm_base", 1, 4, wmBaseRequests, 1, wmBaseEvents};
static const wl_message surfaceRequests[] = {{"destroy", "", types},
                                             {"get_toplevel", "n", types + 6}};
static const wl_message surfaceEvents[] = {{"configure", "u", types}};
const wl_interface xdgSurface = {"xdg_surface", 1, 2, surfaceRequests, 1, surfaceEvents};
static const wl_message toplevelRequests[] = {{"destroy", "", types}};
static const wl_message toplevelEvents[] = {{"configure", "iia", types}, {"close", "", types}};
const wl_interface xdgToplevel = {"xdg_toplevel", 1, 1, toplevelRequests, 2, toplevelEvents};
static const wl_message managerRequests[] = {{"destroy", "", types},
                                             {"get_toplevel_decoration", "no", types + 7}};
static const wl_interface decorationManager = {
    "zxdg_decoration_manager_v1", 1, 2, managerRequests, 0, nullptr};
static const wl_message decorationRequests[] = {
    {"destroy", "", types}, {"set_mode", "u", types}, {"unset_mode", "", types}};
static const wl_message decorationEvents[] = {{"configure", "u", types}};
const wl_interface toplevelDecoration = {
    "zxdg_toplevel_decoration_v1", 1, 3, decorationRequests, 1, decorationEvents};
constexpr uint32_t kServerSide = 2;
}  // namespace protocol

struct Probe {
    CompositorOffers offers;
    wl_compositor* compositor = nullptr;
    wl_proxy* wmBase = nullptr;
    wl_proxy* manager = nullptr;
    uint32_t mode = 0;  // the decoration's answer; 0 none yet
    bool configured = false;
};
#endif

static CompositorOffers askCompositor()
{
#ifdef MAGCALC_WAYLAND_CLIENT
    Probe probe;
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return probe.offers;
    static const wl_registry_listener listener = {
        [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
            auto* p = static_cast<Probe*>(data);
            auto bind = [&](const wl_interface* i) {
                return static_cast<wl_proxy*>(wl_registry_bind(registry, name, i, 1));
            };
            if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) {
                p->offers.decorations = true;
                p->manager = bind(&protocol::decorationManager);
            } else if (std::strcmp(interface, "xdg_activation_v1") == 0) {
                p->offers.activation = true;
            } else if (std::strcmp(interface, "wl_compositor") == 0) {
                p->compositor = reinterpret_cast<wl_compositor*>(bind(&wl_compositor_interface));
            } else if (std::strcmp(interface, "xdg_wm_base") == 0) {
                p->wmBase = bind(&protocol::xdgWmBase);
            }
        },
        [](void*, wl_registry*, uint32_t) {},
    };
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &probe);
    wl_display_roundtrip(display);
    // Offering decorations is not yet making them: a KWin without a decoration plugin offers
    // them and answers "client side", and Qt would draw its own bar. So a surface that is
    // never shown (no buffer) asks for them as Qt would, and the answer decides; it comes
    // in the first configure, after the surface's first commit.
    if (probe.manager && probe.compositor && probe.wmBase) {
        using Event = void (*)(void);
        auto listen = [](wl_proxy* proxy, const Event* events, void* data) {
            wl_proxy_add_listener(proxy, const_cast<Event*>(events), data);
        };
        static const Event pingEvents[] = {
            reinterpret_cast<Event>(+[](void*, wl_proxy* wmBase, uint32_t serial) {
                wl_proxy_marshal_flags(wmBase, 3, nullptr, 1, 0, serial);  // pong
            })};
        static const Event surfaceEvents[] = {
            reinterpret_cast<Event>(+[](void* data, wl_proxy*, uint32_t) {
                static_cast<Probe*>(data)->configured = true;
            })};
        static const Event toplevelEvents[] = {
            reinterpret_cast<Event>(+[](void*, wl_proxy*, int32_t, int32_t, wl_array*) {}),
            reinterpret_cast<Event>(+[](void*, wl_proxy*) {})};
        static const Event decorationEvents[] = {reinterpret_cast<Event>(
            +[](void* data, wl_proxy*, uint32_t mode) { static_cast<Probe*>(data)->mode = mode; })};
        listen(probe.wmBase, pingEvents, nullptr);
        wl_surface* surface = wl_compositor_create_surface(probe.compositor);
        wl_proxy* xdgSurface =
            wl_proxy_marshal_flags(probe.wmBase, 2, &protocol::xdgSurface, 1, 0, nullptr, surface);
        wl_proxy* toplevel =
            wl_proxy_marshal_flags(xdgSurface, 1, &protocol::xdgToplevel, 1, 0, nullptr);
        wl_proxy* decoration = wl_proxy_marshal_flags(
            probe.manager, 1, &protocol::toplevelDecoration, 1, 0, nullptr, toplevel);
        listen(xdgSurface, surfaceEvents, &probe);
        listen(toplevel, toplevelEvents, &probe);
        listen(decoration, decorationEvents, &probe);
        wl_proxy_marshal_flags(decoration, 1, nullptr, 1, 0, protocol::kServerSide);
        wl_surface_commit(surface);
        // The configure may follow the first round trip (the compositor sends it when it has
        // handled the commit); half a second at most for a compositor that never answers.
        for (int i = 0; i < 50 && !probe.configured; ++i) {
            if (wl_display_roundtrip(display) < 0 || probe.configured)
                break;
            pollfd ready{wl_display_get_fd(display), POLLIN, 0};
            poll(&ready, 1, 10);
        }
        if (probe.mode != 0)
            probe.offers.decorations = probe.mode == protocol::kServerSide;
        qCDebug(uiLog) << "the compositor's answer to server-side decorations:"
                       << (probe.mode == 0                       ? "none"
                           : probe.mode == protocol::kServerSide ? "server side"
                                                                 : "client side");
        // Taken down in the order the protocol asks: the role objects before their surface.
        for (wl_proxy* proxy : {decoration, toplevel, xdgSurface})
            wl_proxy_marshal_flags(proxy, 0, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
        wl_surface_destroy(surface);
    }
    for (wl_proxy* proxy : {probe.manager, probe.wmBase})
        if (proxy)
            wl_proxy_marshal_flags(proxy, 0, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    if (probe.compositor)
        wl_compositor_destroy(probe.compositor);
    wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return probe.offers;
#else
    return {};
#endif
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
    {}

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
    window->setWindowFlags((window->windowFlags() & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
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

bool activateFromCurrentInput(QWidget* window)
{
    // Qt asks the compositor for a token in the name of its focus window, with the serial of
    // the last input: while the question is still up that is the question and the key or
    // click that answered it. The compositor checks the token when the activation arrives:
    // by then the question must still be there (else no surface vouches for it, and the
    // compositor hands the focus to a window of its own choice as the question goes). So
    // the question waits, briefly and deaf to input, until the focus has moved.
    if (!onWayland() || !window || !compositorOffers().activation)
        return false;
    QWindow* target = window->windowHandle();
    if (target && QGuiApplication::focusWindow() == target)
        return false;
    window->activateWindow();
    if (!target || QGuiApplication::focusWindow() == target)
        return true;
    QEventLoop wait;
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &wait,
                     [&wait, target](QWindow* focus) {
                         if (focus == target)
                             wait.quit();
                     });
    QTimer::singleShot(500, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    return true;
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
