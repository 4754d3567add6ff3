// SPDX-License-Identifier: GPL-3.0-or-later
// Frame1, the leakage-inductance estimator of an E-core transformer: a click on a winding
// option computes LS; Lm is normalised on every change; TTH follows Text1 x Text2; the banner
// follows LS.

#include <QLineEdit>
#include <QRadioButton>

#include "app/main_window.h"
#include "numeric/checked.h"
#include "numeric/module1.h"
#include "numeric/numtext.h"
#include "ui/accessibility.h"
#include "ui/option_group.h"

using numeric::NumberToText;
using numeric::Real;

void MainWindow::connectLeakageEstimator()
{
    auto changed = [this](const char* name, void (MainWindow::*handler)()) {
        connect(layout_.get<QLineEdit>(QString::fromUtf8(name)), &QLineEdit::textChanged, this,
                [this, handler] { (this->*handler)(); });
    };
    changed("Lm", &MainWindow::onLmChanged);
    changed("Text1", &MainWindow::onText1Changed);
    changed("Text2", &MainWindow::onText1Changed);
    changed("LS", &MainWindow::onLSChanged);
    // However a winding is chosen, and again on a click on the chosen one.
    for (int i = 0; i < 2; ++i)
        ui::onChosen(layout_.get<QRadioButton>(ui::groupName("Option1", i)),
                     [this, i] { onOption1Click(i); });
}

void MainWindow::onOption1Click(int)
{
    runHandler([this] {
        // 1. One interface between the windings, or two around a sandwiched secondary.
        const int n = layout_.get<QRadioButton>(QStringLiteral("Option1(0)"))->isChecked() ? 1 : 2;
        // 2. The mean turn length as its change handler leaves it.
        setFieldText("Lm", NumberToText(readField("Lm")));
        // 3.
        const double turns = readField("N1");
        const double meanTurn = readField("Lm");
        const double width = readField("windW");
        const double insulation = readField("TTH");
        const double build = readField("WTH");
        // 4. A winding width of 0 divides by zero: the fault ends the click here, and LS and the
        //    banner keep what they showed.
        setFieldText("LS", NumberToText(Module1::LeakageInductance(turns, meanTurn, n, width,
                                                                   insulation, build)));
        // 5. The banner shows this result even when LS already showed the same text (and its
        //    change therefore did not run): an air-gap result may stand there since.
        writeLeakageBanner();
        ui::announce(this, ui::spokenValue(layout_.widget(QStringLiteral("LS"))));
    });
}

void MainWindow::onLmChanged()
{
    // Rewriting raises the change again once; the second round finds the text settled.
    runHandler([this] { setFieldText("Lm", NumberToText(readField("Lm"))); });
}

void MainWindow::onText1Changed()
{
    runHandler([this] {
        const Real layers = readField("Text1");
        const Real thickness = readField("Text2");
        setFieldText("TTH", NumberToText((layers * thickness).value()));
    });
}

void MainWindow::onLSChanged()
{
    writeLeakageBanner();
}

void MainWindow::writeLeakageBanner()
{
    setFieldText("Text3", "Ls:" + fieldText("LS") + "uH");
}
