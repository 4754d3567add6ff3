// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows on a real desktop (X server with a window manager, or a Wayland
// compositor) while their web panels' pages arrive: each window keeps its one native window
// (its platform surface) from its show until it is closed, stays where it is, and its panel
// shows the page. Run inside tests/desktop/session.py; the platform comes from there.
//
// Each step is written to stderr as "panel-test: ..." so that a watcher outside the process
// (panel_wayland.py reads the Wayland protocol log) can tell when a page had loaded.
#include <QApplication>
#include <QImage>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>

#include "app/main_window.h"
#include "tests/support/gui_helpers.h"
#include "tests/support/message_box.h"
#include "tests/support/windows.h"
#include "web/web_panel.h"

using testing_support::find;
using testing_support::MessageBoxAnswer;
using testing_support::shownTopLevel;

namespace {

// Generous for a loaded two-core machine: the engine's first start included.
constexpr int kPageTimeoutMs = 60000;
// How long a window is watched after its page has loaded.
constexpr int kAfterLoadMs = 2000;

bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

void step(const char* what, const QWidget* window)
{
    std::fprintf(stderr, "panel-test: %s %s\n", what, qPrintable(window->objectName()));
}

// What happens to one window's native window (its QWindow's platform surface), from the
// moment the watch is made.
class SurfaceWatch : public QObject {
public:
    explicit SurfaceWatch(QWidget* window) : window_(window->windowHandle())
    {
        if (window_) {
            window_->installEventFilter(this);
            firstId_ = window->winId();
        }
    }
    ~SurfaceWatch() override
    {
        if (window_)
            window_->removeEventFilter(this);
    }
    // Where the window is once the window manager has placed it.
    void placed(QPoint pos) { firstPos_ = pos; }
    bool watching() const { return window_ != nullptr; }
    int destroyed() const { return destroyed_; }
    int created() const { return created_; }
    WId firstId() const { return firstId_; }
    QPoint firstPos() const { return firstPos_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::PlatformSurface) {
            const auto type = static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType();
            if (type == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
                ++destroyed_;
            else
                ++created_;
        }
        return false;
    }

private:
    QPointer<QWindow> window_;
    WId firstId_ = 0;
    QPoint firstPos_;
    int destroyed_ = 0;
    int created_ = 0;
};

// How many colours the panel's image has: its own fill is one, a page is many.
int colours(QWidget* w)
{
    const QImage image = w->grab().toImage();
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (seen.insert(image.pixel(x, y)).second && seen.size() > 16)
                return int(seen.size());
    return int(seen.size());
}

// Counts the pages a panel has finished loading.
class LoadCount : public QObject {
public:
    explicit LoadCount(web::WebPanel* panel) : QObject(panel)
    {
        connect(panel, &web::WebPanel::pageLoadFinished, this, [this] { ++count; });
    }
    int count = 0;
};

// Waits for the panel's browser and its page (the engine's error page for an address that
// cannot be reached counts: the engine drew it), then for the page in the panel's image.
bool waitForPage(QWidget* window)
{
    auto* panel = window->findChild<web::WebPanel*>(QStringLiteral("WebBrowser1"));
    if (!panel || !QTest::qWaitFor([panel] { return panel->browser() != nullptr; }, kPageTimeoutMs))
        return false;
    auto* loads = new LoadCount(panel);
    if (!QTest::qWaitFor([loads] { return loads->count > 0; }, kPageTimeoutMs))
        return false;
    step("loaded", window);
    return QTest::qWaitFor([panel] { return colours(panel) > 4; }, kPageTimeoutMs);
}

// One window: shown, watched until its page has loaded and a while after.
struct Watched {
    QPointer<QWidget> window;
    std::unique_ptr<SurfaceWatch> surface;
};

void expectKeptItsSurface(const Watched& w, const char* when)
{
    SCOPED_TRACE(when);
    ASSERT_FALSE(w.window.isNull());
    const std::string name = w.window->objectName().toStdString();
    EXPECT_EQ(w.surface->destroyed(), 0) << name << "'s native window was destroyed";
    EXPECT_EQ(w.surface->created(), 0) << name << "'s native window was created again";
    EXPECT_EQ(w.window->winId(), w.surface->firstId()) << name << " has another native window";
    // Only an X server tells a client where its windows are.
    if (onX11()) {
        EXPECT_EQ(w.window->geometry().topLeft(), w.surface->firstPos()) << name << " moved";
    }
}

// Watches a window that has just been shown (its native window exists from the show on).
Watched watch(QWidget* window)
{
    Watched w;
    w.window = window;
    w.surface = std::make_unique<SurfaceWatch>(window);
    EXPECT_TRUE(w.surface->watching()) << window->objectName().toStdString();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    // The window manager places the window once, as it maps it; that is not a move.
    QTest::qWait(200);
    w.surface->placed(window->geometry().topLeft());
    step("shown", window);
    return w;
}

TEST(PanelWindows, EachWindowKeepsItsNativeWindowWhileItsPageArrives)
{
    std::fprintf(stderr, "panel-test: platform %s\n", qPrintable(QGuiApplication::platformName()));
    const char* switches = "QTWEBENGINE_CHROMIUM_FLAGS";
    const bool switchesSet = qEnvironmentVariableIsSet(switches);
    const QByteArray switchesBefore = qgetenv(switches);
    auto main = std::make_unique<MainWindow>();
    main->load();
    main->show();
    std::vector<Watched> windows;
    windows.push_back(watch(main.get()));
    ASSERT_TRUE(waitForPage(main.get())) << "the main window's page did not arrive";
    // The engine has read its switches; programs the program starts later do not get them.
    EXPECT_EQ(qEnvironmentVariableIsSet(switches), switchesSet);
    EXPECT_EQ(qgetenv(switches), switchesBefore);
    QTest::qWait(kAfterLoadMs);
    expectKeptItsSurface(windows[0], "main window after its page");

    for (const testing_support::WindowRow& o : testing_support::kOpenedWindows) {
        SCOPED_TRACE(o.name);
        testing_support::click(find<QRadioButton>(main.get(), QString::fromLatin1(o.option)));
        QWidget* w = shownTopLevel(o.name);
        ASSERT_NE(w, nullptr);
        windows.push_back(watch(w));
        ASSERT_TRUE(waitForPage(w)) << o.name << "'s page did not arrive";
        QTest::qWait(kAfterLoadMs);
        for (const Watched& each : windows)
            expectKeptItsSurface(each, "after the page of the window opened last");
    }

    // The conductor window closes with its title bar's button: its surface ends then, once.
    Watched& conductor = windows[2];
    conductor.window->windowHandle()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(QTest::qWaitFor([&] { return conductor.window.isNull(); }, 10000));
    EXPECT_EQ(shownTopLevel("Form3"), nullptr);
    EXPECT_EQ(conductor.surface->destroyed(), 1);
    std::fprintf(stderr, "panel-test: closed Form3\n");

    // The drum-core window asks first; No brings the main window back to the front.
    Watched& drumCore = windows[1];
    {
        MessageBoxAnswer answer(MessageBoxAnswer::clickNo);
        drumCore.window->windowHandle()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(answer.came());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return drumCore.window.isNull(); }, 10000));
    EXPECT_TRUE(main->isVisible());
    // Which window is active is the desktop's decision. A window manager under X follows the
    // program's request; a Wayland compositor only one that offers the activation protocol
    // (weston does not; headless, it has no seat and makes no window active at all).
    if (onX11()) {
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return QApplication::activeWindow() == main.get(); }, 10000))
            << "the main window is not the active one after No";
    }
    expectKeptItsSurface(windows[0], "main window at the end");
}

}  // namespace
