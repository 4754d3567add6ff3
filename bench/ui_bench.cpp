// SPDX-License-Identifier: GPL-3.0-or-later
// Handler latency and window opening of the real windows (not a test: nothing here fails).
//
// 3. Handler latency, in shown offscreen windows with their web panels live: one keystroke in
//    TxtHfT (its change runs the AC-resistance cascade), a click on the drum-core window's
//    Command1, a click on a winding option of the main window, and every Enter of a full walk
//    through the drum-core fields; beside them one bare QLineEdit::setText in the same run.
//    Each sample times the synchronous handling of the event; the repaint that follows in the
//    next turn of the event loop is timed separately ("with repaint"). Inputs alternate
//    between two values so that every sample changes the fields it writes.
// 4. Opening the drum-core and conductor windows from the selector, the first time and again
//    after a close: from the click to the window painted and the event loop idle. Each
//    "first time" needs a fresh process: the benchmark starts itself again for every round.
//
//   magcalc_ui_bench [--samples N] [--rounds N] [--only latency|open]
//   magcalc_ui_bench --open-round        (one round of group 4; prints one line)
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/main_window.h"
#include "bench/bench_stats.h"
#include "bench/idle_probe.h"
#include "ui/application.h"
#include "web/browser_start.h"
#include "web/site.h"
#include "web/web_panel.h"

extern char** environ;

namespace {

using bench::nowNs;

constexpr auto kQuiet = std::chrono::milliseconds(50);

QWidget* topLevel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name))
            return w;
    return nullptr;
}

template <class T> T* control(QWidget* window, const char* name)
{
    T* w = window ? window->findChild<T*>(QString::fromUtf8(name)) : nullptr;
    if (!w)
        throw std::runtime_error(std::string("no control ") + name);
    return w;
}

// Runs the event loop until done() or the time is up; false on time-out.
bool spinUntil(const std::function<bool()>& done, int timeoutMs)
{
    const std::int64_t end = nowNs() + std::int64_t(timeoutMs) * 1000000;
    while (!done()) {
        if (nowNs() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::usleep(200);
    }
    return true;
}

struct Moment {
    bool ok = false;
    double paintMs = 0, idleMs = 0;  // from the start of the action
};

// Does action, then waits for the first paint of the window named `window` (any window when
// empty) and the idle loop after it.
Moment paintedAndIdle(bench::IdleProbe& probe, const QString& window,
                      const std::function<void()>& action, int timeoutMs = 20000)
{
    QEventLoop loop;
    std::atomic<std::int64_t> paintNs{0}, idleNs{0};
    std::atomic<bool> done{false};
    auto finished = [&](std::int64_t p, std::int64_t i) {
        paintNs = p;
        idleNs = i;
        done = true;
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    };
    if (window.isEmpty())
        probe.armIdleOnly(finished);
    else
        probe.arm([window](const QWidget* w) { return w->objectName() == window; }, finished);
    const std::int64_t start = nowNs();
    action();
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!done)
        loop.exec();
    probe.disarm();
    Moment m;
    m.ok = done;
    if (m.ok) {
        m.paintMs = double(paintNs - start) / 1e6;
        m.idleMs = double(idleNs - start) / 1e6;
    }
    return m;
}

void waitIdle(bench::IdleProbe& probe)
{
    paintedAndIdle(probe, QString(), [] {});
}

// Follows the web panels of a window from its creation on: live once every panel shows its
// page (the engine's error page counts: the site cannot be reached from here) or its link.
// Attach it before the event loop runs again after the window was made.
class PanelWatch : public QObject {
    Q_OBJECT
public:
    void attach(QWidget* window)
    {
        for (web::WebPanel* p : window->findChildren<web::WebPanel*>()) {
            panels_.append(p);
            connect(p, &web::WebPanel::pageLoadFinished, this, &PanelWatch::loaded);
        }
    }
    bool live() const
    {
        int browsers = 0;
        for (const auto& p : panels_) {
            if (!p || p->link())
                continue;
            if (p->browser())
                ++browsers;
            else
                return false;
        }
        return loads_ >= browsers;
    }
    bool waitLive(int timeoutMs = 20000)
    {
        return spinUntil([this] { return live(); }, timeoutMs);
    }

