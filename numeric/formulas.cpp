// SPDX-License-Identifier: GPL-3.0-or-later
#include "numeric/formulas.h"

namespace formulas {

using numeric::FormatFixed;
using numeric::NumberToText;
using numeric::ParseNumber;
using numeric::PassesGuard;
using numeric::Real;
using numeric::ThroughText;

namespace {

Real Squared(Real x) { return x * x; }

FormulaResult Fixed(Real value, std::string_view pattern)
{
    return FormulaResult::OfText(FormatFixed(value.value(), pattern));
}

}  // namespace

// --- Conductor formulas -------------------------------------------------------------------

FormulaResult WireDiameterForCurrent(float current, float density)
{
    // 1.13 approximates sqrt(4 / pi): d = sqrt(4 A / pi), A = I / J.
    const Real q = Real(current) / Real(density);
    const Real d = numeric::Pow(q, 0.5) * 1.13;
    return Fixed(d, "0.00");
}

FormulaResult StrandCount(double wire, double strand)
{
    if (!PassesGuard(strand))
        return {};
    const Real r = Real(wire) / Real(strand);
    return Fixed(Squared(r), "0");
}

FormulaResult StrandDiameter(double wire, double count)
{
    const Real s = numeric::Sqrt(count);
    return Fixed(Real(wire) / s, "0.00");
}

FormulaResult WireArea(float d)
{
    const Real a = Squared(Real(d) / 2.0) * 3.1415;
    return Fixed(a, "0.000");
}

FormulaResult WireResistance(double d, double factor, double length, double resistivity)
{
    if (!PassesGuard(d))
        return {};
    const Real dt = ThroughText(d), factorT = ThroughText(factor), lengthT = ThroughText(length);
    const Real area = Squared(dt / 2.0) * 3.14;
    const Real r = (lengthT * factorT) * Real(resistivity) / area * numeric::PowerOfTen(-3);
    return Fixed(r, "0.000000");
}

FormulaResult WireWeight(double d, double factor, double length, double density)
{
    const Real dt = ThroughText(d), factorT = ThroughText(factor), lengthT = ThroughText(length);
    const Real area = Squared(dt / 2.0) * 3.14;
    const Real w = area * (lengthT * factorT) * Real(density) * numeric::PowerOfTen(-3);
    return Fixed(w, "0.000000");
}

FormulaResult FoilDimension(double section, double side)
{
    if (!PassesGuard(side))
        return {};
    return Fixed(Real(ThroughText(section)) / ThroughText(side), "0.000");
}

FormulaResult ConductorWeight(double density, double section, double length)
{
    const Real w = Real(ThroughText(section)) * ThroughText(density) * ThroughText(length) * 0.001;
    return Fixed(w, "0.000");
}

FormulaResult ConductorResistance(double resistivity, double section, double length)
{
    if (!PassesGuard(section))
        return {};
    const Real r = Real(ThroughText(length)) * Real(resistivity) / ThroughText(section) * 0.001;
    return Fixed(r, "0.000000");
}

FormulaResult AwgToDiameter(float gauge)
{
    if (!PassesGuard(gauge))
        return {};
    const Real g = ThroughText(gauge);
    const Real x = numeric::Pow(10.0, -(g / 20.0)) * (Real(2.54) / 3.1415926);
    // Rounded to three decimals before the scaling, so the millimetres keep at most two.
    const FormulaResult t = FormulaResult::OfText(FormatFixed(x.value(), "0.000"));
    const Real y = t.toReal() * 10.0;
    return FormulaResult::OfText(NumberToText(y.value()) + "mm");
}

FormulaResult DiameterToAwg(float d)
{
    if (!PassesGuard(d))
        return {};
    const Real v = ThroughText(d);
    const Real a = (Real(1.8277) - Real(2.0) * (numeric::Ln(v) / numeric::Ln(10.0))) * 9.97;
    return FormulaResult::OfText(NumberToText(numeric::RoundHalfEven(a.value(), 0)) + "# ");
}

FormulaResult CurrentDensity(double current, double section)
{
    if (!PassesGuard(section))
        return {};
    return Fixed(Real(ThroughText(current)) / ThroughText(section), "0.00");
}

FormulaResult AcResistanceFactor(double d, double skin)
{
    if (!PassesGuard(d) || !PassesGuard(skin))
        return {};
    // Once the skin depth reaches the radius (d <= 2 skin) the ring is the whole section and
    // the current fills it: the ratio is 1 (for r <= skin the exact round-wire value,
    // Re[a I0(a) / I1(a)] / 2 with a = (1 + j) r / skin, lies at most 2.1 % above it). The ring
    // formula would go on there, above 1 again, through a pole at skin = d and negative
    // below. Doubling is exact; a doubled depth beyond the largest double is infinite and
    // still compares right.
    if (d <= 2.0 * skin)
        return Fixed(1.0, "0.000");
    const Real dt = ThroughText(d);
    const Real outer = Squared(dt) * 3.14 / 4.0;
    // The ring of one skin depth.
    const Real dd = d, s = skin;
    const Real denominator =
        Real(3.14) * Squared(dd) / 4.0 - Real(3.14) * Squared(dd - Real(2.0) * s) / 4.0;
    return Fixed(outer / denominator, "0.000");
}

// --- Leakage inductance and air gap ---------------------------------------------------------

double LeakageInductance(double N1, double Lm, int n, double windW, double TTH, double WTH)
{
    const Real N = N1, length = Lm, h = windW, insulation = TTH, b = WTH;
    const Real count = static_cast<double>(n);
    const Real x = b / (h * (Real(3.14) * count));
    const Real K = (Real(1.0) - x) + Squared(x) * 0.35;
    const Real A = K * 1.26;
    const Real B = Squared(N) * A;
    const Real P = length * B;
    const Real D = h * Squared(count);
    const Real Q = P / D;
    const Real R = (b / 3.0 + insulation) * Q;
    const Real S = R * numeric::PowerOfTen(-8);
    const Real T = S * numeric::PowerOfTen(6);
    return numeric::RoundHalfEven(T.value(), 4);
}

FormulaResult EffectivePermeability(double AL, double Le, double Ae)
{
    const Real al = ThroughText(AL), le = ThroughText(Le), ae = ThroughText(Ae);
    // 1.257 nH/mm: the permeability of free space, rounded.
    const Real ue = al * le / ae / 1.257;
    return FormulaResult::OfNumber(numeric::Truncate(ue.value()));
}

FormulaResult GapLength(double mu, double Ue, double Le)
{
    const Real m = ThroughText(mu), ue = ThroughText(Ue), le = ThroughText(Le);
    const Real gap = ((m - ue) * le) / (ue * m);
    return Fixed(gap, "0.000");
}

}  // namespace formulas
