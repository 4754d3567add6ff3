// SPDX-License-Identifier: GPL-3.0-or-later
// A screen reader walks each window: every field and combo box is named by its label (and its
// unit), result fields say they hold results, buttons and options are named by their captions,
// drawings and lines are not named; the selector works through the accessible action.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "tests/support/gui_helpers.h"
#include "tests/support/windows.h"
#include "ui/accessibility.h"
#include "ui/option_group.h"
#include "ui/shape.h"

using testing_support::find;

namespace {

struct Expected {
    const char* control;
    const char* name;
    bool result;
};

QString spokenName(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

void expectNames(QWidget* window, std::initializer_list<Expected> table)
{
    for (const Expected& e : table) {
        SCOPED_TRACE(e.control);
        QWidget* w = find<QWidget>(window, QString::fromUtf8(e.control));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->accessibleName().toStdString(), e.name);
        EXPECT_EQ(spokenName(w).toStdString(), e.name);
        EXPECT_EQ(w->accessibleDescription().toStdString(),
                  e.result ? ui::resultDescription() : "");
    }
}

// Every field and combo of a window is in the table, so none is left unnamed.
void expectEveryFieldNamed(QWidget* window)
{
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w))
            continue;
        if (qobject_cast<QComboBox*>(w->parentWidget()))
            continue;  // the combo's own line edit
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    }
}

void expectButtonsSpeakCaptions(QWidget* window)
{
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->text().isEmpty())
            continue;
        EXPECT_EQ(spokenName(b).toStdString(), b->text().remove(QLatin1Char('&')).toStdString())
            << b->objectName().toStdString();
    }
}

class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_.load();
        testing_support::showAndWait(&main_);
    }
    MainWindow main_;
};

TEST_F(AccessibilityTest, MainWindowFieldsAreNamedByTheirLabels)
{
    expectNames(&main_, {
                            {"N1", "初级绕组匝数(Ts)", false},
                            {"Lm", "绕组平均匝长(cm)", false},
                            {"Text1", "初次级绕组绝缘总层数(L)", false},
                            {"Text2", "绕组绝缘胶纸厚度(cm)", false},
                            {"TTH", "初次级绕组绝缘总厚度(cm)", true},
                            {"WTH", "绕组总厚度(cm)", false},
                            {"windW", "绕组绕线宽度(cm)", false},
                            {"LS", "漏感Ls(uH)", true},
                            {"txtAE", "磁心截面积Ae(mm2)", false},
                            {"txtLe", "磁心磁路长度Le(mm)", false},
                            {"txtL", "电感量L(uH)", false},
                            {"txtTurns", "匝数(Ts)", false},
                            {"txtUe", "有效导磁率Ue", true},
                            {"txtGap", "气隙长度gap(mm)", true},
                            {"Text3", "计算结果显示", true},
                        });
    expectEveryFieldNamed(&main_);
    expectButtonsSpeakCaptions(&main_);
}

TEST_F(AccessibilityTest, DrumCoreFieldsFollowTheirLabelsAcrossCoreTypes)
{
    QWidget* form2 = main_.showDrumCoreWindow();
    testing_support::showAndWait(form2);
    expectNames(form2, {
                           {"Text1(0)", "规格型号", false},
                           {"Text1(1)", "外径A", false},
                           {"Text1(2)", "中柱B", false},
                           {"Text1(3)", "C", false},
                           {"Text1(4)", "长D", false},
                           {"Text1(5)", "E", false},
                           {"Text1(6)", "幅宽F", false},
                           {"Text1(17)", "磁导率Ue", false},
                           {"Text1(19)", "电感量 (uH)", false},
                           {"Text1(20)", "圈数", true},
                           {"Text1(21)", "最大线径(mm)", true},
                           {"Text1(24)", "铜重(g)", true},
                           {"Text1(23)", "DCR-max. (Ω)", true},
                           {"Text1(18)", "AL (nH/N2)", true},
                       });
    expectEveryFieldNamed(form2);
    expectButtonsSpeakCaptions(form2);

    // The rod core relabels the length: its field is renamed with it.
    testing_support::click(find<QAbstractButton>(form2, QStringLiteral("Option1")));
    auto* coreType = find<QComboBox>(form2, QStringLiteral("CORETYPE"));
    testing_support::chooseComboItem(coreType, 1);
    EXPECT_EQ(find<QLabel>(form2, QStringLiteral("Label3(6)"))->text().toStdString(), "长B");
    EXPECT_EQ(find<QWidget>(form2, QStringLiteral("Text1(4)"))->accessibleName().toStdString(),
              "长B");
}

