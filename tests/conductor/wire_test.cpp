// SPDX-License-Identifier: GPL-3.0-or-later
// The single-wire frame: wire1 on load, on each material and on every keystroke in the
// combo; the Enter handlers of the diameter, length, gauge, current and current density.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QTest>

#include <utility>
#include <vector>

#include "tests/conductor/conductor_fixture.h"

namespace conductor_test {
namespace {

using namespace testing_support;

const QString U(const char* s) { return QString::fromUtf8(s); }

class Wire : public ConductorWindowTest {};

TEST_F(Wire, LoadShowsAWireOfDiameterZeroInCopper)
{
    EXPECT_EQ(text("TxtWireS"), "0.000");
    EXPECT_EQ(text("TxtWireWeig"), "0.000000");
    EXPECT_EQ(text("TxtWireOM"), "");
    EXPECT_EQ(text("TxtWireDCR"), "");
    EXPECT_EQ(text("TxtAwg"), "");
    EXPECT_EQ(text("TxtRac"), "");
    EXPECT_EQ(text("TxtR"), "");
    // The load's computation chose copper: a bundle of the wire's section is copper.
    type("TxtWireD", "1");
    convertToLitz("0.1");
    EXPECT_EQ(text("TxtLitzDCR"), "0.022293");
    EXPECT_EQ(text("TxtLitzWeig"), "7.025750");
}

struct MaterialCase {
    int row;
    const char* ohmPerMetre;
    const char* weight;
};

class WireMaterial : public ConductorWindowTest,
                     public ::testing::WithParamInterface<MaterialCase> {};

TEST_P(WireMaterial, OneMillimetreOneMetre)
{
    const MaterialCase& m = GetParam();
    if (m.row != 0)
        chooseMaterial(m.row);
    enter("TxtWireD", "1");
    EXPECT_EQ(text("TxtWireS"), "0.785");
    EXPECT_EQ(text("TxtWireOM"), m.ohmPerMetre);
    EXPECT_EQ(text("TxtWireWeig"), m.weight);
    EXPECT_EQ(text("TxtWireDCR"), m.ohmPerMetre);
    EXPECT_EQ(text("TxtAwg"), "18# ");
    // The litz bundle of the same section is computed in the same material.
    convertToLitz("0.1");
    EXPECT_EQ(text("TxtLitzDCR"), m.ohmPerMetre);
    EXPECT_EQ(text("TxtLitzWeig"), m.weight);
}

INSTANTIATE_TEST_SUITE_P(Materials, WireMaterial,
                         ::testing::Values(MaterialCase{0, "0.022293", "7.025750"},
                                           MaterialCase{1, "0.036943", "2.119500"},
                                           MaterialCase{2, "0.034943", "2.606200"},
                                           MaterialCase{3, "0.034089", "2.849550"}));

TEST_F(Wire, ChoosingAMaterialRecomputesAtOnce)
{
    enter("TxtWireD", "1");
    chooseMaterial(1);
    EXPECT_EQ(text("TxtWireOM"), "0.036943");
    EXPECT_EQ(text("TxtWireWeig"), "2.119500");
    chooseMaterial(0);
    EXPECT_EQ(text("TxtWireOM"), "0.022293");
    EXPECT_EQ(text("TxtWireWeig"), "7.025750");
}

TEST_F(Wire, HalfMillimetreTwoMetres)
{
    type("TxtWireLeng", "2");
    enter("TxtWireD", "0.5");
    EXPECT_EQ(text("TxtWireS"), "0.196");
    EXPECT_EQ(text("TxtWireOM"), "0.089172");
    EXPECT_EQ(text("TxtWireDCR"), "0.178344");
    EXPECT_EQ(text("TxtWireWeig"), "3.512875");
    EXPECT_EQ(text("TxtAwg"), "24# ");
}

TEST_F(Wire, EnterInTheLengthRecomputesAndTheOhmPerMetreIgnoresTheLength)
{
    enter("TxtWireD", "1");
    enter("TxtWireLeng", "2");
    EXPECT_EQ(text("TxtWireOM"), "0.022293");
    EXPECT_EQ(text("TxtWireDCR"), "0.044586");
    EXPECT_EQ(text("TxtWireWeig"), "14.051500");
}

TEST_F(Wire, TypingTheLengthAloneRecomputesNothing)
{
    enter("TxtWireD", "1");
    type("TxtWireLeng", "2");
    EXPECT_EQ(text("TxtWireDCR"), "0.022293");
}

TEST_F(Wire, TypedComboTextRunsWire1AtEveryKeystroke)
{
    chooseMaterial(1);        // aluminium
    type("TxtWireD", "0.5");  // no Enter: only wire1 will read it
    typeMaterial(U("铜"));
    auto* combo = find<QComboBox>(window, "CmbWire");
    EXPECT_EQ(combo->currentText(), U("铜"));  // not completed to a list entry
    // '铜' names no material: aluminium stays, with the new diameter.
    EXPECT_EQ(text("TxtWireOM"), "0.147771");
    typeMaterial(U("线"), false);
    EXPECT_EQ(combo->currentText(), U("铜线"));
    EXPECT_EQ(text("TxtWireOM"), "0.089172");
    EXPECT_EQ(combo->count(), 4);
}

TEST_F(Wire, UnknownComboTextKeepsTheMaterialAndJoinsNoList)
{
    enter("TxtWireD", "1");
    chooseMaterial(3);
    typeMaterial(U("铜包铝线 10a 10h"));  // lower case: not the 10A/10H row
    pressEnter(find<QComboBox>(window, "CmbWire"));
    focus(field("TxtWireD"));
    auto* combo = find<QComboBox>(window, "CmbWire");
    EXPECT_EQ(combo->currentText(), U("铜包铝线 10a 10h"));
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(text("TxtWireOM"), "0.034089");
    typeMaterial("abc");
    pressEnter(combo);
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(text("TxtWireWeig"), "2.849550");
    // The litz bundle is still computed in the last material named, 15A/15H.
    convertToLitz("0.1");
    EXPECT_EQ(text("TxtLitzDCR"), "0.034089");
    EXPECT_EQ(text("TxtLitzWeig"), "2.849550");
}

TEST_F(Wire, ComboTypedExactlyAsAMaterialSwitchesToIt)
{
    enter("TxtWireD", "1");
    typeMaterial(U("铜包铝线 10A 10H"));
    EXPECT_EQ(text("TxtWireOM"), "0.034943");
    EXPECT_EQ(text("TxtWireWeig"), "2.606200");
}

TEST_F(Wire, LengthAndMaterialLeaveTheAcFieldsAsTheyWere)
{
    enter("TxtF", "100");
    enter("TxtWireD", "1");
    ASSERT_EQ(text("TxtRac"), "1.5120000");
    ASSERT_EQ(text("TxtR"), "0.033707");
    enter("TxtWireLeng", "2");
    chooseMaterial(1);
    EXPECT_EQ(text("TxtWireDCR"), "0.073885");
    EXPECT_EQ(text("TxtRac"), "1.5120000");
    EXPECT_EQ(text("TxtR"), "0.033707");
}

TEST_F(Wire, GaugeToDiameterThenEnterInTheDiameter)
{
    enter("TxtWireD", "1");
    enter("TxtAwg", "20");
    EXPECT_EQ(text("TxtWireD"), "0.81mm");
    EXPECT_EQ(text("TxtWireS"), "0.785");  // nothing else recomputed yet
    EXPECT_EQ(text("TxtAwg"), "20");
    pressEnterIn("TxtWireD");
    EXPECT_EQ(text("TxtWireS"), "0.515");
    EXPECT_EQ(text("TxtWireOM"), "0.033978");
    EXPECT_EQ(text("TxtAwg"), "20# ");
}

struct GaugeCase {
    const char* gauge;
    const char* diameter;
};

class WireGauge : public ConductorWindowTest, public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(WireGauge, EnterInTheGaugeWritesTheDiameter)
{
    type("TxtWireD", "9");
    enter("TxtAwg", GetParam().gauge);
    EXPECT_EQ(text("TxtWireD"), GetParam().diameter);
}

INSTANTIATE_TEST_SUITE_P(Gauges, WireGauge,
                         ::testing::Values(GaugeCase{"1", "7.21mm"}, GaugeCase{"10", "2.56mm"},
                                           GaugeCase{"18# ", "1.02mm"}, GaugeCase{"40", "0.08mm"},
                                           GaugeCase{"65", "0mm"}, GaugeCase{"0", ""},
                                           GaugeCase{"-3", ""}, GaugeCase{"", ""},
                                           GaugeCase{"abc", ""}));

TEST_F(Wire, CurrentDensityFromTheCurrentAndBack)
{
    enter("TxtWireD", "1");
    enter("TxtI", "10");
    EXPECT_EQ(text("TxtJ"), "12.74");
    enter("TxtJ", "4");
    EXPECT_EQ(text("TxtWireD"), "1.79");
    EXPECT_EQ(text("TxtWireS"), "0.785");  // nothing else recomputed
    enter("TxtI", "1");
    enter("TxtJ", "4");
    EXPECT_EQ(text("TxtWireD"), "0.57");
}

TEST_F(Wire, NoCrossSectionGivesNoCurrentDensity)
{
    // After load the cross-section reads 0.000.
    type("TxtJ", "5");
    enter("TxtI", "10");
    EXPECT_EQ(text("TxtJ"), "");
}

struct DensityFault {
    const char* current;
    const char* density;
};

class WireDensityFault : public ConductorWindowTest,
                         public ::testing::WithParamInterface<DensityFault> {};

TEST_P(WireDensityFault, LeavesTheDiameterAsItWas)
{
    type("TxtWireD", "1.5");
    type("TxtI", GetParam().current);
    enter("TxtJ", GetParam().density);
    EXPECT_EQ(text("TxtWireD"), "1.5");
    EXPECT_EQ(text("TxtI"), GetParam().current);
    EXPECT_EQ(text("TxtJ"), GetParam().density);
}

INSTANTIATE_TEST_SUITE_P(Faults, WireDensityFault,
                         ::testing::Values(DensityFault{"10", "0"}, DensityFault{"10", ""},
                                           DensityFault{"-10", "4"}, DensityFault{"10", "-4"},
                                           DensityFault{"1e39", "4"}));

TEST_F(Wire, EnterWithModifiersAndTheKeypadEnterCountsAsEnter)
{
    type("TxtWireD", "1");
    pressEnter(field("TxtWireD"), Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(text("TxtWireS"), "0.785");
    type("TxtWireD", "0.5");
    QTest::keyClick(field("TxtWireD"), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(text("TxtWireS"), "0.196");
}

TEST_F(Wire, EnterInTheDiameterCopiesTheCrossSectionToTheHiddenFoil)
{
    enter("TxtWireD", "0.5");
    EXPECT_EQ(text("TxtFoilS"), "0.196");
    EXPECT_FALSE(field("TxtFoilS")->isVisible());
}

TEST_F(Wire, TooLargeADiameterStopsEnterBeforeItWrites)
{
    enter("TxtWireD", "1");
    enter("TxtF", "100");
    enter("TxtWireD", "1e39");  // beyond single precision: the cross-section step faults
    EXPECT_EQ(text("TxtWireS"), "0.785");
    EXPECT_EQ(text("TxtWireOM"), "0.022293");
    EXPECT_EQ(text("TxtFoilS"), "0.785");
    EXPECT_EQ(text("TxtRac"), "1.51");
    EXPECT_EQ(text("TxtR"), "0.033707");
}

// Full-width digits, points and signs of a Chinese input method read as 0-9, '.', '+' and '-'
// (they read as 0 before), typed key by key or pasted; the field keeps what was entered.
struct FullWidthEntry {
    const char* name;
    const char* field;
    const char* entered;
    bool pasted;
    std::vector<std::pair<const char*, const char*>> results;
};

void PrintTo(const FullWidthEntry& c, std::ostream* os) { *os << c.name; }

class WireFullWidth : public ConductorWindowTest,
                      public ::testing::WithParamInterface<FullWidthEntry> {};

TEST_P(WireFullWidth, ReadsAsItsAsciiForm)
{
    const FullWidthEntry& c = GetParam();
    if (c.pasted) {
        QLineEdit* f = field(c.field);
        focus(f);
        QApplication::clipboard()->setText(U(c.entered));
        pressKey(f, Qt::Key_V, Qt::ControlModifier);
        pressEnterIn(c.field);
    } else {
        enter(c.field, U(c.entered));
    }
    EXPECT_EQ(text(c.field), U(c.entered));
    for (const auto& [name, expected] : c.results)
        EXPECT_EQ(text(name), U(expected)) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, WireFullWidth,
    ::testing::Values(
        FullWidthEntry{"Diameter",
                       "TxtWireD",
                       "１",
                       false,
                       {{"TxtWireS", "0.785"},
                        {"TxtWireOM", "0.022293"},
                        {"TxtWireWeig", "7.025750"},
                        {"TxtAwg", "18# "},
                        {"TxtFoilS", "0.785"}}},
        FullWidthEntry{"PastedDiameterWithUnit",
                       "TxtWireD",
                       "＋０．８１ｍｍ",
                       true,
                       {{"TxtWireS", "0.515"}, {"TxtAwg", "20# "}}},
        FullWidthEntry{"Gauge", "TxtAwg", "２０", false, {{"TxtWireD", "0.81mm"}}},
        FullWidthEntry{
            "Frequency", "TxtF", "１００", false, {{"TxtHfT", "0.209"}, {"TxtHftMax", "0.418"}}},
        FullWidthEntry{"PastedDepth",
                       "TxtHfT",
                       "０．２０９",
                       true,
                       {{"TxtF", "100.0"}, {"TxtHftMax", "0.418"}}},
        FullWidthEntry{"NegativeDepth", "TxtHfT", "－０．２", false, {{"TxtHftMax", "-0.400"}}},
        FullWidthEntry{"DepthInExponentForm",
                       "TxtHfT",
                       "２．０９Ｅ－１",
                       false,
                       {{"TxtF", "100.0"}, {"TxtHftMax", "0.418"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace conductor_test
