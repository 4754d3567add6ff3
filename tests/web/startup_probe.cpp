// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up probe for the web panel (not a test): shows a window of about forty controls, with
// or without a web panel, and reports when its first paint reached the screen and how much
// memory the process had used by then; with --live, also when the panel's page had finished.
//
//   web_startup_probe floor|panel [--attribute] [--live [--stay]] [--grab FILE.png]
//   web_startup_probe_linked [--live [--stay]]   (the program linked with Qt WebEngine)
//
// Output lines: "painted <peak RSS kB>", then "live <ms from paint> <load ok> <window
// re-created> <longest ms the event loop was held up meanwhile>". The caller takes the time from its own start of the process to the "painted"
// line; with --stay the probe keeps running after "live" until it is stopped.
// tests/web/measure_startup.py runs the variants and prints medians.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>

#if PROBE_LINKED
#include <QWebEngineView>
#else
#include "web/browser_start.h"
#include "web/site.h"
#include "web/web_panel.h"
#endif

static long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

class Probe : public QObject {
    Q_OBJECT
public:
    std::function<void()> onPaint;
    std::function<void(bool)> onLoaded;
    bool seen = false;

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !seen) {
            seen = true;
            QMetaObject::invokeMethod(
                this, [this] { onPaint(); }, Qt::QueuedConnection);
        }
        return false;
    }

public slots:
    void loaded(bool ok) { onLoaded(ok); }
};

int main(int argc, char** argv)
{
    bool panel = false, live = false, attribute = false, stay = false;
    const char* grab = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "panel"))
            panel = true;
        else if (!std::strcmp(argv[i], "--live"))
            live = true;
        else if (!std::strcmp(argv[i], "--attribute"))
            attribute = true;
        else if (!std::strcmp(argv[i], "--stay"))
            stay = true;
        else if (!std::strcmp(argv[i], "--grab") && i + 1 < argc)
            grab = argv[++i];
    }
    int appArgc = argc;
    char** appArgv = argv;
#if PROBE_LINKED
    panel = true;
#else
    const web::ApplicationArguments arguments = web::beforeApplication(argc, argv);
    appArgc = arguments.argc;
    appArgv = arguments.argv;
#endif
    if (attribute)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(appArgc, appArgv);

    QWidget window;
    window.setFixedSize(343, 600);
    auto* frame = new QGroupBox(QStringLiteral("Frame"), &window);
    frame->setGeometry(0, 0, 329, 440);
    for (int i = 0; i < 20; ++i) {
        auto* label = new QLabel(QStringLiteral("Label %1").arg(i), frame);
        label->setGeometry(8 + (i % 2) * 160, 20 + (i / 2) * 40, 70, 16);
        auto* field = new QLineEdit(QStringLiteral("%1").arg(i), frame);
        field->setGeometry(80 + (i % 2) * 160, 20 + (i / 2) * 40, 70, 20);
    }
    QElapsedTimer sincePaint;
    WId paintedWindow = 0;
    // The longest stretch in which the event loop did not come round (keys would wait).
    QElapsedTimer sinceTick;
    qint64 longestBlock = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { longestBlock = std::max(longestBlock, sinceTick.restart()); });
    Probe probe;
    probe.onLoaded = [&](bool ok) {
        std::printf("live %lld %d %d %lld\n", static_cast<long long>(sincePaint.elapsed()),
                    ok ? 1 : 0, window.internalWinId() != paintedWindow ? 1 : 0,
                    static_cast<long long>(longestBlock));
        std::fflush(stdout);
        if (stay)
            return;
        if (!grab) {
            QCoreApplication::exit(0);
            return;
        }
        // The page is drawn a moment after it finished loading.
        QTimer::singleShot(1500, [&] {
            // What the screen shows, native child windows included.
            const QPixmap shot = QGuiApplication::platformName() == QLatin1String("xcb")
                                     ? window.screen()->grabWindow(window.winId())
                                     : window.grab();
            shot.save(QString::fromLocal8Bit(grab));
            QCoreApplication::exit(0);
        });
    };
#if PROBE_LINKED
    auto* host = new QWidget(&window);
    host->setGeometry(0, 464, 329, 137);
#else
    web::WebPanel* webPanel = nullptr;
    if (panel) {
        webPanel = new web::WebPanel(&window);
        webPanel->setGeometry(0, 464, 329, 137);
        QObject::connect(webPanel, &web::WebPanel::started, [&] {
            if (!webPanel->browser())  // a link: nothing loads, nothing to wait for
                return;
            QObject::connect(webPanel, &web::WebPanel::pageLoadFinished, &probe, &Probe::loaded);
        });
        webPanel->navigate(web::ProductFinderAddress());
    }
#endif
    probe.onPaint = [&] {
        sincePaint.start();
        sinceTick.start();
        ticker.start();
        paintedWindow = window.internalWinId();
        std::printf("painted %ld\n", peakRssKb());
        std::fflush(stdout);
        if (!live || !panel) {
            QCoreApplication::exit(0);
            return;
        }
#if PROBE_LINKED
        auto* view = new QWebEngineView(host);
        view->resize(host->size());
        view->show();
        QObject::connect(view, SIGNAL(loadFinished(bool)), &probe, SLOT(loaded(bool)));
        view->setUrl(
            QUrl(QStringLiteral("http://www.ostrell.example/html/findtransformer.asp?type=show1")));
#endif
    };
    window.installEventFilter(&probe);
    window.show();
    return app.exec();
}

#include "startup_probe.moc"
