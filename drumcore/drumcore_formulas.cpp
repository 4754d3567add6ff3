// SPDX-License-Identifier: GPL-3.0-or-later
#include "drumcore/drumcore_formulas.h"

namespace drumcore {

namespace {

// Constants of the formulas, with the precision the calculator has always used.
constexpr double kMu0 = 1.257;  // permeability of free space: nH with mm and mm^2
constexpr double kPi = 3.14;
constexpr double kHalfPi = 1.57;
constexpr double kDrumAlFactor = 0.1;
constexpr double kRodAlFactor = 0.01;
constexpr double kMicroToNano = 1000;
constexpr double kCopperFill = 0.45;         // share of the drum's winding window that is copper
constexpr double kWireAllowance = 1.15;      // space per wire / 1.15 = bare wire diameter
constexpr double kCopperResistivity = 17.9;  // / 1 000 000: ohm mm^2 per mm
constexpr double kMillion = 1000000;
constexpr double kCopperDensity = 8.95;  // * 0.001: g per mm^3
constexpr double kPerMm3 = 0.001;

Real Square(Real x) { return x * x; }

// Mean length of one turn, mm.
Real MeanTurn(CoreType type, Real a, Real b)
{
    return type == CoreType::Rod ? a * kPi : (b + a) * kHalfPi;
}

}  // namespace

CoreType CoreTypeOf(std::string_view coreTypeText)
{
    return coreTypeText == "R CORE" ? CoreType::Rod : CoreType::Drum;
}

Real CoreAl(CoreType type, Real a, Real b, Real d, Real ue)
{
    if (type == CoreType::Rod)
        return ue * kMu0 * Square(a / 2) * kPi / d * kRodAlFactor;
    return ue * kMu0 * Square(b / 2) * kPi / (a + d - b) * kDrumAlFactor;
}

Real Turns(Real inductanceUh, Real al) { return numeric::Sqrt(inductanceUh * kMicroToNano / al); }

Real LargestWire(CoreType type, Real a, Real b, Real f, Real turns)
{
    if (type == CoreType::Rod)
        return b / turns / kWireAllowance;
    return Real(2) * numeric::Sqrt((a - b) / 2 * f * kCopperFill / turns / kPi) / kWireAllowance;
}

Real DcResistance(CoreType type, Real a, Real b, Real turns, Real wireD)
{
    return MeanTurn(type, a, b) * turns * kCopperResistivity / kMillion / (Square(wireD / 2) * kPi);
}

Real CopperWeight(CoreType type, Real a, Real b, Real turns, Real wireD)
{
    return Square(wireD / 2) * MeanTurn(type, a, b) * kPi * turns * kCopperDensity * kPerMm3;
}

Real AlForTurns(Real inductanceUh, Real turns)
{
    return inductanceUh * kMicroToNano / Square(turns);
}

Real Permeability(CoreType type, Real a, Real b, Real d, Real al)
{
    if (type == CoreType::Rod)
        return al * d / (Square(a / 2) * kMu0 * kPi * kRodAlFactor);
    return (a + d - b) * al / (Square(b / 2) * kMu0 * kPi * kDrumAlFactor);
}

}  // namespace drumcore