    // When the last page finished loading (0: no page, or not yet).
    std::int64_t liveNs() const { return liveNs_; }

public slots:
    void loaded(bool)
    {
        ++loads_;
        if (live())
            liveNs_ = nowNs();
    }

private:
    QList<QPointer<web::WebPanel>> panels_;
    int loads_ = 0;
    std::int64_t liveNs_ = 0;
};

// ---- 3. Handler latency ----

struct Series {
    std::string name;
    std::vector<double> handlerUs;  // the event's synchronous handling
    std::vector<double> paintedUs;  // the same plus the repaint in the next turn of the loop
};

// Lets the loop handle everything pending (repaints above all) outside the timings.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// One timed event: settled before, the repaint after timed separately.
void timeOne(Series& into, bool keep, const std::function<void()>& event)
{
    settle();
    const std::int64_t t0 = nowNs();
    event();
    const std::int64_t t1 = nowNs();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const std::int64_t t2 = nowNs();
    if (keep) {
        into.handlerUs.push_back(double(t1 - t0) / 1e3);
        into.paintedUs.push_back(double(t2 - t0) / 1e3);
    }
}

// Something to time: sample(i, keep) does the i-th sample (untimed set-up included).
struct Probe {
    Series series;
    std::function<void(int, bool, Series&)> sample;
};

// Samples every probe in turn, round after round, so that all of them see the same state of
// the machine (its speed drifts by tens of percent over a minute). The probes of a group
// (an event and its silenced twin) take turns at going first: the first to touch a window
// in a round finds it colder.
void sampleInTurn(const std::vector<std::vector<Probe*>>& groups, int rounds)
{
    const int warmup = std::max(20, rounds / 20);
    for (int i = -warmup; i < rounds; ++i)
        for (const auto& group : groups)
            for (std::size_t k = 0; k < group.size(); ++k) {
                Probe* p = group[(i & 1) ? group.size() - 1 - k : k];
                p->sample(i + warmup, i >= 0, p->series);
            }
}

void keyInto(QWidget* w, Qt::Key key) { QTest::keyClick(w, key); }

// Loads and shows the main window as the program does, and waits until it is idle and its
// web panel is live.
void showLive(bench::IdleProbe& probe, MainWindow& main)
{
    PanelWatch panels;
    panels.attach(&main);
    main.load();
    main.show();
    waitIdle(probe);
    panels.waitLive();
}