TEST_F(AccessibilityTest, ConductorFieldsAreNamedByTheirLabels)
{
    QWidget* form3 = main_.showConductorWindow();
    testing_support::showAndWait(form3);
    expectNames(form3, {
                           {"TxtWireD", "线径mm ф", false},
                           {"TxtWireS", "截面积S(mm2)", true},
                           {"CmbWire", "线材", false},
                           {"TxtWireOM", "导体电阻Ω.M", true},
                           {"TxtWireLeng", "长度L(M)", false},
                           {"TxtWireWeig", "重量We(g)", true},
                           {"TxtWireDCR", "电阻R(Ω)", true},
                           {"TxtAwg", "AWG", false},
                           {"TxtI", "允许电流A", false},
                           {"TxtJ", "电流密度A/mm2", false},
                           {"TxtRac", "交直流电阻比Rac/Rdc", true},
                           {"TxtR", "Rac", true},
                           {"TxtF", "频率KHz", false},
                           {"TxtHfT", "趋表深度mm", false},
                           {"TxtHftMax", "最大线径及厚度", true},
                           {"TxtLitzD", "单支线径mm ф", false},
                           {"TxtLitzP", "股数 P", false},
                           {"TxtLitzS", "截面积S(mm2)", true},
                           {"TxtLitzDCR", "电阻R(Ω)", true},
                           {"TxtFoilTh", "铜皮厚度(mm)", false},
                           {"TxtFoilWd", "铜皮宽度(mm)", false},
                           {"TxtFoilS", "截面积S(mm2)", true},
                           {"TxtFoilDCR", "电阻R(Ω)", true},
                       });
    expectEveryFieldNamed(form3);
    expectButtonsSpeakCaptions(form3);
}

// An editable combo box speaks its name, not its text (which is its value); its edit part,
// where the focus lands, is named with it.
TEST_F(AccessibilityTest, CombosSpeakTheirNamesAndTheirTextsAsValues)
{
    struct Combo {
        QWidget* window;
        const char* name;
        const char* spoken;
        const char* value;
    };
    for (const Combo& c : {Combo{main_.showDrumCoreWindow(), "CORETYPE", "磁心类型", "DR CORE"},
                           Combo{main_.showConductorWindow(), "CmbWire", "线材", "铜线"}}) {
        SCOPED_TRACE(c.name);
        auto* combo = find<QComboBox>(c.window, QString::fromLatin1(c.name));
        ASSERT_NE(combo, nullptr);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(combo);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::ComboBox);
        EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), c.spoken);
        EXPECT_EQ(iface->text(QAccessible::Value).toStdString(), c.value);
        EXPECT_EQ(spokenName(combo->lineEdit()).toStdString(), c.spoken);
        // Its children are the list and the edit part, and its action opens the list.
        ASSERT_EQ(iface->childCount(), 2);
        EXPECT_EQ(iface->child(1)->object(), combo->lineEdit());
        EXPECT_EQ(iface->indexOfChild(iface->child(1)), 1);
        testing_support::showAndWait(c.window);
        iface->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        EXPECT_TRUE(QTest::qWaitFor([combo] { return combo->view()->isVisible(); }));
        EXPECT_TRUE(iface->state().expanded);
        combo->hidePopup();
    }
}

// Drawings and lines mean nothing to a listener: they are not named after the frame they
// stand in, nor labelled by it.
TEST_F(AccessibilityTest, DrawingsAndLinesAreNotNamed)
{
    int decorations = 0;
    for (const testing_support::WindowRow& row : testing_support::kWindows) {
        QWidget* window = testing_support::openWindow(&main_, row);
        ASSERT_NE(window, nullptr);
        for (QFrame* frame : window->findChildren<QFrame*>()) {
            const bool line =
                frame->metaObject() == &QFrame::staticMetaObject
                && (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
            if (!line && !qobject_cast<ui::Shape*>(frame))
                continue;
            SCOPED_TRACE(frame->objectName().toStdString());
            ++decorations;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(frame);
            ASSERT_NE(iface, nullptr);
            EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), "");
            EXPECT_TRUE(iface->relations(QAccessible::Label).isEmpty());
            EXPECT_EQ(iface->role(), line ? QAccessible::Separator : QAccessible::Whitespace);
        }
    }
    // Form1's line, Form2's line, Form3's eleven drawings.
    EXPECT_EQ(decorations, 13);
}

