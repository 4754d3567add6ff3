// SPDX-License-Identifier: GPL-3.0-or-later
// The wire models against values computed independently: mpmath's Kelvin functions and
// Dowell's formula in 60 digits (reference.py writes data/wire_reference.txt), the known
// limits of the skin effect, the litz makers' own example and the gauge's definition.
#include <gtest/gtest.h>

#include "numeric/formulas.h"
#include "physics/materials.h"
#include "physics/wire_models.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

double relativeError(double value, double reference)
{
    return std::abs(value - reference) / std::abs(reference);
}

double parse(const std::string& text)
{
    double v = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// The lines of one kind of the reference table, split into words.
std::vector<std::vector<std::string>> referenceCases(char kind)
{
    std::ifstream in(MAGCALC_WIRE_REFERENCE);
    EXPECT_TRUE(in) << "cannot open " << MAGCALC_WIRE_REFERENCE;
    std::vector<std::vector<std::string>> cases;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] != kind)
            continue;
        std::istringstream words(line.substr(2));
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        cases.push_back(w);
    }
    EXPECT_FALSE(cases.empty()) << "no cases of kind " << kind;
    return cases;
}

TEST(RoundWire, ExactRatioAgreesWithKelvinFunctionsFrom0To1000)
{
    double worst = 0.0, worstAt = 0.0;
    for (const auto& c : referenceCases('R')) {
        const double x = parse(c[0]);
        const double e = relativeError(physics::roundWireAcFactor(x), parse(c[1]));
        EXPECT_LT(e, 1e-9) << "r/delta = " << c[0];
        if (e > worst) {
            worst = e;
            worstAt = x;
        }
    }
    // Far below the promise: a digit lost anywhere shows here.
    EXPECT_LT(worst, 1e-14) << "worst at r/delta = " << worstAt;
}

TEST(RoundWire, NoDigitsLostWhereSeriesAndExpansionMeet)
{
    for (const auto& c : referenceCases('R')) {
        const double x = parse(c[0]);
        if (x < 11.5 || x > 12.5)
            continue;
        EXPECT_LT(relativeError(physics::roundWireAcFactor(x), parse(c[1])), 1e-14)
            << "r/delta = " << c[0];
    }
    // The two sides of the seam, one step of the double apart, agree to a few units of the
    // last digit.
    const double below = std::nextafter(12.0, 0.0), above = std::nextafter(12.0, 100.0);
    EXPECT_LT(relativeError(physics::roundWireAcFactor(above), physics::roundWireAcFactor(below)),
              5e-15);
}

TEST(RoundWire, SmallRadiusFollowsTheSeries)
{
    // 1 + x^4/48, whose next term is -x^8/2880.
    for (const double x : {0.0, 1e-4, 1e-3, 0.01, 0.05, 0.1, 0.2, 0.3, 0.5}) {
        const double series = 1.0 + std::pow(x, 4) / 48.0;
        EXPECT_NEAR(physics::roundWireAcFactor(x), series, std::pow(x, 8) / 2800.0 + 4e-16)
            << "r/delta = " << x;
    }
}

TEST(RoundWire, LargeRadiusFollowsTheAsymptote)
{
    // r/(2 delta) + 1/4 + 3 delta/(32 r), whose next term is about -0.0615 (delta/r)^3.
    for (const double x : {20.0, 30.0, 50.0, 100.0, 300.0, 1000.0}) {
        const double asymptote = x / 2.0 + 0.25 + 3.0 / (32.0 * x);
        const double f = physics::roundWireAcFactor(x);
        EXPECT_NEAR(f, asymptote, 0.07 / (x * x * x) + 1e-15 * f) << "r/delta = " << x;
        EXPECT_LT(f, asymptote) << "r/delta = " << x;
    }
}

TEST(Dowell, FactorAgreesWithTheReferenceForOneTo50Layers)
{
    for (const auto& c : referenceCases('D')) {
        const double delta = parse(c[0]);
        const int layers = std::stoi(c[1]);
        const double f = physics::dowellFactor(delta, layers);
        ASSERT_TRUE(std::isfinite(f)) << "Delta " << c[0] << ", " << layers << " layers";
        EXPECT_LT(relativeError(f, parse(c[2])), 1e-13)
            << "Delta " << c[0] << ", " << layers << " layers";
    }
}