int runLatency(int samples)
{
    bench::IdleProbe probe(kQuiet);
    MainWindow main;
    showLive(probe, main);

    // Both other windows open, as a user has them when working.
    auto open = [&](const char* option, const char* name) {
        QWidget* window = nullptr;
        PanelWatch panels;
        paintedAndIdle(probe, QString::fromLatin1(name), [&] {
            QTest::mouseClick(control<QRadioButton>(&main, option), Qt::LeftButton);
            window = topLevel(name);
            if (window)
                panels.attach(window);
        });
        if (!window)
            throw std::runtime_error(std::string(name) + " did not open");
        panels.waitLive();
        return window;
    };
    QWidget* form2 = open("Option2(1)", "Form2");
    QWidget* form3 = open("Option2(2)", "Form3");
    waitIdle(probe);

    // Bare controls of the same kinds, no handler connected, in a shown window of their own:
    // what Qt itself spends on each kind of event in a plain window.
    QWidget bareWindow;
    bareWindow.setFixedSize(240, 80);
    auto* bare = new QLineEdit(&bareWindow);
    bare->setGeometry(8, 8, 120, 20);
    auto* bareKeys = new QLineEdit(&bareWindow);
    bareKeys->setGeometry(8, 40, 120, 20);
    auto* bareButton = new QPushButton(QStringLiteral("计算"), &bareWindow);
    bareButton->setGeometry(136, 8, 73, 25);
    QRadioButton* bareRadios[2] = {new QRadioButton(QStringLiteral("初次级普通绕法"), &bareWindow),
                                   new QRadioButton(QStringLiteral("初级三明治绕法"), &bareWindow)};
    bareRadios[0]->setGeometry(136, 40, 100, 17);
    bareRadios[1]->setGeometry(136, 58, 100, 17);
    bareWindow.show();
    if (!QTest::qWaitForWindowExposed(&bareWindow))
        std::fprintf(stderr, "ui_bench: the baseline window was not exposed\n");
    bareKeys->setText(QStringLiteral("0.1"));
    bareKeys->setCursorPosition(3);
    settle();

    const QString bareTexts[2] = {QStringLiteral("0.209"), QStringLiteral("0.418")};
    Probe setText{{"bare QLineEdit::setText, text changes", {}, {}},
                  [&](int i, bool keep, Series& s) {
                      timeOne(s, keep, [&] { bare->setText(bareTexts[i % 2]); });
                  }};
    Probe sameText{{"bare QLineEdit::setText, same text", {}, {}}, [&](int, bool keep, Series& s) {
                       const QString current = bare->text();
                       timeOne(s, keep, [&] { bare->setText(current); });
                   }};
    // Ten calls back to back, without the repaint in between (warm caches, the window's
    // update request already pending), each counted as a sample.
    Probe backToBack{{"bare setText, text changes, back to back", {}, {}},
                     [&](int, bool keep, Series& s) {
                         settle();
                         for (int k = 0; k < 10; ++k) {
                             const std::int64_t t0 = nowNs();
                             bare->setText(bareTexts[k % 2]);
                             const double us = double(nowNs() - t0) / 1e3;
                             if (keep) {
                                 s.handlerUs.push_back(us);
                                 s.paintedUs.push_back(us);
                             }
                         }
                     }};
    Probe bareKey{{"bare keystroke (5 / Backspace)", {}, {}}, [&](int i, bool keep, Series& s) {
                      timeOne(s, keep,
                              [&] { keyInto(bareKeys, i % 2 ? Qt::Key_Backspace : Qt::Key_5); });
                  }};
    Probe bareEnter{{"bare Enter in a QLineEdit", {}, {}}, [&](int, bool keep, Series& s) {
                        timeOne(s, keep, [&] { keyInto(bareKeys, Qt::Key_Return); });
                    }};
    // Clicks: the focus is put on the clicked control first (untimed), so that no sample pays
    // for a focus move that another did not; an option is clicked while the other one of its
    // pair is checked, so that every click changes the choice.
    auto clickOption = [](QRadioButton* target, QRadioButton* other) {
        {
            const QSignalBlocker blocker(other);
            other->setChecked(true);
        }
        target->setFocus(Qt::MouseFocusReason);
        return target;
    };
    Probe bareClick{{"bare QPushButton mouse click", {}, {}}, [&](int, bool keep, Series& s) {
                        bareButton->setFocus(Qt::MouseFocusReason);
                        timeOne(s, keep, [&] { QTest::mouseClick(bareButton, Qt::LeftButton); });
                    }};
    Probe bareRadio{{"bare QRadioButton mouse click", {}, {}}, [&](int i, bool keep, Series& s) {
                        QRadioButton* target =
                            clickOption(bareRadios[i % 2], bareRadios[(i + 1) % 2]);
                        timeOne(s, keep, [&] { QTest::mouseClick(target, Qt::LeftButton); });
                    }};

    // Conductor: wire 1 mm, 100 kHz; then TxtHfT "0.1" with the caret at its end. Typing 5
    // makes it 0.15, Backspace 0.1 again: each keystroke changes the depth, the AC-resistance
    // ratio TxtRac and the AC resistance TxtR.
    auto* wireD = control<QLineEdit>(form3, "TxtWireD");
    auto* freq = control<QLineEdit>(form3, "TxtF");
    auto* depth = control<QLineEdit>(form3, "TxtHfT");
    auto* rac = control<QLineEdit>(form3, "TxtRac");
    wireD->setText(QStringLiteral("1"));
    keyInto(wireD, Qt::Key_Return);
    freq->setText(QStringLiteral("100"));
    keyInto(freq, Qt::Key_Return);
    depth->setText(QStringLiteral("0.1"));
    depth->setCursorPosition(depth->text().size());
    {
        const QString before = rac->text();
        keyInto(depth, Qt::Key_5);
        const QString after = rac->text();
        keyInto(depth, Qt::Key_Backspace);
        if (before == after || depth->text() != QLatin1String("0.1"))
            std::fprintf(stderr, "ui_bench: the TxtHfT keystroke did not change TxtRac (%s, %s)\n",
                         qPrintable(before), qPrintable(after));
    }
    auto field2 = [&](int index) {
        return control<QLineEdit>(form2, ui::groupName("Text1", index).toUtf8().constData());
    };
    auto* command1 = control<QPushButton>(form2, "Command1");
    QRadioButton* windings[2] = {control<QRadioButton>(&main, "Option1(0)"),
                                 control<QRadioButton>(&main, "Option1(1)")};
    const QString inductances[2] = {QStringLiteral("4.7"), QStringLiteral("10")};
    // The winding option whose count was not the last one computed (the estimate changes with
    // every computation); a silenced click computes nothing and leaves the turn as it is.
    int lastWinding = 1;
    auto nextWinding = [&lastWinding](bool computes) {
        const int n = 1 - lastWinding;
        if (computes)
            lastWinding = n;
        return n;
    };
    const QString permeabilities[2] = {QStringLiteral("500"), QStringLiteral("600")};

    // Each judged event is timed twice in every round: as it is, and on the same control
    // with its signals blocked, so that the handlers do not run while everything Qt does for
    // the event (the pressed button's repaint, the edit) still happens. The difference of the
    // medians is the handlers' share.
    struct Judged {
        Probe event, silenced;
        int handlers;  // handler runs in one sample
    };
    auto judgedProbe = [](const char* name, std::function<void(int, bool, Series&)> sample,
                          std::initializer_list<QObject*> controls, int handlers) {
        std::vector<QObject*> list(controls);
        Probe quiet{{name, {}, {}}, [sample, list](int i, bool keep, Series& s) {
                        for (QObject* c : list)
                            c->blockSignals(true);
                        sample(i, keep, s);
                        for (QObject* c : list)
                            c->blockSignals(false);
                    }};
        return Judged{Probe{{name, {}, {}}, sample}, quiet, handlers};
    };

    std::vector<Judged> judged;
    // The depth field is put back (silently) to the text the keystroke starts from: "0.1"
    // before 5, "0.15" before Backspace; the handlers last computed the other one.
    judged.push_back(judgedProbe(
        "keystroke in TxtHfT (3 cascading handlers)",
        [&](int i, bool keep, Series& s) {
            {
                const QSignalBlocker blocker(depth);
                depth->setText(QString::fromLatin1(i % 2 ? "0.15" : "0.1"));
                depth->setCursorPosition(depth->text().size());
            }
            depth->setFocus(Qt::MouseFocusReason);
            timeOne(s, keep, [&] { keyInto(depth, i % 2 ? Qt::Key_Backspace : Qt::Key_5); });
        },
        {depth}, 1));
    // Drum core: the wanted inductance alternates, so that every result changes.
    judged.push_back(judgedProbe(
        "mouse click on Form2 Command1",
        [&](int i, bool keep, Series& s) {
            field2(19)->setText(inductances[i % 2]);
            command1->setFocus(Qt::MouseFocusReason);
            timeOne(s, keep, [&] { QTest::mouseClick(command1, Qt::LeftButton); });
        },
        {command1}, 1));
    // Main window: the two winding options in turn (the estimate changes with the count).
    judged.push_back(judgedProbe(
        "mouse click on a winding option Option1",
        [&](int, bool keep, Series& s) {
            const int n = nextWinding(!windings[0]->signalsBlocked());
            QRadioButton* target = clickOption(windings[n], windings[1 - n]);
            timeOne(s, keep, [&] { QTest::mouseClick(target, Qt::LeftButton); });
        },
        {windings[0], windings[1]}, 1));
    // The Enter walk: fields 0..6, then 17..21, then 23..24, Enter in each. The focus moves on
    // by itself; the first field of each run is clicked into (untimed). Ue and L alternate
    // from walk to walk so that AL, N, d, R and W all change. Silenced, every field gets its
    // Enter with the focus put there (untimed), since nothing moves it on.
    const int runs[][2] = {{0, 6}, {17, 21}, {23, 24}};
    Series perEnter{"one Enter of that walk", {}, {}}, quietEnter{"", {}, {}};
    auto walkSample = [&](bool quiet) {
        return [&, quiet](int i, bool keep, Series& s) {
            field2(17)->setText(permeabilities[i % 2]);
            field2(19)->setText(inductances[i % 2]);
            Series one;
            for (const auto& run : runs) {
                field2(run[0])->setFocus(Qt::MouseFocusReason);
                for (int f = run[0]; f <= run[1]; ++f) {
                    QLineEdit* target =
                        quiet ? field2(f) : qobject_cast<QLineEdit*>(form2->focusWidget());
                    if (!target)
                        continue;
                    if (quiet)
                        target->setFocus(Qt::MouseFocusReason);
                    const QSignalBlocker blocker(quiet ? target : nullptr);
                    timeOne(one, keep, [&] { keyInto(target, Qt::Key_Return); });
                }
            }
            if (!keep)
                return;
            Series& enters = quiet ? quietEnter : perEnter;
            double walk = 0, walkPainted = 0;
            for (std::size_t k = 0; k < one.handlerUs.size(); ++k) {
                enters.handlerUs.push_back(one.handlerUs[k]);
                enters.paintedUs.push_back(one.paintedUs[k]);
                walk += one.handlerUs[k];
                walkPainted += one.paintedUs[k];
            }
            s.handlerUs.push_back(walk);
            s.paintedUs.push_back(walkPainted);
        };
    };
    Judged walk{Probe{{"full Enter walk through Form2 (14 Enter)", {}, {}}, walkSample(false)},
                Probe{{"", {}, {}}, walkSample(true)}, 14};

    // The handlers alone, through QAbstractButton::click(): no mouse events and no repaint of
    // the pressed button, only the checked state, the signals and what the handlers write.
    // Its inductances differ from the mouse click's, so that each computation changes all five
    // results whichever probe computed last.
    const QString otherInductances[2] = {QStringLiteral("22"), QStringLiteral("33")};
    Probe clickCommand1{{"Command1->click() (no mouse, no repaint)", {}, {}},
                        [&](int i, bool keep, Series& s) {
                            field2(19)->setText(otherInductances[i % 2]);
                            timeOne(s, keep, [&] { command1->click(); });
                        }};
    Probe clickWinding{{"Option1(n)->click() (no mouse, no repaint)", {}, {}},
                       [&](int, bool keep, Series& s) {
                           const int n = nextWinding(true);
                           QRadioButton* target = clickOption(windings[n], windings[1 - n]);
                           timeOne(s, keep, [&] { target->click(); });
                       }};
    std::vector<std::vector<Probe*>> all{{&setText},   {&sameText},      {&backToBack},
                                         {&bareKey},   {&bareEnter},     {&bareClick},
                                         {&bareRadio}, {&clickCommand1}, {&clickWinding}};
    for (Judged& j : judged)
        all.push_back({&j.event, &j.silenced});
    all.push_back({&walk.event, &walk.silenced});
    sampleInTurn(all, samples);
    if (form2->focusWidget() != field2(24))
        std::fprintf(stderr, "ui_bench: the Enter walk did not end in field 24\n");
    judged.push_back(Judged{Probe{perEnter, nullptr}, Probe{quietEnter, nullptr}, 1});
    judged.push_back(walk);

    const double base = bench::median(setText.series.handlerUs);
    const double tight = bench::median(backToBack.series.handlerUs);
    std::printf(
        "3. handler latency (offscreen, windows shown, web panels live; µs; %d rounds, every\n"
        "   event once per round)\n"
        "   median and p99 of the event's synchronous handling; +repaint: median including the\n"
        "   repaint in the next turn of the loop; silenced: the same event on the same control\n"
        "   with its signals blocked (Qt's own share); handlers: the difference of the medians,\n"
        "   per handler run over one changing setText timed the same way (b2b: over the\n"
        "   back-to-back setText)\n",
        samples);
    std::printf("   %-42s %8s %8s %10s %9s %10s %8s %8s  %s\n", "event", "median", "p99",
                "+repaint", "silenced", "handlers", "x setText", "(x b2b)",
                "target: <= x6 setText, p99 < 1000");
    auto row = [](const Series& s, const char* bareText, const char* shareText, const char* ratio,
                  const char* ratioTight, const char* verdict) {
        std::printf("   %-42s %8.2f %8.2f %10.1f %9s %10s %8s %8s  %s\n", s.name.c_str(),
                    bench::median(s.handlerUs), bench::quantile(s.handlerUs, 0.99),
                    bench::median(s.paintedUs), bareText, shareText, ratio, ratioTight, verdict);
    };
    for (const Probe* p : {&setText, &sameText, &backToBack, &bareKey, &bareEnter, &bareClick,
                           &bareRadio, &clickCommand1, &clickWinding}) {
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "%.2fx", bench::median(p->series.handlerUs) / base);
        const char* what = p == &setText ? "baseline"
                           : (p == &clickCommand1 || p == &clickWinding)
                               ? "handlers without the mouse"
                               : "Qt alone, plain window";
        row(p->series, "-", "-", ratio, "", what);
    }
    for (const Judged& j : judged) {
        const Series& e = j.event.series;
        const double med = bench::median(e.handlerUs);
        const double p99 = bench::quantile(e.handlerUs, 0.99);
        const double quietMed = bench::median(j.silenced.series.handlerUs);
        const double share = std::max(0.0, med - quietMed);
        const double perHandler = share / j.handlers / base;
        char quietText[32], shareText[32], ratio[32], ratioTight[32], verdict[96];
        std::snprintf(quietText, sizeof quietText, "%.2f", quietMed);
        std::snprintf(shareText, sizeof shareText, "%.2f", share);
        std::snprintf(ratio, sizeof ratio, "%.2fx", perHandler);
        std::snprintf(ratioTight, sizeof ratioTight, "%.2fx", share / j.handlers / tight);
        std::snprintf(verdict, sizeof verdict, "%s%s",
                      perHandler <= 6 && p99 < 1000 ? "met" : "NOT met",
                      j.handlers > 1 ? " (14 handlers; ratio per Enter)" : "");
        row(e, quietText, shareText, ratio, ratioTight, verdict);
    }
    std::fflush(stdout);
    return 0;
}

