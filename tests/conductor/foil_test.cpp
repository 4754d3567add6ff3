// SPDX-License-Identifier: GPL-3.0-or-later
// The foil frame: width or thickness from the cross-section, copper weight and resistance,
// the cross-section of the rounded width on Enter in the length.

#include "tests/conductor/conductor_fixture.h"

namespace conductor_test {
namespace {

using namespace testing_support;

class Foil : public ConductorWindowTest {
protected:
    void SetUp() override
    {
        ConductorWindowTest::SetUp();
        enter("TxtWireD", "0.5");  // copies 0.196 into the foil's cross-section
        clickOption("Option2");
    }
    void expectFoil(const char* thickness, const char* width, const char* section,
                    const char* weight, const char* resistance)
    {
        EXPECT_EQ(text("TxtFoilTh"), thickness);
        EXPECT_EQ(text("TxtFoilWd"), width);
        EXPECT_EQ(text("TxtFoilS"), section);
        EXPECT_EQ(text("TxtFoilWeig"), weight);
        EXPECT_EQ(text("TxtFoilDCR"), resistance);
    }
};

struct FoilCase {
    const char* section;  // typed over the copied 0.196, or nullptr to keep it
    const char* length;
    const char* thickness;  // typed
    const char* width;      // typed
    const char* enterIn;
    // expected
    const char* th;
    const char* wd;
    const char* s;
    const char* weight;
    const char* resistance;
};

class FoilEnter : public Foil, public ::testing::WithParamInterface<FoilCase> {};

TEST_P(FoilEnter, GivesTheOtherSideWeightAndResistance)
{
    const FoilCase& c = GetParam();
    if (c.section)
        type("TxtFoilS", c.section);
    type("TxtFoilLeng", c.length);
    type("TxtFoilTh", c.thickness);
    type("TxtFoilWd", c.width);
    pressEnterIn(c.enterIn);
    expectFoil(c.th, c.wd, c.s, c.weight, c.resistance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FoilEnter,
    ::testing::Values(
        // Width from the thickness, 3.920 to one decimal; the copied section stays.
        FoilCase{nullptr, "1", "0.05", "", "TxtFoilTh", "0.05", "3.9", "0.196", "1.754",
                 "0.089286"},
        // The length: the section of the rounded width replaces the copied one.
        FoilCase{nullptr, "1", "0.05", "", "TxtFoilLeng", "0.05", "3.9", "0.195", "1.745",
                 "0.089744"},
        FoilCase{nullptr, "1", "0.1", "", "TxtFoilLeng", "0.1", "2.0", "0.200", "1.790",
                 "0.087500"},
        // Thickness from the width: 0.039 to one decimal.
        FoilCase{nullptr, "1", "", "5", "TxtFoilWd", "0.0", "5", "0.196", "1.754", "0.089286"},
        FoilCase{nullptr, "2", "0.05", "", "TxtFoilTh", "0.05", "3.9", "0.196", "3.508",
                 "0.178571"},
        FoilCase{"10", "1", "0.5", "", "TxtFoilTh", "0.5", "20.0", "10", "89.500", "0.001750"},
        // No thickness: no width; weight and resistance from the section.
        FoilCase{nullptr, "1", "0", "7", "TxtFoilTh", "0", "", "0.196", "1.754", "0.089286"},
        FoilCase{nullptr, "1", "", "7", "TxtFoilTh", "", "", "0.196", "1.754", "0.089286"},
        FoilCase{nullptr, "1", "7", "-1", "TxtFoilWd", "", "-1", "0.196", "1.754", "0.089286"},
        // No or a negative section: no resistance.
        FoilCase{"", "1", "0.05", "", "TxtFoilTh", "0.05", "0.0", "", "0.000", ""},
        FoilCase{"0", "1", "0.05", "", "TxtFoilTh", "0.05", "0.0", "0", "0.000", ""},
        FoilCase{"-0.196", "1", "0.05", "", "TxtFoilTh", "0.05", "-3.9", "-0.196", "-1.754", ""},
        // The length with no thickness overwrites the copied section with 0.000.
        FoilCase{nullptr, "1", "", "7", "TxtFoilLeng", "", "", "0.000", "0.000", ""}));

TEST_F(Foil, IsCopperWhateverTheWireIs)
{
    chooseMaterial(1);
    clickOption("Option2");
    enter("TxtFoilTh", "0.05");
    expectFoil("0.05", "3.9", "0.196", "1.754", "0.089286");
    chooseMaterial(3);
    enter("TxtFoilTh", "0.05");
    expectFoil("0.05", "3.9", "0.196", "1.754", "0.089286");
}

TEST_F(Foil, EnterInTheWireDiameterCopiesTheCrossSectionAgain)
{
    enter("TxtFoilTh", "0.05");
    pressEnterIn("TxtFoilLeng");
    ASSERT_EQ(text("TxtFoilS"), "0.195");
    enter("TxtWireD", "1");
    EXPECT_EQ(text("TxtFoilS"), "0.785");
    EXPECT_EQ(text("TxtFoilWd"), "3.9");  // the foil's own results wait for its events
}

}  // namespace
}  // namespace conductor_test