TEST(Dowell, OneLayerIsTheSkinEffectOfAFoilAndTendsToItsLimits)
{
    struct Case {
        double delta, expected, tolerance;
    };
    // Thin: 1 + 4 Delta^4 / 45; thick: Delta (the current in one skin depth of each face).
    for (const Case& c :
         {Case{1e-3, 1.0 + 4e-12 / 45.0, 3e-16}, Case{0.01, 1.0 + 4e-8 / 45.0, 1e-15},
          Case{20.0, 20.0, 1e-12}, Case{400.0, 400.0, 1e-12}, Case{1e4, 1e4, 1e-9}}) {
        EXPECT_NEAR(physics::dowellFactor(c.delta, 1), c.expected, c.tolerance)
            << "Delta " << c.delta;
    }
    // Many layers of thick foil: Delta (1 + 2 (m^2 - 1) / 3), without overflow, up to where
    // the factor itself is beyond a double.
    EXPECT_NEAR(physics::dowellFactor(800.0, 50), 800.0 * (1.0 + 2.0 * 2499.0 / 3.0), 1e-9);
    EXPECT_DOUBLE_EQ(physics::dowellFactor(1e300, 50), 1e300 * (1.0 + 2.0 * 2499.0 / 3.0));
    EXPECT_DOUBLE_EQ(physics::dowellFactor(1e308, 1), 1e308);
}

TEST(Dowell, RoundWireThroughTheEquivalentSquareAndFoil)
{
    // d = 1 mm, delta = 0.2 mm: h = sqrt(pi)/2 mm, Delta = sqrt(eta) h / delta.
    const double h = std::sqrt(std::acos(-1.0)) / 2.0;
    for (const int layers : {1, 3, 50})
        for (const double eta : {1.0, 0.81, 0.25})
            EXPECT_DOUBLE_EQ(physics::roundWireDowellFactor(1.0, 0.2, layers, eta),
                             physics::dowellFactor(std::sqrt(eta) * h / 0.2, layers));
    EXPECT_DOUBLE_EQ(physics::foilDowellFactor(0.3, 0.2, 4), physics::dowellFactor(1.5, 4));
}

TEST(SkinDepth, AgreesWithTheReferenceForEveryMaterial)
{
    for (const auto& c : referenceCases('S'))
        EXPECT_LT(relativeError(physics::skinDepthMm(parse(c[0]), parse(c[1])), parse(c[2])), 1e-14)
            << "rho " << c[0] << " at " << c[1] << " Hz";
    // The window's depth: 66.1 / sqrt(f).
    EXPECT_DOUBLE_EQ(physics::specSkinDepthMm(1e5), 66.1 / std::sqrt(1e5));
}

TEST(Ring, IsTheWindowsRuleAndEmptyWhereTheRingFillsTheWire)
{
    // Digit for digit what the conductor window shows with its three decimals.
    for (const double d : {0.3, 0.5, 0.81, 1.0, 2.5, 10.0})
        for (const double skin : {0.01, 0.05, 0.1, 0.209, 0.3, 1.0}) {
            const std::optional<double> ring = physics::ringAcFactor(d, skin);
            if (d <= 2.0 * skin) {
                EXPECT_FALSE(ring) << d << " mm at " << skin << " mm";
                continue;
            }
            ASSERT_TRUE(ring) << d << " mm at " << skin << " mm";
            EXPECT_EQ(numeric::FormatFixed(*ring, "0.000"),
                      formulas::AcResistanceFactor(d, skin).text())
                << d << " mm at " << skin << " mm";
        }
    EXPECT_DOUBLE_EQ(*physics::ringAcFactor(1.0, 0.2), 1.5625);
    EXPECT_FALSE(physics::ringAcFactor(1.0, 0.5));  // d = 2 delta
    EXPECT_FALSE(physics::ringAcFactor(1.0, 0.0));
}