// The selector's action runs however an option is chosen: here through the accessible action
// a screen reader calls, which checks the option without a click.
TEST_F(AccessibilityTest, SelectorOpensWindowsThroughTheAccessibleAction)
{
    auto toggle = [this](const char* option) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(
            find<QRadioButton>(&main_, QString::fromLatin1(option)));
        ASSERT_NE(iface, nullptr);
        ASSERT_NE(iface->actionInterface(), nullptr);
        const QStringList actions = iface->actionInterface()->actionNames();
        ASSERT_FALSE(actions.isEmpty());
        iface->actionInterface()->doAction(actions.first());
        QApplication::processEvents();
    };
    auto shown = [](const char* window) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(window) && w->isVisible())
                return true;
        return false;
    };
    // Each window comes up when its option is chosen, not before.
    for (const testing_support::WindowRow& row : testing_support::kOpenedWindows) {
        EXPECT_FALSE(shown(row.name)) << row.name;
        toggle(row.option);
        EXPECT_TRUE(shown(row.name)) << row.name;
    }
    toggle("Option2(3)");
    EXPECT_TRUE(find<QWidget>(&main_, QStringLiteral("Frame3"))->isVisible());
    EXPECT_FALSE(find<QWidget>(&main_, QStringLiteral("Frame1"))->isVisible());
}

// The other option groups work through the accessible action as well: the conversion options
// of the conductor window show their frames, the winding options of the main window compute.
TEST_F(AccessibilityTest, OtherOptionsActThroughTheAccessibleAction)
{
    auto toggle = [](QWidget* window, const char* option) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(
            find<QRadioButton>(window, QString::fromLatin1(option)));
        ASSERT_NE(iface, nullptr);
        iface->actionInterface()->doAction(iface->actionInterface()->actionNames().first());
        QApplication::processEvents();
    };
    QWidget* form3 = main_.showConductorWindow();
    testing_support::showAndWait(form3);
    toggle(form3, "Option2");
    EXPECT_TRUE(find<QWidget>(form3, QStringLiteral("Frame3"))->isVisible());
    EXPECT_FALSE(find<QWidget>(form3, QStringLiteral("Frame2"))->isVisible());
    toggle(form3, "Option1");
    EXPECT_TRUE(find<QWidget>(form3, QStringLiteral("Frame2"))->isVisible());
    EXPECT_FALSE(find<QWidget>(form3, QStringLiteral("Frame3"))->isVisible());

    auto* ls = find<QLineEdit>(&main_, QStringLiteral("LS"));
    auto* banner = find<QLineEdit>(&main_, QStringLiteral("Text3"));
    toggle(&main_, "Option1(0)");
    const QString ordinary = ls->text();
    EXPECT_FALSE(ordinary.isEmpty());
    toggle(&main_, "Option1(1)");
    EXPECT_NE(ls->text(), ordinary);
    EXPECT_EQ(banner->text(), QStringLiteral("Ls:") + ls->text() + QStringLiteral("uH"));
}

// One run of the action for each way of choosing, and for a click on the chosen option.
TEST(OptionChosen, RunsOnceForEveryWayOfChoosing)
{
    QWidget window;
    auto* first = new QRadioButton(QStringLiteral("A"), &window);
    auto* second = new QRadioButton(QStringLiteral("B"), &window);
    second->move(0, 30);
    int firstRuns = 0, secondRuns = 0;
    ui::onChosen(first, [&firstRuns] { ++firstRuns; });
    ui::onChosen(second, [&secondRuns] { ++secondRuns; });
    testing_support::showAndWait(&window);

    struct Step {
        const char* how;
        std::function<void()> act;
        int first, second;  // runs so far
    };
    const Step steps[] = {
        {"a click chooses the first", [&] { testing_support::click(first); }, 1, 0},
        {"a click on the chosen one", [&] { testing_support::click(first); }, 2, 0},
        {"the arrow key chooses the second",
         [&] { testing_support::pressKey(first, Qt::Key_Down); }, 2, 1},
        {"Space on the chosen one", [&] { testing_support::pressKey(second, Qt::Key_Space); }, 2,
         2},
        {"the program chooses the first", [&] { first->setChecked(true); }, 3, 2},
        {"click() on the second", [&] { second->click(); }, 3, 3},
        {"a press that leaves the button before its release",
         [&] {
             QTest::mousePress(first, Qt::LeftButton, {}, first->rect().center());
             QTest::mouseMove(first, QPoint(-50, -50));
             QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(-50, -50));
         },
         3, 3},
        {"the accessible action chooses the first",
         [&] {
             QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(first);
             iface->actionInterface()->doAction(iface->actionInterface()->actionNames().first());
         },
         4, 3},
    };
    for (const Step& step : steps) {
        step.act();
        QApplication::processEvents();
        EXPECT_EQ(firstRuns, step.first) << step.how;
        EXPECT_EQ(secondRuns, step.second) << step.how;
    }
}

}  // namespace
