// SPDX-License-Identifier: GPL-3.0-or-later
// The formula module, case by case. Expected results come from the formulas worked out
// independently (reference.py formulas, Python doubles and decimal rounding).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "numeric/formulas.h"

namespace {

using numeric::Fault;
using numeric::FormulaResult;

constexpr const char* kEmpty = "<empty>";
constexpr const char* kFault = "<fault>";

struct FormulaCase {
    std::string call;  // for messages
    std::function<FormulaResult()> run;
    std::string expected;  // a text, kEmpty or kFault
};

void PrintTo(const FormulaCase& c, std::ostream* os) { *os << c.call; }

class FormulaTest : public testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaTest, Result)
{
    const FormulaCase& c = GetParam();
    if (c.expected == kFault) {
        EXPECT_THROW(c.run(), Fault) << c.call;
        return;
    }
    const FormulaResult r = c.run();
    if (c.expected == kEmpty) {
        EXPECT_TRUE(r.isEmpty()) << c.call << " gave [" << numeric::ValueText(r) << "]";
        EXPECT_EQ(numeric::ValueText(r), "");
    } else {
        EXPECT_TRUE(r.isText()) << c.call;
        EXPECT_EQ(r.text(), c.expected) << c.call;
    }
}

// Singles as a caller passes them: its double rounded to the nearest single.
float S(double v) { return numeric::ToSingle(v); }

#define CASE(expr, expected)                           \
    FormulaCase                                        \
    {                                                  \
#expr, [] { return formulas::expr; }, expected \
    }

INSTANTIATE_TEST_SUITE_P(WireDiameterForCurrent, FormulaTest,
                         testing::Values(CASE(WireDiameterForCurrent(S(10), S(4)), "1.79"),
                                         CASE(WireDiameterForCurrent(S(1), S(4)), "0.57"),
                                         CASE(WireDiameterForCurrent(S(0), S(3)), "0.00"),
                                         CASE(WireDiameterForCurrent(S(2.5), S(0.7)), "2.14"),
                                         CASE(WireDiameterForCurrent(S(1e-6), S(1e6)), "0.00"),
                                         CASE(WireDiameterForCurrent(S(3.3), S(2.2)), "1.38"),
                                         CASE(WireDiameterForCurrent(S(10), S(0)), kFault),
                                         CASE(WireDiameterForCurrent(S(0), S(0)), kFault),
                                         CASE(WireDiameterForCurrent(S(-10), S(4)), kFault),
                                         CASE(WireDiameterForCurrent(S(10), S(-4)), kFault)));

INSTANTIATE_TEST_SUITE_P(
    Strands, FormulaTest,
    testing::Values(CASE(StrandCount(1, 0.1), "100"), CASE(StrandCount(1, 0.3), "11"),
                    CASE(StrandCount(1, 0), kEmpty), CASE(StrandCount(0.81, 0.05), "262"),
                    CASE(StrandCount(2, 0.12), "278"), CASE(StrandCount(1, -0.1), kEmpty),
                    CASE(StrandCount(-1, 0.3), "11"),
                    CASE(StrandCount(1, 1e-300), kFault),  // (1e300)^2 overflows
                    CASE(StrandDiameter(1, 100), "0.10"), CASE(StrandDiameter(0.81, 7), "0.31"),
                    CASE(StrandDiameter(2.5, 3), "1.44"), CASE(StrandDiameter(1, 0), kFault),
                    CASE(StrandDiameter(1, -4), kFault)));

INSTANTIATE_TEST_SUITE_P(
    WireArea, FormulaTest,
    testing::Values(CASE(WireArea(S(1)), "0.785"), CASE(WireArea(S(0.81)), "0.515"),
                    CASE(WireArea(S(0)), "0.000"), CASE(WireArea(S(0.1)), "0.008"),
                    CASE(WireArea(S(2.5)), "4.909"), CASE(WireArea(S(-1)), "0.785"),
                    CASE(WireArea(S(1e19)), "78537499693805000000000000000000000000.000")));

INSTANTIATE_TEST_SUITE_P(Wire, FormulaTest,
                         testing::Values(CASE(WireResistance(1, 1, 1000, 0.0175), "0.022293"),
                                         CASE(WireResistance(0, 1, 1000, 0.0175), kEmpty),
                                         CASE(WireResistance(-1, 1, 1000, 0.0175), kEmpty),
                                         CASE(WireResistance(0.81, 1, 1000, 0.0175), "0.033978"),
                                         CASE(WireResistance(0.1, 1, 2500, 0.0283), "9.012739"),
                                         CASE(WireResistance(1.0 / 3, 1, 1000, 0.0175), "0.200637"),
                                         CASE(WireResistance(1e-300, 1, 1000, 0.0175),
                                              kFault),  // the area underflows to 0
                                         CASE(WireWeight(1, 1, 1000, 8.95), "7.025750"),
                                         CASE(WireWeight(0.81, 1, 1000, 8.95), "4.609595"),
                                         CASE(WireWeight(0, 1, 1000, 8.9), "0.000000"),
                                         CASE(WireWeight(1.0 / 3, 1, 1000, 2.7), "0.235500"),
                                         CASE(WireWeight(-1, 1, 1000, 8.95), "7.025750"),
                                         CASE(WireWeight(1e200, 1, 1000, 8.95), kFault)));

