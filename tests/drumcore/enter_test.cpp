// SPDX-License-Identifier: GPL-3.0-or-later
// Enter in the fields: one step of the chain at a time, then on to the field with the next
// index; a fault ends the step quietly and the focus stays.

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "tests/drumcore/drumcore_fixture.h"

using namespace testing_support;

namespace {

const std::string kLfCr = "\n\r";

struct EnterCase {
    const char* name;
    int coreType;
    bool afterCommand1;  // "算AL和匝数" clicked with the default texts first
    FieldTexts entries;  // typed first
    int index;           // the field Enter is pressed in
    FieldTexts written;  // every other field keeps its text
    int focusAfter;
};

const EnterCase kCases[] = {
    {"UeGivesAlDrum", 0, false, {}, 17, {{18, "41.7"}}, 18},
    // The rod core's AL by Enter is the button's (length D and 0.01): 31.6, no longer 902.2.
    {"UeGivesAlRod", 1, false, {}, 17, {{18, "31.6"}}, 18},
    {"InductanceGivesTurnsAndWireDrum",
     0,
     false,
     {{18, "41.7"}},
     19,
     {{20, "10.6"}, {21, "0.761"}},
     20},
    // From the rod core's AL as Enter now computes it: N 12.2 and d 0.249, no longer 2.3 and
    // 1.323.
    {"InductanceGivesTurnsAndWireRod",
     1,
     false,
     {{18, "31.6"}},
     19,
     {{20, "12.2"}, {21, "0.249"}},
     20},
    {"InductanceWithATypedAlRod", 1, false, {{18, "902.2"}}, 19, {{20, "2.3"}, {21, "1.323"}}, 20},
    {"InductanceUsesAWholeNumberAl", 0, false, {{18, "42"}}, 19, {{20, "10.6"}, {21, "0.761"}}, 20},
    // Full-width digits and points read as digits, no longer as 0.
    {"FullWidthUe", 0, false, {{17, "５００"}}, 17, {{18, "41.7"}}, 18},
    {"FullWidthAlAndInductance",
     1,
     false,
     {{18, "３１．６"}, {19, "４．７"}},
     19,
     {{20, "12.2"}, {21, "0.249"}},
     20},
    {"FullWidthWire",
     0,
     false,
     {{20, "１０．６"}, {21, "０．７６１"}},
     21,
     {{23, "0.0075"}, {24, "0.779" + kLfCr}},
     21},
    {"InductanceUsesATypedAl", 0, false, {{18, "50"}}, 19, {{20, "9.7"}, {21, "0.796"}}, 20},
    {"WireGivesResistanceAndWeightDrum",
     0,
     false,
     {{20, "10.6"}, {21, "0.761"}},
     21,
     {{23, "0.0075"}, {24, "0.779" + kLfCr}},
     21},
    {"WireGivesResistanceAndWeightRod",
     1,
     false,
     {{20, "2.3"}, {21, "1.323"}},
     21,
     {{23, "0.0008"}, {24, "0.710" + kLfCr}},
     21},
    {"NegativeWireGivesPositiveResults",
     0,
     false,
     {{20, "10.6"}, {21, "-0.761"}},
     21,
     {{23, "0.0075"}, {24, "0.779" + kLfCr}},
     21},

    // Faults: nothing after the fault is written, the focus stays.
    {"InductanceWithoutAl", 0, false, {}, 19, {}, 19},
    {"InductanceAndAlOfOppositeSigns", 0, false, {{18, "41.7"}, {19, "-4.7"}}, 19, {}, 19},
    {"ZeroInductanceWritesNoWire", 0, true, {{19, "0"}}, 19, {{20, "0.0"}}, 19},
    {"ZeroInductanceWritesNoWireRod", 1, true, {{19, "0"}}, 19, {{20, "0.0"}}, 19},
    {"DrumABelowBWritesNoWire", 0, true, {{1, "3"}, {19, "10"}}, 19, {{20, "15.5"}}, 19},
    {"DrumZeroMagneticPath", 0, true, {{4, "-4.5"}}, 17, {}, 17},
    // The rod core's AL divides by its length (field 4), no longer by field 2.
    {"RodZeroLength", 1, true, {{4, "0"}}, 17, {}, 17},
    {"RodZeroPoleIsNoFault", 1, true, {{2, "0"}}, 17, {}, 18},
    {"ZeroWire", 0, true, {{21, "0"}}, 21, {}, 21},
    {"NumberBeyondADouble", 0, true, {{17, "1E999"}}, 17, {}, 17},

    // Fields that only move the focus on, or keep it.
    {"ModelMovesOn", 0, false, {}, 0, {}, 1},
    {"AMovesOn", 0, false, {}, 1, {}, 2},
    {"BMovesOn", 0, false, {}, 2, {}, 3},
    {"CMovesOn", 0, false, {}, 3, {}, 4},
    {"DMovesOn", 0, false, {}, 4, {}, 5},
    {"EMovesOn", 0, false, {}, 5, {}, 6},
    {"WidthStays", 0, true, {}, 6, {}, 6},
    {"AlMovesOnWithoutTurns", 0, true, {{18, "100"}}, 18, {}, 19},
    {"TurnsMoveOnWithoutWire", 0, true, {{20, "20"}}, 20, {}, 21},
    {"ResistanceMovesOn", 0, true, {}, 23, {}, 24},
    {"WeightStays", 0, true, {}, 24, {}, 24},
};

void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }

class EnterTest : public DrumCoreTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterTest, ComputesItsStepAndMovesOn)
{
    const EnterCase& c = GetParam();
    chooseCoreType(c.coreType);
    if (c.afterCommand1)
        clickOn("Command1");
    type(c.entries);
    const FieldTexts before = texts();
    enterIn(c.index);
    EXPECT_EQ(texts(), with(before, c.written));
    EXPECT_EQ(focusedField(), c.focusAfter);
    if (c.focusAfter != c.index) {
        // Arriving by Enter selects the whole text.
        EXPECT_EQ(field(c.focusAfter)->selectedText(), field(c.focusAfter)->text());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EnterTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct EnterKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const EnterKey& k, std::ostream* os) { *os << k.name; }

class EnterKeyTest : public DrumCoreTest, public ::testing::WithParamInterface<EnterKey> {};

TEST_P(EnterKeyTest, ActsAsEnter)
{
    QLineEdit* ue = field(17);
    focus(ue);
    pressKey(ue, GetParam().key, GetParam().modifiers);
    EXPECT_EQ(text(17), "500");  // the key itself does not reach the text
    EXPECT_EQ(text(18), "41.7");
    EXPECT_EQ(focusedField(), 18);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EnterKeyTest,
    ::testing::Values(EnterKey{"Return", Qt::Key_Return, Qt::NoModifier},
                      EnterKey{"ShiftReturn", Qt::Key_Return, Qt::ShiftModifier},
                      EnterKey{"CtrlReturn", Qt::Key_Return, Qt::ControlModifier},
                      EnterKey{"AltReturn", Qt::Key_Return, Qt::AltModifier},
                      EnterKey{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier},
                      EnterKey{"ShiftKeypadEnter", Qt::Key_Enter,
                               Qt::KeypadModifier | Qt::ShiftModifier}),
    [](const auto& info) { return std::string(info.param.name); });

// The keyboard-only way the frame's tooltip describes: a value, Enter, the next value...
// For both core types the walk gives what the button "算AL和匝数" gives.
struct Walk {
    const char* name;
    int coreType;
    const char *al, *turns, *wire, *resistance, *weight;
};

void PrintTo(const Walk& w, std::ostream* os) { *os << w.name; }

class EnterWalkTest : public DrumCoreTest, public ::testing::WithParamInterface<Walk> {};

TEST_P(EnterWalkTest, GivesTheButtonsResults)
{
    const Walk& w = GetParam();
    chooseCoreType(w.coreType);
    enterIn(17);
    ASSERT_EQ(focusedField(), 18);
    EXPECT_EQ(field(18)->selectedText(), QString::fromUtf8(w.al));
    pressEnter(QApplication::focusWidget());
    ASSERT_EQ(focusedField(), 19);
    EXPECT_EQ(field(19)->selectedText(), QStringLiteral("4.7"));
    pressEnter(QApplication::focusWidget());
    ASSERT_EQ(focusedField(), 20);
    EXPECT_EQ(field(20)->selectedText(), QString::fromUtf8(w.turns));
    pressEnter(QApplication::focusWidget());
    ASSERT_EQ(focusedField(), 21);
    EXPECT_EQ(field(21)->selectedText(), QString::fromUtf8(w.wire));
    pressEnter(QApplication::focusWidget());
    EXPECT_EQ(focusedField(), 21);
    const FieldTexts walked = texts();
    EXPECT_EQ(
        walked,
        with(
            defaultTexts(),
            {{18, w.al}, {20, w.turns}, {21, w.wire}, {23, w.resistance}, {24, w.weight + kLfCr}}));
    // The button gives the same.
    type({{18, ""}, {20, ""}, {21, ""}, {23, ""}, {24, ""}});
    clickOn("Command1");
    EXPECT_EQ(texts(), walked);
}

INSTANTIATE_TEST_SUITE_P(
    CoreTypes, EnterWalkTest,
    ::testing::Values(Walk{"Drum", 0, "41.7", "10.6", "0.761", "0.0075", "0.779"},
                      // The rod core's walk now agrees with its button: AL 31.6, N 12.2 and
                      // d 0.249, no longer 902.2, 2.3 and 1.323.
                      Walk{"Rod", 1, "31.6", "12.2", "0.249", "0.1127", "0.133"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrumCoreTest, APastedFullWidthPermeabilityGivesTheAlAndStaysAsPasted)
{
    QLineEdit* ue = field(17);
    focus(ue);
    QApplication::clipboard()->setText(QString::fromUtf8("５００"));
    pressKey(ue, Qt::Key_V, Qt::ControlModifier);
    pressEnter(ue);
    EXPECT_EQ(text(17), "５００");
    EXPECT_EQ(text(18), "41.7");
    EXPECT_EQ(focusedField(), 18);
}

TEST_F(DrumCoreTest, EnterWalkRodAndTypingOverTheSelection)
{
    chooseCoreType(1);
    QLineEdit* ue = field(17);
    focus(ue);
    typeText(ue, QStringLiteral("250"));  // replaces the selected "500"
    pressEnter(ue);
    // Half the permeability, half the button's AL: 15.8, no longer 451.1.
    EXPECT_EQ(text(18), "15.8");
    ASSERT_EQ(focusedField(), 18);
    typeText(field(18), QStringLiteral("900"));  // an AL of one's own over the computed one
    pressEnter(field(18));
    ASSERT_EQ(focusedField(), 19);
    pressEnter(field(19));
    EXPECT_EQ(text(18), "900");
    EXPECT_EQ(text(20), "2.3");
    EXPECT_EQ(text(21), "1.323");
    EXPECT_EQ(focusedField(), 20);
}

}  // namespace
