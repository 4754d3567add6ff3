// SPDX-License-Identifier: GPL-3.0-or-later
// Event handlers of the drum-core window. Each handler reads the fields it needs at the
// moment of its step, computes with the window's own formulas and writes its results; a
// floating-point fault ends the handler at that step, the fields written before keep their
// new texts, and the window stays usable.

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "drumcore/closing_question.h"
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
        c_.core.lengthLabel->setText(QString::fromUtf8(rod ? "长B" : "长D"));
        ui::renameBuddy(c_.core.lengthLabel);
    };
    if (c_.core.inductorView->isChecked()) {
        showFigure(rod ? "R" : "DR");
        relabelLength();
    } else if (c_.core.coreView->isChecked()) {
        relabelLength();
        showFigure(rod ? "RC" : "DRCORE");
    }
}

void DrumCoreWindow::showCoreFigure() { showFigure(coreType() == CoreType::Rod ? "RC" : "DRCORE"); }

void DrumCoreWindow::showInductorFigure() { showFigure(coreType() == CoreType::Rod ? "R" : "DR"); }

void DrumCoreWindow::computeTurns()
{
    const bool finished = runHandler([this] {
        const CoreType type = coreType();
        // 1. AL, always.
        writeField(c_.results.al, CoreAlText(type, c_.core, c_.inductor));
        // 2. Turns from the AL as written.
        if (readField(c_.results.al) > 0)
            writeTurns();
        // 3. Largest wire; the rod core has no condition.
        if (type == CoreType::Rod || readField(c_.results.turns) > 0)
            writeLargestWire(type);
        // 4. DC resistance.
        if (readField(c_.results.wireDiameter) > 0)
            writeDcResistance(type);
        // 5. Copper weight, always.
        writeCopperWeight(type);
    });
    if (finished)
        announceResult(c_.results.turns);
}

void DrumCoreWindow::computePermeability()
{
    const bool finished = runHandler([this] {
        const CoreType type = coreType();
        // 1. The AL the turns need, a whole number (halves to even).
        if (readField(c_.results.turns) > 0)
            writeField(c_.results.al, numeric::NumberToText(numeric::RoundHalfEven(
                                          drumcore::AlForTurns(readField(c_.inductor.inductance),
                                                               readField(c_.results.turns))
                                              .value(),
                                          0)));
        // 2. The permeability for the AL as written.
        const double ue =
            drumcore::Permeability(type, readField(c_.core.outerDiameter),
                                   readField(c_.core.poleDiameter), readField(c_.core.length),
                                   readField(c_.results.al))
                .value();
        writeField(c_.inductor.permeability, FormatFixed(ue, type == CoreType::Rod ? "0.0" : "0"));
    });
    if (finished)
        announceResult(c_.inductor.permeability);
}

void DrumCoreWindow::writeTurns()
{
    writeField(
        c_.results.turns,
        FormatFixed(
            drumcore::Turns(readField(c_.inductor.inductance), readField(c_.results.al)).value(),
            "0.0"));
}

void DrumCoreWindow::writeLargestWire(CoreType type)
{
    writeField(c_.results.wireDiameter,
               FormatFixed(drumcore::LargestWire(type, readField(c_.core.outerDiameter),
                                                 readField(c_.core.poleDiameter),
                                                 readField(c_.core.windingWidth),
                                                 readField(c_.results.turns))
                               .value(),
                           "0.000"));
}

void DrumCoreWindow::writeDcResistance(CoreType type)
{
    writeField(c_.results.resistance,
               FormatFixed(drumcore::DcResistance(type, readField(c_.core.outerDiameter),
                                                  readField(c_.core.poleDiameter),
                                                  readField(c_.results.turns),
                                                  readField(c_.results.wireDiameter))
                               .value(),
                           "0.0000"));
}

void DrumCoreWindow::writeCopperWeight(CoreType type)
{
    writeField(c_.results.copperWeight,
               FormatFixed(drumcore::CopperWeight(type, readField(c_.core.outerDiameter),
                                                  readField(c_.core.poleDiameter),
                                                  readField(c_.results.turns),
                                                  readField(c_.results.wireDiameter))
                               .value(),
                           "0.000")
                   + kWeightEnd);
}

void DrumCoreWindow::onFieldEnter(int index)
{
    ui::Field* const field = c_.fieldGroup[index];
    const bool finished = runHandler([this, field] {
        const CoreType type = coreType();
        // The AL and the turns are results that the focus goes to next: told as the focus
        // arrives, with the field's name. Told as a change of text first, a screen reader takes
        // the field as already found by the time the focus comes, and says its value alone.
        if (field == c_.inductor.permeability) {
            const ui::NoNews toldWithTheFocus;
            writeField(c_.results.al, CoreAlText(type, c_.core, c_.inductor));
        } else if (field == c_.inductor.inductance) {
            {
                const ui::NoNews toldWithTheFocus;
                writeTurns();
            }
            writeLargestWire(type);
        } else if (field == c_.results.wireDiameter) {
            writeDcResistance(type);
            writeCopperWeight(type);
        }
    });
    if (!finished)
        return;  // the focus stays where the fault happened
    if (field == c_.results.wireDiameter)
        announceResult(c_.results.resistance);
    // The walk stops where the next index has no field.
    if (index + 1 < drumcore::kText1Slots)
        if (ui::Field* next = c_.fieldGroup[index + 1])
            next->setFocus(Qt::OtherFocusReason);
}

void DrumCoreWindow::announceResult(const ui::Field* result)
{
    ui::announce(this, ui::spokenValue(result));
}

void DrumCoreWindow::askClosingQuestion() { drumcore::askClosingQuestion(this, mainWindow_); }
