// SPDX-License-Identifier: GPL-3.0-or-later
// The drum-core formulas on their own: values for the window's default core, evaluated in
// the written order (expected doubles worked out independently, same order), the core-type
// rule, and the inputs that fault.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "drumcore/drumcore_formulas.h"

namespace {

using drumcore::CoreType;
using numeric::Fault;
using numeric::Real;

constexpr CoreType kDrum = CoreType::Drum;
constexpr CoreType kRod = CoreType::Rod;

struct ValueCase {
    const char* name;
    std::function<Real()> compute;
    double expected;
};

// Default core: A 8, B 3.5, D 10, F 6.3, Ue 500, L 4.7.
const ValueCase kValueCases[] = {
    {"AlDrum", [] { return drumcore::CoreAl(kDrum, 8, 3.5, 10, 500); }, 41.68146982758621},
    {"AlRod", [] { return drumcore::CoreAl(kRod, 8, 3.5, 10, 500); }, 31.57584},
    {"Turns", [] { return drumcore::Turns(4.7, 41.7); }, 10.616488691384387},
    {"WireDrum", [] { return drumcore::LargestWire(kDrum, 8, 3.5, 6.3, 10.6); },
     0.7613462085314461},
    {"WireRod", [] { return drumcore::LargestWire(kRod, 8, 3.5, 6.3, 12.2); }, 0.24946543121881687},
    {"DcrDrum", [] { return drumcore::DcResistance(kDrum, 8, 3.5, 10.6, 0.761); },
     0.007535592734506259},
    {"DcrRod", [] { return drumcore::DcResistance(kRod, 8, 3.5, 12.2, 0.249); },
     0.11271044015419103},
    {"WeightDrum", [] { return drumcore::CopperWeight(kDrum, 8, 3.5, 10.6, 0.761); },
     0.7786913736953323},
    {"WeightRod", [] { return drumcore::CopperWeight(kRod, 8, 3.5, 12.2, 0.249); },
     0.133496798915448},
    {"NegativeWireCountsSquared",
     [] { return drumcore::CopperWeight(kDrum, 8, 3.5, 10.6, -0.761); }, 0.7786913736953323},
    {"AlForTurns", [] { return drumcore::AlForTurns(4.7, 10.6); }, 41.82983268066928},
    {"UeDrum", [] { return drumcore::Permeability(kDrum, 8, 3.5, 10, 41.7); }, 500.2222830971466},
    {"UeRod", [] { return drumcore::Permeability(kRod, 8, 3.5, 10, 31.6); }, 500.38257097831763},
};

class FormulaValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(FormulaValue, MatchesTheWrittenOrder)
{
    EXPECT_EQ(GetParam().compute().value(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(DefaultCore, FormulaValue, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FaultCase {
    const char* name;
    std::function<Real()> compute;
};

const FaultCase kFaultCases[] = {
    {"AlDrumPathZero", [] { return drumcore::CoreAl(kDrum, 8, 3.5, -4.5, 500); }},
    {"AlRodLengthZero", [] { return drumcore::CoreAl(kRod, 8, 3.5, 0, 500); }},
    {"AlOverflow", [] { return drumcore::CoreAl(kDrum, 8, 3.5, 10, 1e308); }},
    {"TurnsAlZero", [] { return drumcore::Turns(4.7, 0); }},
    {"TurnsZeroOverZero", [] { return drumcore::Turns(0, 0); }},
    {"TurnsNegativeRoot", [] { return drumcore::Turns(-4.7, 41.7); }},
    {"WireDrumABelowB", [] { return drumcore::LargestWire(kDrum, 3, 3.5, 6.3, 10.6); }},
    {"WireDrumNoTurns", [] { return drumcore::LargestWire(kDrum, 8, 3.5, 6.3, 0); }},
    {"WireRodNoTurns", [] { return drumcore::LargestWire(kRod, 8, 3.5, 6.3, 0); }},
    {"DcrNoWire", [] { return drumcore::DcResistance(kDrum, 8, 3.5, 10.6, 0); }},
    {"AlForNoTurns", [] { return drumcore::AlForTurns(4.7, 0); }},
    {"UeDrumBZero", [] { return drumcore::Permeability(kDrum, 8, 0, 10, 42); }},
    {"UeRodAZero", [] { return drumcore::Permeability(kRod, 0, 3.5, 10, 32); }},
};

class FormulaFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FormulaFault, Throws) { EXPECT_THROW(GetParam().compute(), Fault); }

INSTANTIATE_TEST_SUITE_P(Inputs, FormulaFault, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CoreTypeOf, OnlyTheExactRodTextIsTheRodCore)
{
    EXPECT_EQ(drumcore::CoreTypeOf("R CORE"), kRod);
    for (const char* text :
         {"DR CORE", "r core", "R Core", "R CORE ", " R CORE", "R  CORE", "R COR", "", "RCORE"})
        EXPECT_EQ(drumcore::CoreTypeOf(text), kDrum) << '"' << text << '"';
}

}  // namespace
