// SPDX-License-Identifier: GPL-3.0-or-later
// The air-gap calculator, driven through its fields and its button. Expected texts were worked
// out independently: AL = L x 1000 / N^2, Ue = trunc(AL x Le / Ae / 1.257),
// gap = (2300 - Ue) x Le / (Ue x 2300) with three decimals rounded half away from zero.

#include "tests/support/main_window_fixture.h"

class AirGapTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        choose(3);  // "气隙"
        ASSERT_TRUE(widget("Frame3")->isVisible());
    }
    void compute() { clickWidget("Command1"); }
};

struct Gap {
    const char* name;
    std::vector<Entry> entries;
    const char* ue;
    const char* gap;
};

class AirGapResultTest : public AirGapTest, public ::testing::WithParamInterface<Gap> {};

TEST_P(AirGapResultTest, ButtonWritesPermeabilityGapAndBanner)
{
    const Gap& g = GetParam();
    type(g.entries);
    compute();
    EXPECT_EQ(text("txtUe"), g.ue);
    EXPECT_EQ(text("txtGap"), g.gap);
    EXPECT_EQ(text("Text3"), std::string("Gap:") + g.gap + "mm");
}

INSTANTIATE_TEST_SUITE_P(
    AirGap, AirGapResultTest,
    ::testing::Values(
        // AL 110, Ue 117.29... written as 117, and the gap is taken from 117.
        Gap{"Defaults", {}, "117", "0.364"},
        Gap{"Inductance1000", {{"txtL", "1000"}}, "106", "0.404"},
        Gap{"Inductance470Turns50", {{"txtL", "470"}, {"txtTurns", "50"}}, "200", "0.205"},
        // Above 2300 the gap turns negative.
        Gap{"TenTurns", {{"txtTurns", "10"}}, "11728", "-0.016"},
        Gap{"OtherCore",
            {{"txtL", "5000"}, {"txtTurns", "30"}, {"txtLe", "60"}, {"txtAE", "50"}},
            "5303",
            "-0.015"},
        Gap{"NegativeSection", {{"txtAE", "-33.5"}}, "-117", "-0.403"},
        Gap{"InductanceWithUnit", {{"txtL", "1100uH"}}, "117", "0.364"},
        Gap{"InductanceWithBlank", {{"txtL", "1 100"}}, "117", "0.364"},
        // Full-width digits read as digits, no longer as 0.
        Gap{"FullWidthTyped", {{"txtL", "１０００"}, {"txtTurns", "１００"}}, "106", "0.404"},
        Gap{"FullWidthPasted",
            {{"txtL", "１１００ｕＨ", true},
             {"txtLe", "４４．９", true},
             {"txtAE", "３３．５", true}},
            "117",
            "0.364"}),
    [](const auto& info) { return std::string(info.param.name); });

struct GapFault {
    const char* name;
    std::vector<Entry> entries;
    const char* ue;  // what txtUe shows afterwards
};

class AirGapFaultTest : public AirGapTest, public ::testing::WithParamInterface<GapFault> {};

TEST_P(AirGapFaultTest, StopsAtTheFaultingStepAndKeepsTheRest)
{
    compute();
    ASSERT_EQ(text("txtGap"), "0.364");
    type(GetParam().entries);
    compute();
    EXPECT_EQ(text("txtUe"), GetParam().ue);
    EXPECT_EQ(text("txtGap"), "0.364");
    EXPECT_EQ(text("Text3"), "Gap:0.364mm");
    // The window goes on working.
    type({{"txtL", "1000"}, {"txtTurns", "100"}, {"txtAE", "33.5"}, {"txtLe", "44.9"}});
    compute();
    EXPECT_EQ(text("txtUe"), "106");
    EXPECT_EQ(text("txtGap"), "0.404");
}

INSTANTIATE_TEST_SUITE_P(
    AirGap, AirGapFaultTest,
    ::testing::Values(GapFault{"NoTurns", {{"txtTurns", "0"}}, "117"},
                      GapFault{"TurnsNotANumber", {{"txtTurns", "abc"}}, "117"},
                      GapFault{"NoSection", {{"txtAE", "0"}}, "117"},
                      // AL 0.1 gives Ue 0.106..., truncated to 0: written, then the gap divides
                      // by it.
                      GapFault{"PermeabilityTruncatesToZero", {{"txtL", "1"}}, "0"},
                      GapFault{"TurnsSquaredUnderflow", {{"txtTurns", "1e-200"}}, "117"},
                      GapFault{"InductanceOverflow", {{"txtL", "1e307"}}, "117"},
                      GapFault{"InductanceBeyondADouble",
                               {{"txtL", "9999999999999999999999999999999999999999e300", true}},
                               "117"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AirGapTest, EditsAfterwardsAndHidingTheFrameKeepTheResults)
{
    compute();
    type({{"txtL", "470"}, {"txtTurns", "50"}});
    EXPECT_EQ(text("txtUe"), "117");
    EXPECT_EQ(text("txtGap"), "0.364");
    choose(0);
    EXPECT_FALSE(widget("Frame3")->isVisible());
    choose(3);
    EXPECT_EQ(text("txtL"), "470");
    EXPECT_EQ(text("txtUe"), "117");
    EXPECT_EQ(text("txtGap"), "0.364");
    EXPECT_EQ(text("Text3"), "Gap:0.364mm");
}

TEST_F(AirGapTest, ResultFieldsAcceptTypingAndNothingFollows)
{
    compute();
    type({{"txtUe", "500"}, {"txtGap", "1.5"}});
    EXPECT_EQ(text("txtUe"), "500");
    EXPECT_EQ(text("txtGap"), "1.5");
    EXPECT_EQ(text("Text3"), "Gap:0.364mm");
    // The next click computes afresh from the inputs.
    compute();
    EXPECT_EQ(text("txtUe"), "117");
    EXPECT_EQ(text("txtGap"), "0.364");
}

TEST_F(AirGapTest, SpaceOnTheFocusedButtonComputes)
{
    QWidget* button = widget("Command1");
    testing_support::focus(button);
    testing_support::pressKey(button, Qt::Key_Space);
    EXPECT_EQ(text("txtUe"), "117");
    EXPECT_EQ(text("txtGap"), "0.364");
}

TEST_F(AirGapTest, BannerShowsWhicheverResultCameLast)
{
    choose(0);
    clickWidget("Option1(1)");
    ASSERT_EQ(text("Text3"), "Ls:9.1337uH");
    choose(3);
    compute();
    EXPECT_EQ(text("Text3"), "Gap:0.364mm");
    choose(0);
    clickWidget("Option1(1)");
    EXPECT_EQ(text("Text3"), "Ls:9.1337uH");
}