TEST(Materials, ResistivityAtATemperature)
{
    EXPECT_DOUBLE_EQ(physics::resistivityAt(0.0175, 0.00393, 20.0), 0.0175);
    EXPECT_NEAR(physics::resistivityAt(0.0175, 0.00393, 100.0), 0.0175 * 1.3144, 1e-15);
    EXPECT_NEAR(physics::resistivityAt(0.029, 0.00403, -40.0), 0.029 * (1.0 - 0.2418), 1e-15);
    const physics::MaterialData& cu = physics::materialData(physics::Material::Copper);
    const physics::MaterialData& al = physics::materialData(physics::Material::Aluminium);
    EXPECT_EQ(cu.resistivity20, 0.0175);
    EXPECT_EQ(cu.alpha20, 0.00393);
    EXPECT_EQ(al.resistivity20, 0.029);
    EXPECT_EQ(al.alpha20, 0.00403);
}

TEST(Materials, CladAluminiumIsCopperAndAluminiumSideBySide)
{
    // The wire itself: a copper section x and an aluminium section 1 - x in parallel, x such
    // that the pair has the grade's resistivity at 20 C; its resistance at 20 +- 1 C.
    for (const physics::Material grade : {physics::Material::Cca10, physics::Material::Cca15}) {
        const physics::MaterialData& m = physics::materialData(grade);
        const double x = (1.0 / m.resistivity20 - 1.0 / 0.029) / (1.0 / 0.0175 - 1.0 / 0.029);
        const auto resistance = [&](double t) {
            return 1.0
                   / (x / (0.0175 * (1.0 + 0.00393 * (t - 20.0)))
                      + (1.0 - x) / (0.029 * (1.0 + 0.00403 * (t - 20.0))));
        };
        const double slope = (resistance(20.001) - resistance(19.999)) / 0.002 / resistance(20.0);
        EXPECT_NEAR(m.alpha20, slope, 1e-9) << m.name;
        EXPECT_NEAR(resistance(20.0), m.resistivity20, 1e-15) << m.name;
        EXPECT_GT(m.alpha20, 0.00393) << m.name;
        EXPECT_LT(m.alpha20, 0.00403) << m.name;
    }
}

TEST(Materials, FoundByComboTextOrName)
{
    struct Case {
        const char* text;
        std::optional<physics::Material> material;
    };
    for (const Case& c :
         {Case{"铜线", physics::Material::Copper}, Case{"copper", physics::Material::Copper},
          Case{"Copper", physics::Material::Copper}, Case{"铝线", physics::Material::Aluminium},
          Case{"aluminium", physics::Material::Aluminium},
          Case{"铜包铝线 10A 10H", physics::Material::Cca10},
          Case{"CCA10", physics::Material::Cca10},
          Case{"铜包铝线 15A 15H", physics::Material::Cca15},
          Case{"cca15", physics::Material::Cca15}, Case{"铜包铝线 10a 10h", std::nullopt},
          Case{"铜", std::nullopt}, Case{"", std::nullopt}, Case{"gold", std::nullopt},
          Case{"copper ", std::nullopt}})
        EXPECT_EQ(physics::findMaterial(c.text), c.material) << c.text;
}

// New England Wire Technologies, "Litz Wire Technical Information", their worked example: a
// type 2 litz of 450 strands of 40 AWG (0.0031 in over the copper, 1152.3 ohm per 1000 ft)
// built 5x3/30/40, two bunching and one cabling operation, at 100 kHz: DC resistance
// 1152.3 x 1.015^2 x 1.025 / 450 = 2.70 ohm / 1000 ft, Rac/Rdc 1.0344, so 2.79 ohm / 1000 ft.
TEST(Litz, ReproducesTheMakersWorkedExample)
{
    const double inch = 25.4, foot = 0.3048;
    const double strand = 0.0031 * inch;
    // The resistivity that gives their strand its 1152.3 ohm per 1000 ft.
    const double rho = 1152.3 / (1000.0 * foot) * (std::acos(-1.0) * strand * strand / 4.0);
    const double rdc =
        physics::litzDcResistance(rho, 450, strand, 1000.0 * foot, 1.015 * 1.015, 1.025);
    EXPECT_NEAR(rdc, 2.70, 0.005);
    EXPECT_NEAR(rdc, 1152.3 * 1.015 * 1.015 * 1.025 / 450.0, 1e-12);

    // Their copper at 100 kHz; the bundle's diameter is not printed in the example, the one
    // taken when none is given (half the section copper) is within a percent of what their
    // ratio implies (0.0938 in).
    const double skin = physics::skinDepthMm(0.017241, 1e5);
    const double bundle = physics::litzBundleDiameterMm(450, strand);
    EXPECT_NEAR(bundle / inch, 0.0938, 0.001);
    const double ratio = physics::litzAcFactor(450, strand, skin, bundle);
    EXPECT_NEAR(ratio, 1.0344, 0.001);
    EXPECT_NEAR(ratio * rdc, 2.79, 0.01);
}

