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
    connect(leakage_.meanTurnLength, &ui::Field::enterPressed, this,
            [this] { normaliseMeanTurnLength(); });
    connect(leakage_.meanTurnLength, &QLineEdit::editingFinished, this,
            [this] { normaliseMeanTurnLength(); });
    connect(leakage_.insulationLayers, &QLineEdit::textChanged, this,
            [this] { updateInsulationThickness(); });
    connect(leakage_.tapeThickness, &QLineEdit::textChanged, this,
            [this] { updateInsulationThickness(); });
    connect(leakage_.leakageInductance, &QLineEdit::textChanged, this,
            [this] { writeLeakageBanner(); });
    // However a winding is chosen, and again on a click on the chosen one.
    for (QRadioButton* winding : {leakage_.ordinaryWinding, leakage_.sandwichWinding})
        ui::onChosen(winding, [this] { estimateLeakage(); });
}

void MainWindow::estimateLeakage()
{
    runHandler([this] {
        // 1. One interface between the windings, or two around a sandwiched secondary.
        const int n = leakage_.ordinaryWinding->isChecked() ? 1 : 2;
        // 2. The mean turn length as the end of its editing leaves it.
        writeField(leakage_.meanTurnLength, NumberToText(readField(leakage_.meanTurnLength)));
        // 3.
        const double turns = readField(leakage_.primaryTurns);
        const double meanTurn = readField(leakage_.meanTurnLength);
        const double width = readField(leakage_.windingWidth);
        const double insulation = readField(leakage_.insulationThickness);
        const double build = readField(leakage_.windingBuild);
        // 4. A winding width of 0 divides by zero: the fault ends the click here, and LS and the
        //    banner keep what they showed.
        writeField(leakage_.leakageInductance, NumberToText(formulas::LeakageInductance(
                                                   turns, meanTurn, n, width, insulation, build)));
        // 5. The banner shows this result even when LS already showed the same text (and its
        //    change therefore did not run): an air-gap result may stand there since.
        writeLeakageBanner();
        ui::announce(this, ui::spokenValue(leakage_.leakageInductance));
    });
}

void MainWindow::normaliseMeanTurnLength()
{
    runHandler([this] {
        writeField(leakage_.meanTurnLength, NumberToText(readField(leakage_.meanTurnLength)));
    });
}

void MainWindow::updateInsulationThickness()
{
    runHandler([this] {
        const Real layers = readField(leakage_.insulationLayers);
        const Real thickness = readField(leakage_.tapeThickness);
        writeField(leakage_.insulationThickness, NumberToText((layers * thickness).value()));
    });
}

void MainWindow::writeLeakageBanner()
{
    writeField(banner_, "Ls:" + fieldText(leakage_.leakageInductance) + "uH");
}
