// SPDX-License-Identifier: GPL-3.0-or-later
// Frame3, the air-gap calculator: the effective permeability that an inductance needs with a
// number of turns, and the gap that gives it in a core of relative permeability 2300.

#include <QPushButton>

#include "app/main_window.h"
#include "numeric/checked.h"
#include "numeric/formulas.h"
#include "numeric/numtext.h"
#include "ui/accessibility.h"
#include "ui/field_text.h"

using numeric::Real;
using ui::fieldText;
using ui::readField;
using ui::writeField;

namespace {
constexpr int kCorePermeability = 2300;
}

void MainWindow::connectAirGapCalculator()
{
    connect(c_.airGap.compute, &QPushButton::clicked, this, [this] { computeAirGap(); });
}

void MainWindow::computeAirGap()
{
    // A zero number of turns, a zero cross-section or a permeability that truncates to 0 is a
    // division by zero: the fault ends the click at that step and what was written stays.
    runHandler([this] {
        // 1.
        const Real inductance = readField(c_.airGap.inductance);
        const Real turns = readField(c_.airGap.turns);
        Real pathLength = readField(c_.airGap.pathLength);
        const Real section = readField(c_.airGap.coreSection);
        // 2. nH per turn squared.
        const Real al = (inductance * 1000.0) / (turns * turns);
        // 3.
        writeField(c_.airGap.permeability, formulas::EffectivePermeability(
                                               al.value(), pathLength.value(), section.value()));
        // 4. The gap follows the whole-number permeability as the field shows it.
        const double permeability = readField(c_.airGap.permeability);
        pathLength = readField(c_.airGap.pathLength);
        // 5.
        writeField(c_.airGap.gap,
                   formulas::GapLength(kCorePermeability, permeability, pathLength.value()));
        // 6.
        writeField(c_.banner, "Gap:" + fieldText(c_.airGap.gap) + "mm");
        ui::announce(this, c_.banner->text());
    });
}