INSTANTIATE_TEST_SUITE_P(
    Foil, FormulaTest,
    testing::Values(CASE(FoilDimension(0.785, 0.1), "7.850"), CASE(FoilDimension(0.785, 0), kEmpty),
                    CASE(FoilDimension(10, 3), "3.333"), CASE(FoilDimension(0.515, 0.05), "10.300"),
                    CASE(FoilDimension(1, -2), kEmpty),
                    CASE(ConductorWeight(8.95, 10, 1000), "89.500"),
                    CASE(ConductorWeight(8.9, 0.785, 2500), "17.466"),
                    CASE(ConductorWeight(2.7, 1.0 / 3, 1000), "0.900"),
                    CASE(ConductorWeight(8.95, -1, 1000), "-8.950"),
                    CASE(ConductorResistance(0.0175, 10, 1000), "0.001750"),
                    CASE(ConductorResistance(0.0175, 0, 1000), kEmpty),
                    CASE(ConductorResistance(0.0283, 0.785, 2500), "0.090127"),
                    CASE(ConductorResistance(0.0175, 1.0 / 3, 1000), "0.052500")));

INSTANTIATE_TEST_SUITE_P(
    Gauge, FormulaTest,
    testing::Values(CASE(AwgToDiameter(S(1)), "7.21mm"), CASE(AwgToDiameter(S(10)), "2.56mm"),
                    CASE(AwgToDiameter(S(20)), "0.81mm"), CASE(AwgToDiameter(S(40)), "0.08mm"),
                    CASE(AwgToDiameter(S(64)), "0.01mm"), CASE(AwgToDiameter(S(65)), "0mm"),
                    CASE(AwgToDiameter(S(0)), kEmpty), CASE(AwgToDiameter(S(-1)), kEmpty),
                    CASE(AwgToDiameter(S(30)), "0.26mm"), CASE(AwgToDiameter(S(14)), "1.61mm"),
                    CASE(AwgToDiameter(S(64.174)), "0.01mm"), CASE(AwgToDiameter(S(1e30)), "0mm"),
                    CASE(AwgToDiameter(S(0.5)), "7.63mm"), CASE(DiameterToAwg(S(0.81)), "20# "),
                    CASE(DiameterToAwg(S(1)), "18# "), CASE(DiameterToAwg(S(8)), "0# "),
                    CASE(DiameterToAwg(S(8.5)), "0# "), CASE(DiameterToAwg(S(10)), "-2# "),
                    CASE(DiameterToAwg(S(0)), kEmpty), CASE(DiameterToAwg(S(-1)), kEmpty),
                    CASE(DiameterToAwg(S(0.1)), "38# "), CASE(DiameterToAwg(S(0.05)), "44# "),
                    CASE(DiameterToAwg(S(2.5)), "10# "), CASE(DiameterToAwg(S(1e-30)), "616# "),
                    CASE(DiameterToAwg(S(1e30)), "-580# ")));

INSTANTIATE_TEST_SUITE_P(CurrentDensity, FormulaTest,
                         testing::Values(CASE(CurrentDensity(10, 0.785), "12.74"),
                                         CASE(CurrentDensity(10, 0), kEmpty),
                                         CASE(CurrentDensity(1, 3), "0.33"),
                                         CASE(CurrentDensity(2.5, 0.515), "4.85")));

// Above d = 2 skin the ring formula d^2 / (4 skin (d - skin)); at and below it 1, the whole
// section conducting.
INSTANTIATE_TEST_SUITE_P(
    AcResistanceFactor, FormulaTest,
    testing::Values(
        CASE(AcResistanceFactor(1, 0.2), "1.563"), CASE(AcResistanceFactor(1, 0.5), "1.000"),
        CASE(AcResistanceFactor(0.81, 0.209), "1.306"),
        // The ring is the whole wire below two skin depths: 1, no longer '1.125', '-0.125',
        // '1.183', and no fault where the depth equals the diameter.
        CASE(AcResistanceFactor(1.5, 1), "1.000"), CASE(AcResistanceFactor(0.5, 1), "1.000"),
        CASE(AcResistanceFactor(0.3, 0.209), "1.000"), CASE(AcResistanceFactor(1, 1), "1.000"),
        CASE(AcResistanceFactor(0.81, 0.81), "1.000"), CASE(AcResistanceFactor(0, 0.2), kEmpty),
        CASE(AcResistanceFactor(1, 0), kEmpty), CASE(AcResistanceFactor(0, 0), kEmpty),
        CASE(AcResistanceFactor(2, 0.1), "5.263"),
        // d / skin from 0.5 to 4: 1 up to 2, then rising from 1 without a step.
        CASE(AcResistanceFactor(0.1, 0.2), "1.000"), CASE(AcResistanceFactor(0.2, 0.2), "1.000"),
        CASE(AcResistanceFactor(0.3, 0.2), "1.000"), CASE(AcResistanceFactor(0.38, 0.2), "1.000"),
        CASE(AcResistanceFactor(0.4, 0.2), "1.000"), CASE(AcResistanceFactor(0.42, 0.2), "1.002"),
        CASE(AcResistanceFactor(0.5, 0.2), "1.042"), CASE(AcResistanceFactor(0.6, 0.2), "1.125"),
        CASE(AcResistanceFactor(0.8, 0.2), "1.333"),
        // A depth whose double would overflow still counts as more than half the diameter.
        CASE(AcResistanceFactor(1, 1e308), "1.000")));