// ---- 4. Opening a window from the selector ----

// Closes a window as the user does; the drum-core window's closing question is answered No.
void closeAsUser(bench::IdleProbe& probe, QWidget* window)
{
    QPointer<QWidget> w(window);
    QTimer answer;
    answer.setInterval(1);
    QObject::connect(&answer, &QTimer::timeout, [&answer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (QAbstractButton* no = box->button(QMessageBox::No)) {
                answer.stop();
                no->click();
            }
        }
    });
    answer.start();
    window->close();
    answer.stop();
    spinUntil([&w] { return w.isNull(); }, 10000);
    waitIdle(probe);
}

int runOpenRound()
{
    bench::IdleProbe probe(kQuiet);
    MainWindow main;
    showLive(probe, main);
    waitIdle(probe);

    std::ostringstream out;
    out << "round";
    for (auto [option, name] :
         {std::pair{"Option2(1)", "Form2"}, std::pair{"Option2(2)", "Form3"}}) {
        auto* radio = control<QRadioButton>(&main, option);
        for (int time = 0; time < 2; ++time) {
            PanelWatch panels;
            const std::int64_t clicked = nowNs();
            const Moment m = paintedAndIdle(probe, QString::fromLatin1(name), [&] {
                QTest::mouseClick(radio, Qt::LeftButton);
                if (QWidget* w = topLevel(name))
                    panels.attach(w);
            });
            panels.waitLive();
            const double pageMs = panels.liveNs() ? double(panels.liveNs() - clicked) / 1e6 : -1;
            out << ' ' << (m.ok ? m.paintMs : -1) << ' ' << (m.ok ? m.idleMs : -1) << ' ' << pageMs;
            waitIdle(probe);
            if (QWidget* w = topLevel(name))
                closeAsUser(probe, w);
        }
    }
    std::printf("%s\n", out.str().c_str());
    std::fflush(stdout);
    return 0;
}

