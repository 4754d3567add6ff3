// SPDX-License-Identifier: GPL-3.0-or-later
// Frame3, the air-gap calculator: the effective permeability that an inductance needs with a
// number of turns, and the gap that gives it in a core of relative permeability 2300.

#include <QPushButton>

#include "app/main_window.h"
#include "numeric/checked.h"
#include "numeric/module1.h"
#include "numeric/numtext.h"
#include "ui/accessibility.h"

using numeric::Real;
using numeric::ValueText;

namespace {
constexpr int kCorePermeability = 2300;
}

void MainWindow::connectAirGapCalculator()
{
    connect(layout_.get<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this,
            [this] { onCommand1Click(); });
}

void MainWindow::onCommand1Click()
{
    // A zero number of turns, a zero cross-section or a permeability that truncates to 0 is a
    // division by zero: the fault ends the click at that step and what was written stays.
    runHandler([this] {
        // 1.
        const Real inductance = readField("txtL");
        const Real turns = readField("txtTurns");
        Real pathLength = readField("txtLe");
        const Real section = readField("txtAE");
        // 2. nH per turn squared.
        const Real al = (inductance * 1000.0) / (turns * turns);
        // 3.
        setFieldText("txtUe", ValueText(Module1::EffectivePermeability(
                                  al.value(), pathLength.value(), section.value())));
        // 4. The gap follows the whole-number permeability as the field shows it.
        const double permeability = readField("txtUe");
        pathLength = readField("txtLe");
        // 5.
        setFieldText("txtGap", ValueText(Module1::GapLength(kCorePermeability, permeability,
                                                            pathLength.value())));
        // 6.
        setFieldText("Text3", "Gap:" + fieldText("txtGap") + "mm");
        ui::announce(this, QString::fromStdString(fieldText("Text3")));
    });
}
