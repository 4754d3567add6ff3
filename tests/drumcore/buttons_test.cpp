// SPDX-License-Identifier: GPL-3.0-or-later
// The two buttons through the real widgets: "算AL和匝数" (AL, turns, wire, resistance,
// weight) and "算U值" (AL from the turns, permeability), for both core types, with the
// steps they skip and the faults that end them. Expected texts worked out independently
// from the formulas and the rounding rules.

#include "tests/drumcore/drumcore_fixture.h"

namespace {

const std::string kLfCr = "\n\r";

struct ButtonCase {
    const char* name;
    const char* button;
    int coreType;        // list entry of CORETYPE
    bool afterCommand1;  // "算AL和匝数" clicked with the default texts first
    FieldTexts entries;  // typed before the click
    FieldTexts written;  // the texts the click writes; every other field keeps its text
};

const FieldTexts kDrumResults = {
    {18, "41.7"}, {20, "10.6"}, {21, "0.761"}, {23, "0.0075"}, {24, "0.779" + kLfCr}};
const FieldTexts kRodResults = {
    {18, "31.6"}, {20, "12.2"}, {21, "0.249"}, {23, "0.1127"}, {24, "0.133" + kLfCr}};

const ButtonCase kCases[] = {
    // AL and turns.
    {"DrumDefaults", "Command1", 0, false, {}, kDrumResults},
    {"RodDefaults", "Command1", 1, false, {}, kRodResults},
    {"DrumUeZeroSkipsTurnsWireAndResistance",
     "Command1",
     0,
     false,
     {{17, "0"}},
     {{18, "0.0"}, {24, "0.000" + kLfCr}}},
    {"TextThatIsNoNumberReadsZero",
     "Command1",
     0,
     false,
     {{17, "abc"}},
     {{18, "0.0"}, {24, "0.000" + kLfCr}}},
    {"RodUeZeroEndsDividingByNoTurns", "Command1", 1, false, {{17, "0"}}, {{18, "0.0"}}},
    {"DrumABelowBEndsAtTheWire", "Command1", 0, true, {{1, "3"}}, {{18, "63.6"}, {20, "8.6"}}},
    {"TypedZeroWireSkipsTheResistance",
     "Command1",
     0,
     false,
     {{17, "0"}, {20, "0"}, {21, "0"}, {23, "9.9"}},
     {{18, "0.0"}, {24, "0.000" + kLfCr}}},
    {"TypedTurnsServeWhereTurnsAreSkipped",
     "Command1",
     0,
     false,
     {{17, "0"}, {20, "12"}},
     {{18, "0.0"}, {21, "0.716"}, {23, "0.0096"}, {24, "0.780" + kLfCr}}},
    {"ZeroMagneticPathEndsAtTheAl", "Command1", 0, true, {{4, "-4.5"}}, {}},
    {"RodZeroLengthEndsAtTheAl", "Command1", 1, true, {{4, "0"}}, {}},
    {"NegativeInductanceEndsAtTheTurns", "Command1", 0, false, {{19, "-4.7"}}, {{18, "41.7"}}},
    {"OverflowEndsAtTheAl", "Command1", 0, true, {{17, "1E308"}}, {}},
    {"NumberBeyondADoubleEndsAtTheAl", "Command1", 0, true, {{17, std::string(400, '9')}}, {}},
    // Full-width digits and points read as digits, no longer as 0 (which ended the rod core
    // at its AL); the fields keep them as typed.
    {"DrumFullWidth",
     "Command1",
     0,
     false,
     {{1, "８"}, {2, "３．５"}, {4, "１０"}, {6, "６．３"}, {17, "５００"}, {19, "４．７"}},
     kDrumResults},
    {"RodFullWidth",
     "Command1",
     1,
     false,
     {{1, "８"}, {2, "３．５"}, {4, "１０"}, {17, "５００"}, {19, "４．７"}},
     kRodResults},

    // Permeability.
    {"UeDrumAfterCommand1", "Command3", 0, true, {}, {{18, "42"}, {17, "504"}}},
    {"UeRodAfterCommand1", "Command3", 1, true, {}, {{18, "32"}, {17, "506.7"}}},
    {"UeDrumWithoutTurnsKeepsTheAl", "Command3", 0, false, {{18, "41.7"}}, {{17, "500"}}},
    {"UeRodWithoutTurnsKeepsTheAl", "Command3", 1, false, {{18, "31.6"}}, {{17, "500.4"}}},
    {"UeHalfAlGoesToEven",
     "Command3",
     0,
     false,
     {{19, "1.25"}, {20, "10"}},
     {{18, "12"}, {17, "144"}}},
    {"UeWithNothingToWorkWith", "Command3", 0, false, {}, {{17, "0"}}},
    {"UeDrumZeroPoleEndsAtTheUe", "Command3", 0, false, {{2, "0"}, {20, "10"}}, {{18, "47"}}},
    {"UeRodZeroDiameterEndsAtTheUe", "Command3", 1, false, {{1, "0"}, {20, "10"}}, {{18, "47"}}},
    {"UeFullWidthTurns", "Command3", 0, false, {{20, "１０．６"}}, {{18, "42"}, {17, "504"}}},
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class ButtonTest : public DrumCoreTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonTest, WritesItsStepsAndKeepsTheRest)
{
    const ButtonCase& c = GetParam();
    chooseCoreType(c.coreType);
    if (c.afterCommand1)
        clickOn("Command1");
    type(c.entries);
    const FieldTexts before = texts();
    clickOn(c.button);
    EXPECT_EQ(texts(), with(before, c.written));
    // The window stays usable: the next click computes again.
    type({{1, "8"}, {2, "3.5"}, {4, "10"}, {17, "500"}, {19, "4.7"}});
    clickOn("Command1");
    EXPECT_EQ(texts(), with(texts(), c.coreType == 0 ? kDrumResults : kRodResults));
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrumCoreTest, AlFromUeButtonFeedsTheTurnsOfTheEnterKey)
{
    clickOn("Command1");
    clickOn("Command3");
    ASSERT_EQ(text(18), "42");
    enterIn(19);
    EXPECT_EQ(text(20), "10.6");  // sqrt(4700 / 42), from the whole-number AL
    EXPECT_EQ(text(21), "0.761");
}

}  // namespace
