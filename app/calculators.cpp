// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/calculators.h"

#include "conductor/conductor_window.h"
#include "drumcore/drumcore_window.h"

const std::array<Calculator, kCalculatorCount> kCalculators = {{
    {"Frame1", nullptr, nullptr},
    {nullptr, &drumcore::kForm,
     [](QWidget* owner, ProgramState&) -> CalculatorWindow* { return new DrumCoreWindow(owner); }},
    {nullptr, &conductor::kForm,
     [](QWidget*, ProgramState& kept) -> CalculatorWindow* {
         return new ConductorWindow(kept.conductorMaterial);
     }},
    {"Frame3", nullptr, nullptr},
}};