INSTANTIATE_TEST_SUITE_P(Gap, FormulaTest,
                         testing::Values(CASE(GapLength(2300, 117, 44.9), "0.364"),
                                         CASE(GapLength(2300, 106, 44.9), "0.404"),
                                         CASE(GapLength(2300, 200, 44.9), "0.205"),
                                         CASE(GapLength(2300, 11728, 44.9), "-0.016"),
                                         CASE(GapLength(2300, 2300, 44.9), "0.000"),
                                         CASE(GapLength(2300, 0, 44.9), kFault)));

#undef CASE

// The gauge text reads back as the gauge number.
TEST(Gauge, TextReadsBackAsNumber)
{
    EXPECT_EQ(numeric::ParseNumber(formulas::DiameterToAwg(S(0.81)).text()), 20.0);
    EXPECT_EQ(numeric::ParseNumber(formulas::AwgToDiameter(S(20)).text()), 0.81);
}

struct PermeabilityCase {
    double AL, Le, Ae;
    double expected;
};

class EffectivePermeabilityTest : public testing::TestWithParam<PermeabilityCase> {};

TEST_P(EffectivePermeabilityTest, WholeNumber)
{
    const PermeabilityCase& c = GetParam();
    const FormulaResult r = formulas::EffectivePermeability(c.AL, c.Le, c.Ae);
    ASSERT_TRUE(r.isNumber());
    EXPECT_EQ(r.number(), c.expected);
}

// AL = L * 1000 / N^2 from the air-gap frame's fields (L uH, N turns), Le 44.9, Ae 33.5.
INSTANTIATE_TEST_SUITE_P(All, EffectivePermeabilityTest,
                         testing::Values(PermeabilityCase{110, 44.9, 33.5, 117},
                                         PermeabilityCase{100, 44.9, 33.5, 106},
                                         PermeabilityCase{188, 44.9, 33.5, 200},
                                         PermeabilityCase{11000, 44.9, 33.5, 11728},
                                         PermeabilityCase{0.1, 44.9, 33.5, 0},
                                         PermeabilityCase{-110, 44.9, 33.5, -117}));

TEST(EffectivePermeability, ZeroSectionIsFault)
{
    EXPECT_THROW(formulas::EffectivePermeability(110, 44.9, 0), Fault);
    EXPECT_EQ(numeric::ValueText(formulas::EffectivePermeability(110, 44.9, 33.5)), "117");
}

struct LeakageCase {
    double N1, Lm;
    int n;
    double windW, TTH, WTH;
    double expected;
};

class LeakageInductanceTest : public testing::TestWithParam<LeakageCase> {};

TEST_P(LeakageInductanceTest, RoundedToFourDecimals)
{
    const LeakageCase& c = GetParam();
    EXPECT_EQ(formulas::LeakageInductance(c.N1, c.Lm, c.n, c.windW, c.TTH, c.WTH), c.expected);
}

INSTANTIATE_TEST_SUITE_P(All, LeakageInductanceTest,
                         testing::Values(LeakageCase{100, 4.36, 1, 1.25, 0.0025, 0.25, 35.3736},
                                         LeakageCase{100, 4.36, 2, 1.25, 0.0025, 0.25, 9.1337},
                                         LeakageCase{100, 4.36, 1, 1.25, 0.0025, 0, 1.0987},
                                         LeakageCase{100, 4.36, 2, 1.25, 0.0025, 0, 0.2747},
                                         LeakageCase{100, 4.36, 1, 1.25, 0.04, 0.25, 50.828},
                                         LeakageCase{100, 0, 1, 1.25, 0.0025, 0.25, 0},
                                         LeakageCase{37, 6.1, 2, 2.3, 0.015, 0.41, 1.6859}));

TEST(LeakageInductance, TextAndFaults)
{
    EXPECT_EQ(numeric::NumberToText(formulas::LeakageInductance(100, 4.36, 1, 1.25, 0.0025, 0.25)),
              "35.3736");
    EXPECT_EQ(numeric::NumberToText(formulas::LeakageInductance(100, 4.36, 1, 1.25, 0.04, 0.25)),
              "50.828");
    EXPECT_THROW(formulas::LeakageInductance(100, 4.36, 1, 0, 0.0025, 0.25), Fault);
    EXPECT_THROW(formulas::LeakageInductance(1e200, 4.36, 1, 1.25, 0.0025, 0.25), Fault);
}

}  // namespace