TEST(Litz, TheMakersConstantsAndLimits)
{
    // G = (DI sqrt(F) / 10.44)^4 for their copper: one strand at 1 MHz inside a bundle of 27
    // (K 1.92) of diameter DI sqrt(27), where (N DI / DO)^2 = 27.
    const double inch = 25.4;
    const double di = 0.002 * inch, skin = physics::skinDepthMm(0.017241, 1e6);
    const double g = std::pow(0.002 * 1000.0 / 10.44, 4);
    const double h = physics::roundWireAcFactor(di / 2.0 / skin);
    EXPECT_NEAR(physics::litzAcFactor(27, di, skin, di * std::sqrt(27.0)), h + 1.92 * 27.0 * g,
                1e-12);
    EXPECT_NEAR(physics::litzAcFactor(9, di, skin, di * 3.0), h + 1.84 * 9.0 * g, 1e-12);
    EXPECT_NEAR(physics::litzAcFactor(3, di, skin, di * std::sqrt(3.0)), h + 1.55 * 3.0 * g, 1e-12);
    // One strand is a wire alone.
    EXPECT_DOUBLE_EQ(physics::litzAcFactor(1, 0.5, 0.2, 0.5), physics::roundWireAcFactor(1.25));
    // n strands in parallel, each with its take-up.
    EXPECT_NEAR(physics::litzDcResistance(0.0175, 100, 0.1, 2.0, 1.02, 1.03),
                0.0175 * 2.0 / (100 * std::acos(-1.0) * 0.01 / 4.0) * 1.02 * 1.03, 1e-15);
}

TEST(Awg, DiametersOfTheDefinition)
{
    for (const auto& c : referenceCases('A')) {
        const int gauge = std::stoi(c[0]);
        EXPECT_LT(relativeError(physics::awgDiameterMm(gauge), parse(c[1])), 1e-14) << gauge;
        EXPECT_EQ(physics::nearestAwg(physics::awgDiameterMm(gauge)), gauge) << gauge;
    }
    EXPECT_NEAR(physics::awgDiameterMm(36), 0.127, 1e-15);
    EXPECT_NEAR(physics::awgDiameterMm(-3), 11.684, 1e-13);
    EXPECT_EQ(physics::awgLabel(-3), "0000");
    EXPECT_EQ(physics::awgLabel(-1), "00");
    EXPECT_EQ(physics::awgLabel(0), "0");
    EXPECT_EQ(physics::awgLabel(56), "56");
}

TEST(Awg, NearestGaugeForADiameter)
{
    struct Case {
        double diameter;
        int gauge;
    };
    // Between two gauges the nearer in log d; beyond the table its ends.
    const double g20 = physics::awgDiameterMm(20), g21 = physics::awgDiameterMm(21);
    for (const Case& c : {Case{1.0, 18}, Case{0.81, 20}, Case{0.5, 24}, Case{0.127, 36},
                          Case{std::sqrt(g20 * g21) * 1.0001, 20},
                          Case{std::sqrt(g20 * g21) * 0.9999, 21}, Case{20.0, -3}, Case{0.001, 56}})
        EXPECT_EQ(physics::nearestAwg(c.diameter), c.gauge) << c.diameter;
}

TEST(Awg, TheWindowsOwnApproximation)
{
    EXPECT_EQ(physics::specAwgDiameterMm(20), 0.81);
    EXPECT_EQ(physics::specAwgDiameterMm(10), 2.56);
    EXPECT_EQ(physics::specAwgDiameterMm(1), 7.21);
    EXPECT_FALSE(physics::specAwgDiameterMm(0));
    EXPECT_FALSE(physics::specAwgDiameterMm(-3));
}

}  // namespace
