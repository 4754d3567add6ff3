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
#include "web/site.h"

using drumcore::CoreType;
using numeric::FormatFixed;

namespace {

// Field indices of the quantities.
enum : int {
    kA = 1, kB = 2, kD = 4, kF = 6,
    kUe = 17, kAl = 18, kL = 19, kN = 20, kWire = 21, kDcr = 23, kWeight = 24,
};

// The copper weight's text ends with a line feed and a carriage return.
const std::string kWeightEnd = "\n\r";

}  // namespace

void DrumCoreWindow::onCoreTypeChanged()
{
    const bool rod = coreType() == CoreType::Rod;
    const auto relabelLength = [&] {
        lengthLabel_->setText(QString::fromUtf8(rod ? "长B" : "长D"));
        ui::renameBuddy(lengthLabel_);
    };
    if (option2_->isChecked()) {
        showFigure(rod ? "R" : "DR");
        relabelLength();
    } else if (option1_->isChecked()) {
        relabelLength();
        showFigure(rod ? "RC" : "DRCORE");
    }
}

void DrumCoreWindow::onOption1Click()
{
    showFigure(coreType() == CoreType::Rod ? "RC" : "DRCORE");
}

void DrumCoreWindow::onOption2Click()
{
    showFigure(coreType() == CoreType::Rod ? "R" : "DR");
}

void DrumCoreWindow::onCommand1Click()
{
    announceOutcome(kN, numeric::RunGuarded([this] {
        const CoreType type = coreType();
        // 1. AL, always.
        write(kAl, FormatFixed(drumcore::CoreAl(type, read(kA), read(kB), read(kD), read(kUe)).value(), "0.0"));
        // 2. Turns from the AL as written.
        if (read(kAl) > 0)
            write(kN, FormatFixed(drumcore::Turns(read(kL), read(kAl)).value(), "0.0"));
        // 3. Largest wire; the rod core has no condition.
        if (type == CoreType::Rod || read(kN) > 0)
            write(kWire, FormatFixed(drumcore::LargestWire(type, read(kA), read(kB), read(kF), read(kN)).value(), "0.000"));
        // 4. DC resistance.
        if (read(kWire) > 0)
            write(kDcr, FormatFixed(drumcore::DcResistance(type, read(kA), read(kB), read(kN), read(kWire)).value(), "0.0000"));
        // 5. Copper weight, always.
        write(kWeight, FormatFixed(drumcore::CopperWeight(type, read(kA), read(kB), read(kN), read(kWire)).value(), "0.000") + kWeightEnd);
    }));
}

void DrumCoreWindow::onCommand3Click()
{
    announceOutcome(kUe, numeric::RunGuarded([this] {
        const CoreType type = coreType();
        // 1. The AL the turns need, a whole number (halves to even).
        if (read(kN) > 0)
            write(kAl, numeric::NumberToText(numeric::RoundHalfEven(drumcore::AlForTurns(read(kL), read(kN)).value(), 0)));
        // 2. The permeability for the AL in field 18.
        const double ue = drumcore::Permeability(type, read(kA), read(kB), read(kD), read(kAl)).value();
        write(kUe, FormatFixed(ue, type == CoreType::Rod ? "0.0" : "0"));
    }));
}

void DrumCoreWindow::onText1Enter(int index)
{
    // The first result of the step: the AL, the turns, the DC resistance.
    const int result = index == kUe ? kAl : index == kL ? kN : index == kWire ? kDcr : -1;
    ui::Field* next = text1(index + 1);
    // A result that the focus goes to next is told as the focus arrives, with its name. Told
    // as a change of text first, a screen reader takes the field as already found by the
    // time the focus comes, and says its value alone.
    focusTarget_ = result >= 0 && next == text1(result) ? result : -1;
    const bool finished = numeric::RunGuarded([this, index] {
        const CoreType type = coreType();
        switch (index) {
        case kUe:
            write(kAl, FormatFixed(drumcore::CoreAlOnEnter(type, read(kA), read(kB), read(kD), read(kUe)).value(), "0.0"));
            break;
        case kL:
            write(kN, FormatFixed(drumcore::Turns(read(kL), read(kAl)).value(), "0.0"));
            write(kWire, FormatFixed(drumcore::LargestWire(type, read(kA), read(kB), read(kF), read(kN)).value(), "0.000"));
            break;
        case kWire:
            write(kDcr, FormatFixed(drumcore::DcResistance(type, read(kA), read(kB), read(kN), read(kWire)).value(), "0.0000"));
            write(kWeight, FormatFixed(drumcore::CopperWeight(type, read(kA), read(kB), read(kN), read(kWire)).value(), "0.000") + kWeightEnd);
            break;
        default:
            break;
        }
    });
    focusTarget_ = -1;
    if (!finished) {
        announceOutcome(-1, false);
        return;  // the focus stays where the fault happened
    }
    if (result >= 0 && next != text1(result))
        announceOutcome(result, true);
    if (next)
        next->setFocus(Qt::OtherFocusReason);
}

void DrumCoreWindow::announceOutcome(int result, bool finished)
{
    // A fault shows nothing on the screen; a listener is told that nothing was computed.
    if (!finished)
        ui::announce(this, QString::fromUtf8("无法计算"));
    else if (ui::Field* field = text1(result))
        ui::announce(this, ui::spokenValue(field));
}

void DrumCoreWindow::onUnload()
{
    web::askClosingQuestion(this);
}
