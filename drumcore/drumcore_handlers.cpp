// SPDX-License-Identifier: GPL-3.0-or-later
// Event handlers of the drum-core window. Each handler reads the fields it needs at the
// moment of its step, computes with the window's own formulas and writes its results; a
// floating-point fault ends the handler at that step, the fields written before keep their
// new texts, and the window stays usable.

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "drumcore/drumcore_window.h"
#include "numeric/numtext.h"
#include "ui/accessibility.h"
#include "ui/field.h"
#include "ui/field_text.h"
#include "web/site.h"

using drumcore::CoreType;
using numeric::FormatFixed;
using ui::readField;
using ui::writeField;

namespace {

// The copper weight's text ends with a line feed and a carriage return.
const std::string kWeightEnd = "\n\r";

}  // namespace

void DrumCoreWindow::onCoreTypeChanged()
{
    const bool rod = coreType() == CoreType::Rod;
    const auto relabelLength = [&] {
        c_.lengthLabel->setText(QString::fromUtf8(rod ? "长B" : "长D"));
        ui::renameBuddy(c_.lengthLabel);
    };
    if (c_.inductorView->isChecked()) {
        showFigure(rod ? "R" : "DR");
        relabelLength();
    } else if (c_.coreView->isChecked()) {
        relabelLength();
        showFigure(rod ? "RC" : "DRCORE");
    }
}

void DrumCoreWindow::showCoreFigure()
{
    showFigure(coreType() == CoreType::Rod ? "RC" : "DRCORE");
}

void DrumCoreWindow::showInductorFigure()
{
    showFigure(coreType() == CoreType::Rod ? "R" : "DR");
}

void DrumCoreWindow::computeTurns()
{
    numeric::RunGuarded([this] {
        const CoreType type = coreType();
        // 1. AL, always.
        writeField(c_.al, FormatFixed(drumcore::CoreAl(type, readField(c_.outerDiameter),
                                                       readField(c_.poleDiameter),
                                                       readField(c_.length),
                                                       readField(c_.permeability)).value(),
                                      "0.0"));
        // 2. Turns from the AL as written.
        if (readField(c_.al) > 0)
            writeTurns();
        // 3. Largest wire; the rod core has no condition.
        if (type == CoreType::Rod || readField(c_.turns) > 0)
            writeLargestWire(type);
        // 4. DC resistance.
        if (readField(c_.wireDiameter) > 0)
            writeDcResistance(type);
        // 5. Copper weight, always.
        writeCopperWeight(type);
    });
}

void DrumCoreWindow::computePermeability()
{
    numeric::RunGuarded([this] {
        const CoreType type = coreType();
        // 1. The AL the turns need, a whole number (halves to even).
        if (readField(c_.turns) > 0)
            writeField(c_.al, numeric::NumberToText(numeric::RoundHalfEven(
                                  drumcore::AlForTurns(readField(c_.inductance),
                                                       readField(c_.turns)).value(),
                                  0)));
        // 2. The permeability for the AL as written.
        const double ue = drumcore::Permeability(type, readField(c_.outerDiameter),
                                                 readField(c_.poleDiameter), readField(c_.length),
                                                 readField(c_.al)).value();
        writeField(c_.permeability, FormatFixed(ue, type == CoreType::Rod ? "0.0" : "0"));
    });
}

void DrumCoreWindow::writeTurns()
{
    writeField(c_.turns,
               FormatFixed(drumcore::Turns(readField(c_.inductance), readField(c_.al)).value(),
                           "0.0"));
}

void DrumCoreWindow::writeLargestWire(CoreType type)
{
    writeField(c_.wireDiameter,
               FormatFixed(drumcore::LargestWire(type, readField(c_.outerDiameter),
                                                 readField(c_.poleDiameter),
                                                 readField(c_.windingWidth), readField(c_.turns))
                               .value(),
                           "0.000"));
}

void DrumCoreWindow::writeDcResistance(CoreType type)
{
    writeField(c_.resistance,
               FormatFixed(drumcore::DcResistance(type, readField(c_.outerDiameter),
                                                  readField(c_.poleDiameter), readField(c_.turns),
                                                  readField(c_.wireDiameter)).value(),
                           "0.0000"));
}

void DrumCoreWindow::writeCopperWeight(CoreType type)
{
    writeField(c_.copperWeight,
               FormatFixed(drumcore::CopperWeight(type, readField(c_.outerDiameter),
                                                  readField(c_.poleDiameter), readField(c_.turns),
                                                  readField(c_.wireDiameter)).value(),
                           "0.000")
                   + kWeightEnd);
}

void DrumCoreWindow::onFieldEnter(int index)
{
    ui::Field* const field = c_.fieldGroup[index];
    const bool finished = numeric::RunGuarded([this, field] {
        const CoreType type = coreType();
        if (field == c_.permeability) {
            writeField(c_.al, FormatFixed(drumcore::CoreAlOnEnter(type,
                                                                  readField(c_.outerDiameter),
                                                                  readField(c_.poleDiameter),
                                                                  readField(c_.length),
                                                                  readField(c_.permeability))
                                              .value(),
                                          "0.0"));
        } else if (field == c_.inductance) {
            writeTurns();
            writeLargestWire(type);
        } else if (field == c_.wireDiameter) {
            writeDcResistance(type);
            writeCopperWeight(type);
        }
    });
    if (!finished)
        return;  // the focus stays where the fault happened
    // The walk stops where the next index has no field.
    if (index + 1 < drumcore::kText1Slots)
        if (ui::Field* next = c_.fieldGroup[index + 1])
            next->setFocus(Qt::OtherFocusReason);
}

void DrumCoreWindow::askClosingQuestion()
{
    web::askClosingQuestion(this);
}
