// SPDX-License-Identifier: GPL-3.0-or-later
// Long pastes into the fields whose changes cascade (not a test: nothing here fails).
//
// A text of N characters is pasted over the whole text of a field (Ctrl+V, one change) and
// Enter pressed, in the shown offscreen windows; the time covers the paste, every handler and
// cascade it sets off, and the Enter handler. N grows by 4 from 1 KiB to 1 MiB: the time per
// character (items_per_second) should stay level up to 32767, the most a field keeps.
// Beyond that the field keeps the first 32767 characters; Qt's line edit then takes a slower
// path (measured on Qt 6.4: about 5 ms at 32767 characters, 30-60 ms from 32768 on), which
// stays flat however long the paste.
//
//   magcalc_paste_bench [--benchmark_filter=...]
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/main_window.h"
#include "ui/application.h"
#include "ui/layout_table.h"

namespace {

MainWindow* g_main = nullptr;

QWidget* Window(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

void Choose(int index)
{
    QTest::mouseClick(g_main->findChild<QRadioButton*>(ui::groupName("Option2", index)),
                      Qt::LeftButton);
    QApplication::processEvents();
}

// A number followed by digits and blanks: it reads as a number, so the handlers compute.
QString PasteText(qsizetype length)
{
    QString text = QStringLiteral("12.5");
    text.reserve(length);
    static const QString tail = QStringLiteral("0123456789 ");
    while (text.size() < length)
        text += tail[text.size() % tail.size()];
    return text.left(length);
}

void PasteAndEnter(benchmark::State& state, const char* window, const char* field)
{
    QWidget* top = Window(window);
    QLineEdit* target = top ? top->findChild<QLineEdit*>(QString::fromLatin1(field)) : nullptr;
    if (!target) {
        state.SkipWithError("no such field");
        return;
    }
    const QString texts[2] = {PasteText(state.range(0)), PasteText(state.range(0) - 1)};
    top->activateWindow();
    target->setFocus();
    int round = 0;
    for (auto _ : state) {
        // Alternate two texts so that every paste changes the field.
        state.PauseTiming();
        QApplication::clipboard()->setText(texts[round++ % 2]);
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        state.ResumeTiming();
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_Return);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

#define PASTE_BENCH(name, window, field)                                        \
    void name(benchmark::State& state) { PasteAndEnter(state, window, field); } \
    BENCHMARK(name)                                                             \
        ->RangeMultiplier(4)                                                    \
        ->Range(1 << 10, 1 << 20)                                               \
        ->Arg(32767)                                                            \
        ->Unit(benchmark::kMillisecond)

PASTE_BENCH(Paste_Form1_Lm, "Form1", "Lm");               // normalised by the Enter
PASTE_BENCH(Paste_Form1_Text1, "Form1", "Text1");         // derives TTH
PASTE_BENCH(Paste_Form1_LS, "Form1", "LS");               // writes the banner
PASTE_BENCH(Paste_Form2_Text1_19, "Form2", "Text1(19)");  // Enter computes N and d
PASTE_BENCH(Paste_Form3_TxtWireD, "Form3", "TxtWireD");   // Enter runs wire1 and the AC ratio
PASTE_BENCH(Paste_Form3_TxtHfT, "Form3", "TxtHfT");       // change cascades to TxtRac, TxtR
PASTE_BENCH(Paste_Form3_TxtF, "Form3", "TxtF");           // Enter writes TxtHfT

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ui::setupApplication(app);
    auto main = std::make_unique<MainWindow>();
    g_main = main.get();
    main->load();
    main->show();
    if (!QTest::qWaitForWindowExposed(main.get()))
        return 1;
    Choose(1);
    Choose(2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
