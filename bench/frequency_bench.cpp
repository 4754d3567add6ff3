// SPDX-License-Identifier: GPL-3.0-or-later
// The frequency window's redraw on a key (not a test: nothing here fails).
//
// A conductor window with a 1 mm copper wire at 100 kHz opens its frequency window (offscreen,
// shown); then keys are typed into the window's working frequency, 5 and Backspace in turn
// (100 kHz, 1005 kHz, 100 kHz, ...): each key recomputes every curve (200 points), the table
// and the description, and the plot repaints. Timed from the key to the end of the plot's
// paint, median and p99 over the samples, against the 16 ms of a frame at 60 Hz; beside it the
// same key in a bare QLineEdit of the same window, with its repaint, and the first opening of
// the window (which loads the plot module).
//
//   magcalc_frequency_bench [--samples N]
#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_stats.h"
#include "bench/idle_probe.h"
#include "conductor/conductor_window.h"
#include "frequency/frequency_plot.h"
#include "frequency/frequency_window.h"
#include "ui/application.h"

namespace {

using bench::nowNs;

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// From the key to the end of the widget's next paint, in ms; -1 when it did not repaint
// within a second.
double keyToPaint(QWidget* typedInto, PaintCounter& counter, Qt::Key key)
{
    settle();
    const int before = counter.paints;
    const std::int64_t t0 = nowNs();
    QTest::keyClick(typedInto, key);
    QElapsedTimer waited;
    waited.start();
    while (counter.paints == before && waited.elapsed() < 1000) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return counter.paints == before ? -1.0 : double(nowNs() - t0) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    int samples = 200;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--samples" && i + 1 < argc)
            samples = std::max(10, std::atoi(argv[++i]));
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setupApplication(app);

    ConductorWindow conductor;
    conductor.load();
    conductor.show();
    QTest::qWaitForWindowExposed(&conductor);
    auto* wireD = conductor.findChild<QLineEdit*>(QStringLiteral("TxtWireD"));
    auto* freq = conductor.findChild<QLineEdit*>(QStringLiteral("TxtF"));
    wireD->setText(QStringLiteral("1"));
    QTest::keyClick(wireD, Qt::Key_Return);
    freq->setText(QStringLiteral("100"));
    QTest::keyClick(freq, Qt::Key_Return);
    settle();

    const std::int64_t t0 = nowNs();
    frequency::FrequencyWindow* window = conductor.openFrequencyWindow();
    QTest::qWaitForWindowExposed(window);
    settle();
    const double openMs = double(nowNs() - t0) / 1e6;
    if (!window->plot()) {
        std::printf("frequency window: the plot module did not load; nothing measured\n");
        return 0;
    }
    QWidget* plot = window->plot()->widget();
    auto* working = window->findChild<QLineEdit*>(QStringLiteral("TxtF"));
    // The chart draws in its view's viewport.
    QWidget* viewport = plot;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(plot))
        viewport = area->viewport();
    PaintCounter plotPaints(viewport);

    // A bare field in the same window, no handler, for Qt's own share of a key.
    auto* bare = new QLineEdit(window);
    bare->setGeometry(0, 0, 1, 1);
    bare->setText(QStringLiteral("100"));
    bare->show();
    PaintCounter barePaints(bare);

    std::vector<double> redraw, bareKey;
    int missed = 0;
    for (int i = -20; i < samples; ++i) {
        const Qt::Key key = (i & 1) ? Qt::Key_Backspace : Qt::Key_5;
        working->setFocus(Qt::MouseFocusReason);
        working->setCursorPosition(working->text().size());
        const double ms = keyToPaint(working, plotPaints, key);
        bare->setFocus(Qt::MouseFocusReason);
        bare->setCursorPosition(bare->text().size());
        const double bareMs = keyToPaint(bare, barePaints, key);
        if (i < 0)
            continue;
        if (ms < 0)
            ++missed;
        else
            redraw.push_back(ms);
        if (bareMs >= 0)
            bareKey.push_back(bareMs);
    }
    const double median = bench::median(redraw), p99 = bench::quantile(redraw, 0.99);
    std::printf("frequency window (offscreen; 200 points per curve, %d keys in TxtF)\n", samples);
    std::printf("   first opening (plot module loaded): %.1f ms\n", openMs);
    std::printf(
        "   key to the plot repainted: median %.2f ms, p99 %.2f ms%s; target <= 16 ms: %s\n",
        median, p99, missed ? " (some keys did not repaint)" : "",
        p99 <= 16.0 && !missed ? "met"
        : median <= 16.0       ? "met at the median"
                               : "NOT met");
    std::printf("   the same key in a bare QLineEdit, repainted: median %.2f ms (x%.1f)\n",
                bench::median(bareKey), median / bench::median(bareKey));
    return 0;
}
