// SPDX-License-Identifier: GPL-3.0-or-later
// Frame1, the leakage-inductance estimator of an E-core transformer: a click on a winding
// option computes LS; Lm is normalised when its editing ends; TTH follows Text1 x Text2; the
// banner follows LS.

#include <QLineEdit>
#include <QRadioButton>

#include "app/main_window.h"
#include "numeric/checked.h"
#include "numeric/formulas.h"
#include "numeric/numtext.h"
#include "ui/accessibility.h"
#include "ui/field_text.h"
#include "ui/option_group.h"

using numeric::NumberToText;
using numeric::Real;
using ui::fieldText;
using ui::readField;
using ui::writeField;

void MainWindow::connectLeakageEstimator()
{
    // Lm shows what is typed, key by key (a point typed last stays, so 0.5 can be typed), and
    // is rewritten as its number when the editing ends: Enter, or the focus leaving the field
    // or its window (Qt's editingFinished; not for the field's own context menu, from which a
    // paste may still come).
    connect(c_.leakage.meanTurnLength, &ui::Field::enterPressed, this,
            [this] { normaliseMeanTurnLength(); });
    connect(c_.leakage.meanTurnLength, &QLineEdit::editingFinished, this,
            [this] { normaliseMeanTurnLength(); });
    connect(c_.leakage.insulationLayers, &QLineEdit::textChanged, this,
            [this] { updateInsulationThickness(); });
    connect(c_.leakage.tapeThickness, &QLineEdit::textChanged, this,
            [this] { updateInsulationThickness(); });
    connect(c_.leakage.leakageInductance, &QLineEdit::textChanged, this,
            [this] { writeLeakageBanner(); });
    // However a winding is chosen, and again on a click on the chosen one.
    for (QRadioButton* winding : {c_.leakage.ordinaryWinding, c_.leakage.sandwichWinding})
        ui::onChosen(winding, [this] { estimateLeakage(); });
}

void MainWindow::estimateLeakage()
{
    runHandler([this] {
        // 1. One interface between the windings, or two around a sandwiched secondary.
        const int n = c_.leakage.ordinaryWinding->isChecked() ? 1 : 2;
        // 2. The mean turn length as the end of its editing leaves it.
        writeField(c_.leakage.meanTurnLength, NumberToText(readField(c_.leakage.meanTurnLength)));
        // 3.
        const double turns = readField(c_.leakage.primaryTurns);
        const double meanTurn = readField(c_.leakage.meanTurnLength);
        const double width = readField(c_.leakage.windingWidth);
        const double insulation = readField(c_.leakage.insulationThickness);
        const double build = readField(c_.leakage.windingBuild);
        // 4. A winding width of 0 divides by zero: the fault ends the click here, and LS and the
        //    banner keep what they showed.
        writeField(c_.leakage.leakageInductance,
                   NumberToText(
                       formulas::LeakageInductance(turns, meanTurn, n, width, insulation, build)));
        // 5. The banner shows this result even when LS already showed the same text (and its
        //    change therefore did not run): an air-gap result may stand there since.
        writeLeakageBanner();
        ui::announce(this, ui::spokenValue(c_.leakage.leakageInductance));
    });
}

void MainWindow::normaliseMeanTurnLength()
{
    runHandler([this] {
        writeField(c_.leakage.meanTurnLength, NumberToText(readField(c_.leakage.meanTurnLength)));
    });
}

void MainWindow::updateInsulationThickness()
{
    runHandler([this] {
        const Real layers = readField(c_.leakage.insulationLayers);
        const Real thickness = readField(c_.leakage.tapeThickness);
        writeField(c_.leakage.insulationThickness, NumberToText((layers * thickness).value()));
    });
}

void MainWindow::writeLeakageBanner()
{
    writeField(c_.banner, "Ls:" + fieldText(c_.leakage.leakageInductance) + "uH");
}
