// SPDX-License-Identifier: GPL-3.0-or-later
// The leakage-inductance estimator, driven through its fields and winding options. Expected
// texts were worked out independently from the estimate's step list (3.14, 0.35, 1.26, b/3,
// rounding to 4 decimals with ties to even) and the 15-digit number text.

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QRegularExpression>
#include <QTest>

#include <tuple>

#include "tests/support/main_window_fixture.h"

namespace {

const char* const kAllFields[] = {"N1",    "Lm",    "Text1",    "Text2", "TTH",
                                  "WTH",   "windW", "LS",       "Text3", "txtAE",
                                  "txtLe", "txtL",  "txtTurns", "txtUe", "txtGap"};

}  // namespace

class LeakageTest : public MainWindowTest {
protected:
    void winding(int index) { clickWidget(index == 0 ? "Option1(0)" : "Option1(1)"); }
    void expectNoInfinityOrNaN()
    {
        static const QRegularExpression bad(QStringLiteral("inf|nan"),
                                            QRegularExpression::CaseInsensitiveOption);
        for (const char* name : kAllFields)
            EXPECT_FALSE(field(name)->text().contains(bad)) << name << ": " << text(name);
    }
};

// ---- estimates -----------------------------------------------------------------------------

struct Estimate {
    const char* name;
    std::vector<Entry> entries;
    int option;
    const char* ls;
};

class LeakageEstimateTest : public LeakageTest, public ::testing::WithParamInterface<Estimate> {};

TEST_P(LeakageEstimateTest, ClickOnAWindingOptionWritesLSAndTheBanner)
{
    const Estimate& e = GetParam();
    type(e.entries);
    winding(e.option);
    EXPECT_TRUE(option(e.option == 0 ? "Option1(0)" : "Option1(1)")->isChecked());
    EXPECT_EQ(text("LS"), e.ls);
    EXPECT_EQ(text("Text3"), std::string("Ls:") + e.ls + "uH");
    // Every field but Lm, which the click rewrites as its number, keeps its text as typed.
    for (const Entry& entry : e.entries)
        if (std::string(entry.field) != "Lm")
            EXPECT_EQ(text(entry.field), entry.keys) << entry.field;
    expectNoInfinityOrNaN();
}

