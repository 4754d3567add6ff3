// SPDX-License-Identifier: GPL-3.0-or-later
// Skin depth and AC resistance: the frequency and depth conversions, the cascade
// TxtHfT -> TxtRac -> TxtR, writes of unchanged texts, the refresh of TxtR whenever the
// ratio is written, and the faults of the factor.

#include <QTest>

#include "tests/conductor/conductor_fixture.h"

namespace conductor_test {
namespace {

using namespace testing_support;

class Skin : public ConductorWindowTest {};

TEST_F(Skin, TypicalRoad)
{
    enter("TxtF", "100");
    EXPECT_EQ(text("TxtHfT"), "0.209");
    EXPECT_EQ(text("TxtHftMax"), "0.418");
    // No diameter yet: no factor, and the AC resistance is 0.
    EXPECT_EQ(text("TxtRac"), "");
    EXPECT_EQ(text("TxtR"), "0.000000");

    enter("TxtWireD", "1");
    EXPECT_EQ(text("TxtWireS"), "0.785");
    EXPECT_EQ(text("TxtWireOM"), "0.022293");
    EXPECT_EQ(text("TxtWireWeig"), "7.025750");
    EXPECT_EQ(text("TxtWireDCR"), "0.022293");
    EXPECT_EQ(text("TxtAwg"), "18# ");
    EXPECT_EQ(text("TxtFoilS"), "0.785");
    EXPECT_EQ(text("TxtRac"), "1.5120000");
    EXPECT_EQ(text("TxtR"), "0.033707");  // 1.512 x 0.022293
}

TEST_F(Skin, DepthChangeWritesTheRatioWithTwoDecimalsAndTheResistanceWithThree)
{
    enter("TxtWireD", "1");
    enter("TxtF", "100");
    EXPECT_EQ(text("TxtRac"), "1.51");
    EXPECT_EQ(text("TxtR"), "0.033707");  // 1.512 x 0.022293, not 1.51 x 0.022293
}

TEST_F(Skin, EnterInTheDepthGivesTheFrequency)
{
    enter("TxtHfT", "0.209");
    EXPECT_EQ(text("TxtF"), "100.0");
    EXPECT_EQ(text("TxtHftMax"), "0.418");
    enter("TxtHfT", "0.5");
    EXPECT_EQ(text("TxtF"), "17.5");
    EXPECT_EQ(text("TxtHftMax"), "1.000");
}

TEST_F(Skin, NegativeDepthLeavesTheFrequency)
{
    enter("TxtHfT", "0.209");
    enter("TxtHfT", "-0.2");
    EXPECT_EQ(text("TxtF"), "100.0");
    EXPECT_EQ(text("TxtHftMax"), "-0.400");
}

struct NoFrequency {
    const char* frequency;
    const char* depth;    // typed beforehand, "" for none
    const char* largest;  // expected TxtHftMax
};

class SkinNoFrequency : public ConductorWindowTest,
                        public ::testing::WithParamInterface<NoFrequency> {};

TEST_P(SkinNoFrequency, KeepsTheDepthAndRewritesTheLargestDiameter)
{
    const NoFrequency& c = GetParam();
    enter("TxtWireD", "1");
    if (*c.depth)
        type("TxtHfT", c.depth);
    const QString rac = text("TxtRac"), r = text("TxtR");
    type("TxtHftMax", "x");
    enter("TxtF", c.frequency);
    EXPECT_EQ(text("TxtHfT"), c.depth);
    EXPECT_EQ(text("TxtRac"), rac);
    EXPECT_EQ(text("TxtR"), r);
    EXPECT_EQ(text("TxtHftMax"), c.largest);
}

INSTANTIATE_TEST_SUITE_P(
    Frequencies, SkinNoFrequency,
    ::testing::Values(NoFrequency{"", "", "0.000"}, NoFrequency{"0", "", "0.000"},
                      NoFrequency{"-5", "", "0.000"}, NoFrequency{"", "0.3", "0.600"},
                      NoFrequency{"abc", "0.3", "0.600"}, NoFrequency{"-100", "0.3", "0.600"}));

TEST_F(Skin, UnchangedDepthTextRaisesNoChange)
{
    enter("TxtF", "100");
    enter("TxtWireD", "1");
    ASSERT_EQ(text("TxtRac"), "1.5120000");
    type("TxtWireD", "2");  // no Enter: only a refresh would read it
    type("TxtHftMax", "x");
    enter("TxtF", "100.5");  // depth 0.2085..., shown as 0.209 again
    EXPECT_EQ(text("TxtHfT"), "0.209");
    EXPECT_EQ(text("TxtRac"), "1.5120000");
    EXPECT_EQ(text("TxtR"), "0.033707");
    EXPECT_EQ(text("TxtHftMax"), "0.418");
    // A new depth text does refresh, with the diameter now typed.
    enter("TxtF", "50");
    EXPECT_EQ(text("TxtHfT"), "0.296");
    EXPECT_EQ(text("TxtRac"), "1.98");
}

TEST_F(Skin, TypingTheDepthUpdatesTheRatioAtEachKeystroke)
{
    enter("TxtWireD", "1");
    type("TxtF", "7");
    type("TxtHftMax", "8");
    QLineEdit* depth = field("TxtHfT");
    focus(depth);
    depth->selectAll();
    QTest::keyClick(depth, '0');
    EXPECT_EQ(text("TxtRac"), "");
    EXPECT_EQ(text("TxtR"), "0.000000");
    QTest::keyClick(depth, '.');
    EXPECT_EQ(text("TxtRac"), "");
    EXPECT_EQ(text("TxtR"), "0.000000");
    QTest::keyClick(depth, '2');
    EXPECT_EQ(text("TxtRac"), "1.56");
    EXPECT_EQ(text("TxtR"), "0.034844");  // 1.563 x 0.022293
    QTest::keyClick(depth, '0');
    QTest::keyClick(depth, '9');
    EXPECT_EQ(text("TxtRac"), "1.51");
    EXPECT_EQ(text("TxtR"), "0.033707");
    EXPECT_EQ(text("TxtF"), "7");
    EXPECT_EQ(text("TxtHftMax"), "8");
}

TEST_F(Skin, TypingIntoTheRatioRecomputesTheResistanceIgnoringTheTypedRatio)
{
    enter("TxtWireD", "1");
    type("TxtHfT", "0.209");
    type("TxtR", "");
    type("TxtRac", "9");
    EXPECT_EQ(text("TxtR"), "0.033707");
    type("TxtHfT", "0.2");  // and a new depth rewrites the typed ratio
    EXPECT_EQ(text("TxtRac"), "1.56");
}

TEST_F(Skin, EnterInTheDiameterRefreshesTheResistanceEvenWithAnUnchangedRatio)
{
    enter("TxtF", "100");
    enter("TxtWireD", "1");
    enter("TxtWireLeng", "2");
    ASSERT_EQ(text("TxtWireDCR"), "0.044586");
    ASSERT_EQ(text("TxtR"), "0.033707");  // length alone refreshes nothing
    pressEnterIn("TxtWireD");
    EXPECT_EQ(text("TxtRac"), "1.5120000");
    EXPECT_EQ(text("TxtR"), "0.067414");  // 1.512 x 0.044586
}

TEST_F(Skin, DepthChangeRefreshesTheResistanceEvenWithAnUnchangedRatio)
{
    enter("TxtWireD", "1");
    enter("TxtF", "100");
    chooseMaterial(1);  // aluminium: DCR 0.036943, TxtR still copper's
    ASSERT_EQ(text("TxtR"), "0.033707");
    QLineEdit* depth = field("TxtHfT");
    focus(depth);
    QTest::keyClick(depth, Qt::Key_End);
    QTest::keyClick(depth, '1');  // 0.2091: the ratio still shows 1.51
    EXPECT_EQ(text("TxtRac"), "1.51");
    EXPECT_EQ(text("TxtR"), "0.055858");  // 1.512 x 0.036943
}

TEST_F(Skin, NoFactorGivesAZeroResistanceAtEveryWrite)
{
    enter("TxtWireD", "1");
    enter("TxtF", "100");
    type("TxtWireD", "0");
    type("TxtR", "5");
    pressEnterIn("TxtWireD");
    EXPECT_EQ(text("TxtRac"), "");
    EXPECT_EQ(text("TxtR"), "0.000000");
    type("TxtR", "5");
    pressEnterIn("TxtWireD");  // the ratio stays empty; the resistance is still rewritten
    EXPECT_EQ(text("TxtRac"), "");
    EXPECT_EQ(text("TxtR"), "0.000000");
}

// Once the skin depth reaches the radius the whole section conducts: the ratio is 1 and the
// AC resistance the DC resistance. A depth equal to the diameter, which stopped the factor
// before, gives 1 like every depth from half the diameter up.
TEST_F(Skin, DepthEqualToTheDiameterGivesOne)
{
    enter("TxtF", "50");
    enter("TxtWireD", "1");
    ASSERT_EQ(text("TxtRac"), "1.2000000");
    ASSERT_EQ(text("TxtR"), "0.026752");
    // Typed.
    type("TxtHfT", "1");
    EXPECT_EQ(text("TxtRac"), "1.00");
    EXPECT_EQ(text("TxtR"), "0.022293");
    // Written by Enter in TxtF, with a diameter typed but not entered yet.
    type("TxtWireD", "0.209");
    type("TxtHftMax", "x");
    enter("TxtF", "100");
    EXPECT_EQ(text("TxtHfT"), "0.209");
    EXPECT_EQ(text("TxtRac"), "1.00");
    EXPECT_EQ(text("TxtR"), "0.022293");  // the DC resistance of the wire last entered
    EXPECT_EQ(text("TxtHftMax"), "0.418");
    // Enter in TxtWireD: wire1, the foil copy and the ratio.
    pressEnterIn("TxtWireD");
    EXPECT_EQ(text("TxtWireS"), "0.034");
    EXPECT_EQ(text("TxtWireOM"), "0.510359");
    EXPECT_EQ(text("TxtAwg"), "32# ");
    EXPECT_EQ(text("TxtFoilS"), "0.034");
    EXPECT_EQ(text("TxtRac"), "1.0000000");
    EXPECT_EQ(text("TxtR"), "0.510359");
}

// A 0.5 mm wire at 18 kHz (depth 0.493) and at 10 kHz (0.661): the ring model gave 18.11 and
// -0.59 there, with an AC resistance 18 times the DC one or below zero.
TEST_F(Skin, AHalfMillimetreWireAtAudioFrequenciesHasItsDcResistance)
{
    enter("TxtWireD", "0.5");
    ASSERT_EQ(text("TxtWireDCR"), "0.089172");
    for (const char* frequency : {"18", "10"}) {
        enter("TxtF", frequency);
        EXPECT_EQ(text("TxtRac"), "1.00") << frequency << " kHz";
        EXPECT_EQ(text("TxtR"), "0.089172") << frequency << " kHz";
        pressEnterIn("TxtWireD");
        EXPECT_EQ(text("TxtRac"), "1.0000000") << frequency << " kHz";
        EXPECT_EQ(text("TxtR"), "0.089172") << frequency << " kHz";
    }
}

// The ratio across d / depth from 0.5 to 4 at a depth of 0.2 mm, in both places that write
// it: Enter in the diameter (seven decimals) and a typed depth (two). Expected values from
// d^2 / (4 depth (d - depth)) above d = 2 depth and 1 at and below it, in decimal arithmetic;
// the AC resistance is the three-decimal ratio times the wire's DC resistance of 1 m of
// copper. Below d = 2 depth the ring model gave -0.125 at half, a fault at one, 1.125 at one
// and a half and 1.003 just below two; now 1 there.
struct AcRatio {
    const char* name;
    const char* diameter;
    const char* ratio7;
    const char* ratio2;
    const char* acResistance;
};

class SkinAcRatio : public ConductorWindowTest, public ::testing::WithParamInterface<AcRatio> {};

TEST_P(SkinAcRatio, InBothPlacesThatWriteIt)
{
    const AcRatio& c = GetParam();
    type("TxtHfT", "0.2");
    enter("TxtWireD", c.diameter);
    EXPECT_EQ(text("TxtRac"), c.ratio7);
    EXPECT_EQ(text("TxtR"), c.acResistance);
    type("TxtR", "");
    type("TxtHfT", "0.2");  // key by key: "0" and "0." have no factor, "0.2" has
    EXPECT_EQ(text("TxtRac"), c.ratio2);
    EXPECT_EQ(text("TxtR"), c.acResistance);
}

INSTANTIATE_TEST_SUITE_P(
    DiameterOverDepth, SkinAcRatio,
    ::testing::Values(AcRatio{"Half", "0.1", "1.0000000", "1.00", "2.229299"},
                      AcRatio{"One", "0.2", "1.0000000", "1.00", "0.557325"},
                      AcRatio{"OneAndAHalf", "0.3", "1.0000000", "1.00", "0.247700"},
                      AcRatio{"JustBelowTwo", "0.38", "1.0000000", "1.00", "0.154384"},
                      AcRatio{"Two", "0.4", "1.0000000", "1.00", "0.139331"},
                      AcRatio{"JustAboveTwo", "0.42", "1.0020000", "1.00", "0.126631"},
                      AcRatio{"TwoAndAHalf", "0.5", "1.0420000", "1.04", "0.092917"},
                      AcRatio{"Three", "0.6", "1.1250000", "1.13", "0.069666"},
                      AcRatio{"Four", "0.8", "1.3330000", "1.33", "0.046432"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Skin, TheDepthIsTheSameForEveryMaterial)
{
    for (int row = 0; row < 4; ++row) {
        chooseMaterial(row);
        enter("TxtF", "200");
        EXPECT_EQ(text("TxtHfT"), "0.148");
        enter("TxtF", "1000");
        EXPECT_EQ(text("TxtHfT"), "0.066");
    }
}

}  // namespace
}  // namespace conductor_test
