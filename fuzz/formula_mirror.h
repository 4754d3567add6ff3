// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The formula module computed a second time, in plain doubles, step by step as the formulas
// are defined, with the fault rule applied by hand (every step must be finite, no divisor may
// be zero) and the texts made by reference.h. What the fuzz target compares the module with.

#include <string>

namespace mirror {

struct Outcome {
    enum class Kind { Fault, Empty, Text, Number };
    Kind kind = Kind::Fault;
    std::string text;
    double number = 0.0;

    friend bool operator==(const Outcome& a, const Outcome& b)
    {
        return a.kind == b.kind && a.text == b.text && a.number == b.number;
    }
};

Outcome WireDiameterForCurrent(float current, float density);
Outcome StrandCount(double wire, double strand);
Outcome StrandDiameter(double wire, double count);
Outcome WireArea(float d);
Outcome WireResistance(double d, double factor, double length, double resistivity);
Outcome WireWeight(double d, double factor, double length, double density);
Outcome FoilDimension(double section, double side);
Outcome ConductorWeight(double density, double section, double length);
Outcome ConductorResistance(double resistivity, double section, double length);
Outcome AwgToDiameter(float gauge);
Outcome DiameterToAwg(float d);
Outcome CurrentDensity(double current, double section);
Outcome AcResistanceFactor(double d, double skin);
Outcome LeakageInductance(double N1, double Lm, int n, double windW, double TTH, double WTH);
Outcome EffectivePermeability(double AL, double Le, double Ae);
Outcome GapLength(double mu, double Ue, double Le);

}  // namespace mirror