INSTANTIATE_TEST_SUITE_P(
    Leakage, LeakageEstimateTest,
    ::testing::Values(
        Estimate{"Ordinary", {}, 0, "35.3736"}, Estimate{"Sandwich", {}, 1, "9.1337"},
        Estimate{"NoWindingBuildOrdinary", {{"WTH", "0"}}, 0, "1.0987"},
        Estimate{"NoWindingBuildSandwich", {{"WTH", "0"}}, 1, "0.2747"},
        // Text1 8 x Text2 0.005 gives TTH 0.04.
        Estimate{"EightInsulationLayers", {{"Text1", "8"}}, 0, "50.828"},
        // Retyping Text2 derives TTH = 6 x 0.005 = 0.03 in place of the default 0.0025.
        Estimate{"DerivedInsulationOrdinary", {{"Text2", "0.005"}}, 0, "46.7068"},
        Estimate{"DerivedInsulationSandwich", {{"Text2", "0.005"}}, 1, "12.06"},
        // The click takes TTH as it stands, typed or derived.
        Estimate{"TypedInsulation", {{"TTH", "0.021"}}, 0, "42.9978"},
        Estimate{"OtherCoreOrdinary",
                 {{"N1", "37"}, {"windW", "0.8"}, {"TTH", "0.01"}, {"WTH", "0.3"}},
                 0,
                 "9.1576"},
        Estimate{"OtherCoreSandwich",
                 {{"N1", "37"}, {"windW", "0.8"}, {"TTH", "0.01"}, {"WTH", "0.3"}},
                 1,
                 "2.4341"},
        Estimate{"PastedTurnLength",
                 {{"N1", "250"},
                  {"Lm", "7.2", true},
                  {"windW", "2.1"},
                  {"TTH", "0.015"},
                  {"WTH", "0.6"}},
                 1,
                 "138.6275"},
        // Typed key by key, Lm keeps its point: 4.36, no longer 436 and 3537.3563.
        Estimate{"TurnLengthTypedWithAPoint", {{"Lm", "4.36"}}, 0, "35.3736"},
        Estimate{"TurnLengthTypedAsAHalf", {{"Lm", "0.5"}}, 0, "4.0566"},
        Estimate{"TurnLengthTypedFullWidth", {{"Lm", "４．３６"}}, 0, "35.3736"},
        Estimate{"TurnLengthTypedWithZeros", {{"Lm", "04.50"}}, 0, "36.5094"},
        Estimate{"TurnLengthNotANumber", {{"Lm", "abc"}}, 0, "0"},
        Estimate{"NoTurns", {{"N1", "0"}}, 0, "0"},
        Estimate{"NegativeTurnsSquare", {{"N1", "-100"}}, 0, "35.3736"},
        Estimate{"NegativeBuild", {{"WTH", "-0.25"}}, 0, "-37.8385"},
        Estimate{"TurnsWithUnitAndBlanks", {{"N1", " 1 00Ts"}}, 0, "35.3736"},
        Estimate{"TurnsInChinese", {{"N1", "一百"}}, 0, "0"},
        // Full-width digits and points of a Chinese input method read as 0-9 and '.', no
        // longer as 0; the fields keep them as typed.
        Estimate{"FullWidthTyped",
                 {{"N1", "１００"},
                  {"Lm", "４．３６"},
                  {"windW", "１．２５"},
                  {"TTH", "０．００２５"},
                  {"WTH", "０．２５"}},
                 0,
                 "35.3736"},
        Estimate{"FullWidthPasted",
                 {{"N1", "１００", true},
                  {"windW", "１．２５", true},
                  {"TTH", "０．００２５", true},
                  {"WTH", "＋０．２５ｃｍ", true}},
                 1,
                 "9.1337"},
        Estimate{"FullWidthExponent", {{"N1", "１Ｅ２"}}, 0, "35.3736"},
        Estimate{"HugeTurns", {{"N1", "1e100"}}, 0, "3.53735628252668E+197"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- faults --------------------------------------------------------------------------------

struct Fault {
    const char* name;
    std::vector<Entry> entries;
};

class LeakageFaultTest : public LeakageTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(LeakageFaultTest, LeavesLSAndTheBannerAsTheyWere)
{
    winding(0);
    ASSERT_EQ(text("LS"), "35.3736");
    type(GetParam().entries);
    winding(1);
    EXPECT_EQ(text("LS"), "35.3736");
    EXPECT_EQ(text("Text3"), "Ls:35.3736uH");
    expectNoInfinityOrNaN();
    // The window goes on working.
    type("windW", "1.25");
    type("N1", "100");
    type("WTH", "0.25");
    paste("Lm", QStringLiteral("4.36"));
    winding(1);
    EXPECT_EQ(text("LS"), "9.1337");
}

const std::string kFourHundredNines(400, '9');

INSTANTIATE_TEST_SUITE_P(
    Leakage, LeakageFaultTest,
    ::testing::Values(Fault{"NoWindingWidth", {{"windW", "0"}}},
                      Fault{"EmptyWindingWidth", {{"windW", ""}}},
                      Fault{"TurnsSquaredOverflow", {{"N1", "1e200"}}},
                      Fault{"TurnsBeyondADouble", {{"N1", kFourHundredNines.c_str(), true}}},
                      Fault{"TurnLengthBeyondADouble", {{"Lm", "1E+400", true}}},
                      Fault{"BuildSquaredOverflow", {{"WTH", "1e308"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeakageTest, NoWindingWidthAtStartLeavesLSEmptyAndTheBannerAtItsDefault)
{
    type("windW", "0");
    winding(0);
    EXPECT_EQ(text("LS"), "");
    EXPECT_EQ(text("Text3"), "TEX");
}

// ---- Lm, TTH and the banner ----------------------------------------------------------------

// How the editing of Lm ends: Enter, Tab to the next field, a click into another field, or a
// click into another of the program's windows (the drum-core window, opened first).
enum class EditingEnd { Enter, Tab, ClickElsewhere, OtherWindow };

std::string NameOf(EditingEnd end)
{
    switch (end) {
    case EditingEnd::Enter:
        return "Enter";
    case EditingEnd::Tab:
        return "Tab";
    case EditingEnd::ClickElsewhere:
        return "ClickElsewhere";
    case EditingEnd::OtherWindow:
        break;
    }
    return "OtherWindow";
}

struct Normalised {
    const char* name;
    Entry entry;
    const char* lm;
};

class TurnLengthTest : public LeakageTest,
                       public ::testing::WithParamInterface<std::tuple<Normalised, EditingEnd>> {
protected:
    void endEditing(EditingEnd end)
    {
        QLineEdit* lm = field("Lm");
        switch (end) {
        case EditingEnd::Enter:
            testing_support::pressEnter(lm);
            ASSERT_TRUE(lm->hasFocus());
            return;
        case EditingEnd::Tab:
            testing_support::pressKey(lm, Qt::Key_Tab);
            ASSERT_TRUE(field("TTH")->hasFocus());
            return;
        case EditingEnd::ClickElsewhere:
            clickWidget("N1");
            ASSERT_TRUE(field("N1")->hasFocus());
            return;
        case EditingEnd::OtherWindow:
            break;
        }
        QWidget* drumCore = drumCoreWindow();
        ASSERT_NE(drumCore, nullptr);
        QWidget* inductance =
            testing_support::find<QLineEdit>(drumCore, QStringLiteral("Text1(19)"));
        QTest::mouseClick(inductance, Qt::LeftButton);
        drumCore->activateWindow();
        QApplication::processEvents();
        ASSERT_TRUE(inductance->hasFocus());
        ASSERT_EQ(window_->focusWidget(), lm);  // the main window keeps Lm as its focus
    }
    QWidget* drumCoreWindow()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("Form2") && top->isVisible())
                return top;
        return nullptr;
    }
};

TEST_P(TurnLengthTest, LmShowsWhatIsTypedUntilItsEditingEndsThenItsNumber)
{
    const auto& [c, end] = GetParam();
    if (end == EditingEnd::OtherWindow) {
        choose(1);
        ASSERT_NE(drumCoreWindow(), nullptr);
    }
    QLineEdit* lm = field("Lm");
    if (c.entry.pasted) {
        paste("Lm", QString::fromUtf8(c.entry.keys));
    } else {
        // Key by key, each key shows as typed: a point or an exponent letter typed last stays.
        testing_support::focus(lm);
        lm->selectAll();
        QString typed;
        for (const QChar key : QString::fromUtf8(c.entry.keys)) {
            typed += key;
            testing_support::typeText(lm, QString(key));
            ASSERT_EQ(lm->text(), typed);
        }
    }
    EXPECT_EQ(lm->text(), QString::fromUtf8(c.entry.keys));
    endEditing(end);
    EXPECT_EQ(text("Lm"), c.lm);
    EXPECT_EQ(text("LS"), "");  // no estimate without a click
}

const Normalised kTurnLengths[] = {
    // Typed key by key, the point stays until the editing ends: no longer '4' while typing
    // '4.', '436' for '4.36', '15' for '1e5' or '05' for '0.5'.
    Normalised{"PointTypedLast", {"Lm", "4."}, "4"},
    Normalised{"KeysWithAPoint", {"Lm", "4.36"}, "4.36"},
    Normalised{"AHalf", {"Lm", "0.5"}, "0.5"},
    Normalised{"KeysWithZeros", {"Lm", "04.50"}, "4.5"},
    Normalised{"ExponentLetter", {"Lm", "1e5"}, "100000"},
    Normalised{"Letters", {"Lm", "abc"}, "0"},
    Normalised{"Chinese", {"Lm", "四"}, "0"},
    // Full-width digits and point read as their ASCII forms, no longer as 0.
    Normalised{"FullWidth", {"Lm", "０．５"}, "0.5"},
    Normalised{"PastedWithZeros", {"Lm", "04.50", true}, "4.5"},
    Normalised{"PastedPointLast", {"Lm", "4.", true}, "4"},
    Normalised{"PastedWithBlanksAndUnit", {"Lm", " 4.36 cm", true}, "4.36"},
    Normalised{"PastedComma", {"Lm", "1,5", true}, "1"},
    Normalised{"PastedSmall", {"Lm", "0.000012", true}, "1.2E-05"},
    Normalised{"PastedSixteenDigits", {"Lm", "1234567890123456", true}, "1.23456789012346E+15"},
    Normalised{"PastedFullWidth", {"Lm", "４．３６ｃｍ", true}, "4.36"},
    // Beyond a double: the rewrite faults and the pasted text stays.
    Normalised{"PastedOverflow", {"Lm", "1E+400", true}, "1E+400"},
};

INSTANTIATE_TEST_SUITE_P(Leakage, TurnLengthTest,
                         ::testing::Combine(::testing::ValuesIn(kTurnLengths),
                                            ::testing::Values(EditingEnd::Enter, EditingEnd::Tab,
                                                              EditingEnd::ClickElsewhere,
                                                              EditingEnd::OtherWindow)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_"
                                    + NameOf(std::get<1>(info.param));
                         });

// Counts the focus-out events a widget receives, and their reasons.
class FocusOutCounter : public QObject {
public:
    explicit FocusOutCounter(QWidget* watched) { watched->installEventFilter(this); }
    int count = 0;
    Qt::FocusReason lastReason = Qt::OtherFocusReason;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            ++count;
            lastReason = static_cast<QFocusEvent*>(event)->reason();
        }
        return false;
    }
};

TEST_F(LeakageTest, LmKeepsItsTextWhileItsOwnContextMenuIsOpen)
{
    // The menu takes the focus, but the editing goes on: a paste may come from it.
    QLineEdit* lm = field("Lm");
    type("Lm", "4.");
    const FocusOutCounter focusOut(lm);
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, lm->rect().center(),
                                lm->mapToGlobal(lm->rect().center()));
    QApplication::sendEvent(lm, &menuEvent);
    QApplication::processEvents();
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(focusOut.count, 1);
    EXPECT_EQ(focusOut.lastReason, Qt::PopupFocusReason);
    EXPECT_EQ(text("Lm"), "4.");
    QTest::keyClick(menu, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(text("Lm"), "4.");
    testing_support::typeText(lm, QStringLiteral("36"));
    EXPECT_EQ(text("Lm"), "4.36");
    testing_support::pressEnter(lm);
    EXPECT_EQ(text("Lm"), "4.36");
}

TEST_F(LeakageTest, AClickOnAWindingRewritesLmAndEstimatesWithIt)
{
    type("Lm", "04.50");
    ASSERT_EQ(text("Lm"), "04.50");
    winding(1);
    EXPECT_EQ(text("Lm"), "4.5");
    EXPECT_EQ(text("LS"), "9.427");
}

TEST_F(LeakageTest, APointTypedBetweenDigitsStays)
{
    type("Lm", "436");
    QWidget* lm = widget("Lm");
    testing_support::pressKey(lm, Qt::Key_Home);
    testing_support::pressKey(lm, Qt::Key_Right);
    testing_support::typeText(lm, QStringLiteral("."));
    EXPECT_EQ(text("Lm"), "4.36");
    winding(0);
    EXPECT_EQ(text("LS"), "35.3736");
}

struct Insulation {
    const char* name;
    std::vector<Entry> entries;
    const char* tth;
};

class InsulationTest : public LeakageTest, public ::testing::WithParamInterface<Insulation> {};

TEST_P(InsulationTest, TextOneOrTextTwoChangedSetsTTHToTheirProduct)
{
    type(GetParam().entries);
    EXPECT_EQ(text("TTH"), GetParam().tth);
    EXPECT_EQ(text("LS"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Leakage, InsulationTest,
    ::testing::Values(
        Insulation{"EightLayers", {{"Text1", "8"}}, "0.04"},
        Insulation{"OtherPaper", {{"Text1", "3"}, {"Text2", "0.007"}}, "0.021"},
        Insulation{"LayersNotANumber", {{"Text1", "abc"}}, "0"},
        // Full-width digits read as digits, no longer as 0.
        Insulation{"FullWidthLayers", {{"Text1", "８"}}, "0.04"},
        Insulation{"FullWidthPaper", {{"Text2", "０．００７", true}}, "0.042"},
        Insulation{"PaperDeleted", {{"Text2", ""}}, "0"},
        Insulation{"TypedThicknessOverwritten", {{"TTH", "0.1"}, {"Text2", "0.005"}}, "0.03"},
        // Key by key: ... 1E+200 x 1E+20 = 1E+220, then 1E+200 x 1E+200 overflows and TTH
        // keeps its last product.
        Insulation{"ProductOverflow", {{"Text1", "1e200"}, {"Text2", "1e200"}}, "1E+220"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeakageTest, EditsAfterAnEstimateLeaveItUntilTheNextClick)
{
    winding(0);
    type({{"N1", "37"}, {"windW", "0.8"}, {"Text1", "2"}, {"WTH", "0.3"}, {"Lm", "9"}});
    EXPECT_EQ(text("LS"), "35.3736");
    EXPECT_EQ(text("Text3"), "Ls:35.3736uH");
    EXPECT_EQ(text("TTH"), "0.01");
    winding(0);
    EXPECT_EQ(text("LS"), "18.9034");
}

TEST_F(LeakageTest, ArrowKeysChooseTheOtherWindingAndEstimate)
{
    winding(0);
    ASSERT_EQ(text("LS"), "35.3736");
    testing_support::pressKey(widget("Option1(0)"), Qt::Key_Right);
    EXPECT_TRUE(option("Option1(1)")->isChecked());
    EXPECT_EQ(text("LS"), "9.1337");
    EXPECT_EQ(text("Text3"), "Ls:9.1337uH");
}

TEST_F(LeakageTest, TypingIntoLSWritesTheBannerAtEveryKey)
{
    QLineEdit* ls = field("LS");
    testing_support::focus(ls);
    testing_support::typeText(ls, QStringLiteral("1"));
    EXPECT_EQ(text("Text3"), "Ls:1uH");
    testing_support::typeText(ls, QStringLiteral("2.5"));
    EXPECT_EQ(text("Text3"), "Ls:12.5uH");
    testing_support::typeText(ls, QString::fromUtf8("微亨"));
    EXPECT_EQ(text("Text3"), "Ls:12.5微亨uH");
    type("LS", "");
    EXPECT_EQ(text("Text3"), "Ls:uH");
}

TEST_F(LeakageTest, BannerShowsTheLeakageResultWhenItCameLastEvenIfLSKeptItsText)
{
    winding(0);
    ASSERT_EQ(text("Text3"), "Ls:35.3736uH");
    choose(3);
    clickWidget("Command1");
    ASSERT_EQ(text("Text3"), "Gap:0.364mm");
    choose(0);
    winding(0);  // the same estimate again: LS does not change
    EXPECT_EQ(text("LS"), "35.3736");
    EXPECT_EQ(text("Text3"), "Ls:35.3736uH");
}

TEST_F(LeakageTest, HugeTypedTextsNeitherCrashNorShowInfinity)
{
    const QString digits(3000, QLatin1Char('7'));
    for (const char* name : {"N1", "Lm", "Text1", "TTH", "WTH", "windW"})
        paste(name, digits);
    winding(0);
    winding(1);
    paste("LS", digits);
    EXPECT_EQ(field("Text3")->text(), QStringLiteral("Ls:") + digits + QStringLiteral("uH"));
    expectNoInfinityOrNaN();
}
