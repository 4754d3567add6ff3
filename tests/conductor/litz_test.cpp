// SPDX-License-Identifier: GPL-3.0-or-later
// The litz frame: strand count and bundle from a strand diameter (typed, Enter, or a change
// written by the reverse conversion), the reverse conversion from a count, and its faults.

#include <QTest>

#include "tests/conductor/conductor_fixture.h"

namespace conductor_test {
namespace {

using namespace testing_support;

class Litz : public ConductorWindowTest {
protected:
    void SetUp() override
    {
        ConductorWindowTest::SetUp();
        clickOption("Option1");
    }
    void expectBundle(const char* count, const char* section, const char* resistance,
                      const char* weight)
    {
        EXPECT_EQ(text("TxtLitzP"), count);
        EXPECT_EQ(text("TxtLitzS"), section);
        EXPECT_EQ(text("TxtLitzDCR"), resistance);
        EXPECT_EQ(text("TxtLitzWeig"), weight);
    }
};

struct StrandCase {
    int material;
    const char* wire;
    const char* length;
    const char* strand;
    const char* count;
    const char* section;
    const char* resistance;
    const char* weight;
};

class LitzStrand : public Litz, public ::testing::WithParamInterface<StrandCase> {};

TEST_P(LitzStrand, TypedStrandDiameterGivesTheBundle)
{
    const StrandCase& c = GetParam();
    if (c.material)
        chooseMaterial(c.material);
    enter("TxtWireD", c.wire);
    type("TxtLitzLeng", c.length);
    type("TxtLitzD", c.strand);  // the change runs the conversion; no Enter needed
    expectBundle(c.count, c.section, c.resistance, c.weight);
}

INSTANTIATE_TEST_SUITE_P(
    Strands, LitzStrand,
    ::testing::Values(StrandCase{0, "1", "1", "0.1", "100", "0.785", "0.022293", "7.025750"},
                      StrandCase{0, "1", "1", "0.3", "11", "0.778", "0.022518", "6.955493"},
                      StrandCase{0, "1", "2", "0.05", "400", "0.785", "0.044586", "14.051500"},
                      StrandCase{1, "1", "1", "0.1", "100", "0.785", "0.036943", "2.119500"},
                      StrandCase{2, "1", "1", "0.1", "100", "0.785", "0.034943", "2.606200"},
                      StrandCase{0, "2", "1", "0.1", "400", "3.142", "0.005573", "28.103000"},
                      StrandCase{0, "", "1", "0.1", "0", "0.000", "", "0.000000"},
                      StrandCase{0, "1", "1", "0", "", "0.000", "", "0.000000"},
                      StrandCase{0, "1", "1", "-0.1", "", "0.000", "", "0.000000"}));

TEST_F(Litz, TypingTheStrandDiameterKeyByKeyConvertsAtEachKeystroke)
{
    enter("TxtWireD", "1");
    QLineEdit* strand = field("TxtLitzD");
    focus(strand);
    strand->selectAll();
    QTest::keyClick(strand, '0');
    expectBundle("", "0.000", "", "0.000000");
    QTest::keyClick(strand, '.');
    expectBundle("", "0.000", "", "0.000000");
    QTest::keyClick(strand, '1');
    expectBundle("100", "0.785", "0.022293", "7.025750");
}

TEST_F(Litz, EnterInTheStrandDiameterOrTheLengthConvertsWithTheWireAsItStands)
{
    enter("TxtWireD", "1");
    type("TxtLitzD", "0.1");
    enter("TxtWireD", "2");  // reaches the bundle only at its next event
    expectBundle("100", "0.785", "0.022293", "7.025750");
    pressEnterIn("TxtLitzD");
    expectBundle("400", "3.142", "0.005573", "28.103000");
    enter("TxtLitzLeng", "3");
    expectBundle("400", "3.142", "0.016720", "84.309000");
}

TEST_F(Litz, BundleFollowsTheMaterialOnlyAtItsOwnEvents)
{
    enter("TxtWireD", "1");
    type("TxtLitzD", "0.1");
    chooseMaterial(1);
    EXPECT_EQ(text("TxtLitzDCR"), "0.022293");
    enter("TxtLitzLeng", "1");
    EXPECT_EQ(text("TxtLitzDCR"), "0.036943");
    EXPECT_EQ(text("TxtLitzWeig"), "2.119500");
}

TEST_F(Litz, CountGivesTheStrandDiameterAndTheCountIsRecomputed)
{
    enter("TxtWireD", "1");
    enter("TxtLitzP", "7");
    EXPECT_EQ(text("TxtLitzD"), "0.38");
    expectBundle("7", "0.794", "0.022055", "7.101628");
}

TEST_F(Litz, RecomputedCountReplacesTheTypedCount)
{
    enter("TxtWireD", "2");
    enter("TxtLitzP", "150");
    EXPECT_EQ(text("TxtLitzD"), "0.16");
    expectBundle("156", "3.136", "0.005582", "28.058035");
}

TEST_F(Litz, UnchangedStrandDiameterKeepsTheTypedCount)
{
    enter("TxtWireD", "1");
    enter("TxtLitzP", "7");
    ASSERT_EQ(text("TxtLitzD"), "0.38");
    enter("TxtLitzLeng", "2");
    type("TxtLitzLeng", "5");  // typed only: a conversion would use it
    enter("TxtLitzP", "7.1");  // 1 / sqrt(7.1) is 0.38 again
    EXPECT_EQ(text("TxtLitzD"), "0.38");
    EXPECT_EQ(text("TxtLitzP"), "7.1");
    EXPECT_EQ(text("TxtLitzDCR"), "0.044110");
}

struct CountFault {
    const char* count;
};

class LitzCountFault : public Litz, public ::testing::WithParamInterface<CountFault> {};

TEST_P(LitzCountFault, LeavesEveryLitzFieldAsItWas)
{
    enter("TxtWireD", "1");
    type("TxtLitzD", "0.3");
    enter("TxtLitzP", GetParam().count);
    EXPECT_EQ(text("TxtLitzD"), "0.3");
    expectBundle(GetParam().count, "0.778", "0.022518", "6.955493");
}

INSTANTIATE_TEST_SUITE_P(Counts, LitzCountFault,
                         ::testing::Values(CountFault{"0"}, CountFault{""}, CountFault{"-4"},
                                           CountFault{"abc"}));

}  // namespace
}  // namespace conductor_test
