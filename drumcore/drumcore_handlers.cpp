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

// The core's AL, one formula for the button "算AL和匝数" and for Enter in the permeability
// field, so that both give the same AL and the same turns and wire after it.
std::string CoreAlText(CoreType type, const drumcore::CoreControls& core,
                       const drumcore::InductorControls& inductor)
{
    return FormatFixed(drumcore::CoreAl(type, readField(core.outerDiameter),
                                        readField(core.poleDiameter), readField(core.length),
                                        readField(inductor.permeability))
                           .value(),
                       "0.0");
}

}  // namespace

void DrumCoreWindow::onCoreTypeChanged()
{
    const bool rod = coreType() == CoreType::Rod;
    const auto relabelLength = [&] {
        core_.lengthLabel->setText(QString::fromUtf8(rod ? "长B" : "长D"));
        ui::renameBuddy(core_.lengthLabel);
    };
    if (core_.inductorView->isChecked()) {
        showFigure(rod ? "R" : "DR");
        relabelLength();
    } else if (core_.coreView->isChecked()) {
        relabelLength();
        showFigure(rod ? "RC" : "DRCORE");
    }
}

void DrumCoreWindow::showCoreFigure() { showFigure(coreType() == CoreType::Rod ? "RC" : "DRCORE"); }

void DrumCoreWindow::showInductorFigure() { showFigure(coreType() == CoreType::Rod ? "R" : "DR"); }

void DrumCoreWindow::computeTurns()
{
    announceOutcome(results_.turns, numeric::RunGuarded([this] {
                        const CoreType type = coreType();
                        // 1. AL, always.
                        writeField(results_.al, CoreAlText(type, core_, inductor_));
                        // 2. Turns from the AL as written.
                        if (readField(results_.al) > 0)
                            writeTurns();
                        // 3. Largest wire; the rod core has no condition.
                        if (type == CoreType::Rod || readField(results_.turns) > 0)
                            writeLargestWire(type);
                        // 4. DC resistance.
                        if (readField(results_.wireDiameter) > 0)
                            writeDcResistance(type);
                        // 5. Copper weight, always.
                        writeCopperWeight(type);
                    }));
}

void DrumCoreWindow::computePermeability()
{
    announceOutcome(inductor_.permeability, numeric::RunGuarded([this] {
                        const CoreType type = coreType();
                        // 1. The AL the turns need, a whole number (halves to even).
                        if (readField(results_.turns) > 0)
                            writeField(results_.al,
                                       numeric::NumberToText(numeric::RoundHalfEven(
                                           drumcore::AlForTurns(readField(inductor_.inductance),
                                                                readField(results_.turns))
                                               .value(),
                                           0)));
                        // 2. The permeability for the AL as written.
                        const double ue =
                            drumcore::Permeability(type, readField(core_.outerDiameter),
                                                   readField(core_.poleDiameter),
                                                   readField(core_.length), readField(results_.al))
                                .value();
                        writeField(inductor_.permeability,
                                   FormatFixed(ue, type == CoreType::Rod ? "0.0" : "0"));
                    }));
}

void DrumCoreWindow::writeTurns()
{
    writeField(results_.turns,
               FormatFixed(
                   drumcore::Turns(readField(inductor_.inductance), readField(results_.al)).value(),
                   "0.0"));
}

void DrumCoreWindow::writeLargestWire(CoreType type)
{
    writeField(results_.wireDiameter,
               FormatFixed(drumcore::LargestWire(
                               type, readField(core_.outerDiameter), readField(core_.poleDiameter),
                               readField(core_.windingWidth), readField(results_.turns))
                               .value(),
                           "0.000"));
}

void DrumCoreWindow::writeDcResistance(CoreType type)
{
    writeField(results_.resistance,
               FormatFixed(drumcore::DcResistance(
                               type, readField(core_.outerDiameter), readField(core_.poleDiameter),
                               readField(results_.turns), readField(results_.wireDiameter))
                               .value(),
                           "0.0000"));
}

void DrumCoreWindow::writeCopperWeight(CoreType type)
{
    writeField(results_.copperWeight,
               FormatFixed(drumcore::CopperWeight(
                               type, readField(core_.outerDiameter), readField(core_.poleDiameter),
                               readField(results_.turns), readField(results_.wireDiameter))
                               .value(),
                           "0.000")
                   + kWeightEnd);
}

void DrumCoreWindow::onFieldEnter(int index)
{
    ui::Field* const field = fieldGroup_[index];
    const bool finished = numeric::RunGuarded([this, field] {
        const CoreType type = coreType();
        // The AL and the turns are results that the focus goes to next: told as the focus
        // arrives, with the field's name. Told as a change of text first, a screen reader takes
        // the field as already found by the time the focus comes, and says its value alone.
        if (field == inductor_.permeability) {
            const ui::NoNews toldWithTheFocus;
            writeField(results_.al, CoreAlText(type, core_, inductor_));
        } else if (field == inductor_.inductance) {
            {
                const ui::NoNews toldWithTheFocus;
                writeTurns();
            }
            writeLargestWire(type);
        } else if (field == results_.wireDiameter) {
            writeDcResistance(type);
            writeCopperWeight(type);
        }
    });
    if (!finished) {
        announceOutcome(nullptr, false);
        return;  // the focus stays where the fault happened
    }
    if (field == results_.wireDiameter)
        announceOutcome(results_.resistance, true);
    // The walk stops where the next index has no field.
    if (index + 1 < drumcore::kText1Slots)
        if (ui::Field* next = fieldGroup_[index + 1])
            next->setFocus(Qt::OtherFocusReason);
}

void DrumCoreWindow::announceOutcome(const ui::Field* result, bool finished)
{
    // A fault shows nothing on the screen; a listener is told that nothing was computed.
    if (!finished)
        ui::announce(this, QString::fromUtf8("无法计算"));
    else if (result)
        ui::announce(this, ui::spokenValue(result));
}

void DrumCoreWindow::askClosingQuestion() { web::askClosingQuestion(this); }