// Runs rounds in fresh processes and prints the medians.
int runOpen(const char* self, int rounds)
{
    // Per window, first time and again: painted, idle, page loaded (ms from the click).
    std::vector<double> fig[2][2][3];
    int done = 0;
    for (int r = 0; r < rounds; ++r) {
        int fds[2];
        if (::pipe(fds) != 0)
            return 1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>(self), const_cast<char*>("--open-round"), nullptr};
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string text;
        char chunk[256];
        ssize_t n;
        while (rc == 0 && (n = ::read(fds[0], chunk, sizeof chunk)) > 0)
            text.append(chunk, std::size_t(n));
        ::close(fds[0]);
        if (rc == 0) {
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
        std::istringstream in(text.substr(std::min(text.find("round"), text.size())));
        std::string tag;
        double v[12];
        if (!(in >> tag) || tag != "round")
            continue;
        bool ok = true;
        for (int k = 0; k < 12; ++k)
            ok = ok && static_cast<bool>(in >> v[k]) && (v[k] >= 0 || k % 3 == 2);
        if (!ok)
            continue;
        ++done;
        for (int w = 0; w < 2; ++w)
            for (int t = 0; t < 2; ++t)
                for (int k = 0; k < 3; ++k)
                    if (v[w * 6 + t * 3 + k] >= 0)
                        fig[w][t][k].push_back(v[w * 6 + t * 3 + k]);
    }
    std::printf(
        "4. opening a window from the selector (offscreen; ms from the click, median of %d fresh"
        " processes)\n",
        done);
    std::printf("   %-30s %8s %8s %8s %8s %8s %8s  %s\n", "window", "painted", "idle", "page",
                "again:", "idle", "page", "target (again no slower, to idle)");
    const char* names[2] = {"Form2 drum core (Option2(1))", "Form3 conductor (Option2(2))"};
    auto cell = [](const std::vector<double>& v) {
        char text[32];
        if (v.empty())
            std::snprintf(text, sizeof text, "-");
        else
            std::snprintf(text, sizeof text, "%.1f", bench::median(v));
        return std::string(text);
    };
    for (int w = 0; w < 2; ++w) {
        const double first = bench::median(fig[w][0][1]), again = bench::median(fig[w][1][1]);
        std::printf("   %-30s %8s %8s %8s %8s %8s %8s  x%.2f: %s\n", names[w],
                    cell(fig[w][0][0]).c_str(), cell(fig[w][0][1]).c_str(),
                    cell(fig[w][0][2]).c_str(), cell(fig[w][1][0]).c_str(),
                    cell(fig[w][1][1]).c_str(), cell(fig[w][1][2]).c_str(), again / first,
                    again <= first          ? "met"
                    : again <= first * 1.15 ? "met within the run-to-run spread"
                                            : "NOT met");
    }
    std::printf(
        "   (painted: first paint of the window; idle: the loop waited 50 ms without an event;\n"
        "   page: its web panel's page loaded)\n");
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int samples = 2000, rounds = 7;
    bool openRound = false, latency = true, open = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--samples" && i + 1 < argc)
            samples = std::max(10, std::atoi(argv[++i]));
        else if (a == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--open-round")
            openRound = true;
        else if (a == "--only" && i + 1 < argc) {
            const std::string which = argv[++i];
            latency = which == "latency";
            open = which == "open";
        }
        // Arguments meant for the Google Benchmark binaries are ignored.
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!openRound && !latency) {
        // Only the rounds: no application needed in this process.
        return runOpen(argv[0], rounds);
    }
    // The windows are shown on the offscreen platform, as the GUI tests show them.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // As root the panels show their pages only with the engine's sandbox turned off by the
    // user; the benchmarks measure the pages (for anyone else the program drops the variable).
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    web::ApplicationArguments arguments = web::beforeApplication(argc, argv);
    QApplication app(arguments.argc, arguments.argv);
    ui::setupApplication(app);
    ui::setProgramFolder(QStringLiteral(MAGCALC_PICTURE_FOLDER));
    // A benchmark that cannot run says why and lets the others run: nothing here fails.
    try {
        if (openRound) {
            runOpenRound();
        } else {
            runLatency(samples);
            if (open)
                runOpen(argv[0], rounds);
        }
    } catch (const std::exception& e) {
        std::printf("   ui_bench: %s; the rest of this benchmark is skipped\n", e.what());
    }
    std::fflush(stdout);
    ::_exit(0);  // the web engine's teardown is not what is measured
}

#include "ui_bench.moc"
