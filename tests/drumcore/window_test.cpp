// SPDX-License-Identifier: GPL-3.0-or-later
// The drum-core window as it opens, its layout, keyboard order, the selection of a field's
// text on focus arrival, the core types with their relabelling and figures.

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "drumcore/drumcore_layout.h"
#include "tests/drumcore/drumcore_fixture.h"

using namespace testing_support;

namespace {

QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

TEST_F(DrumCoreTest, OpensWithDefaultTextsDrumCoreAndCoreView)
{
    EXPECT_EQ(window_->objectName(), QStringLiteral("Form2"));
    EXPECT_EQ(texts(), defaultTexts());
    QComboBox* combo = coreType();
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("DR CORE"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("R CORE"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("DR CORE"));
    EXPECT_TRUE(combo->isEditable());
    EXPECT_TRUE(find<QRadioButton>(window_, "Option1")->isChecked());
    EXPECT_FALSE(find<QRadioButton>(window_, "Option2")->isChecked());
    EXPECT_EQ(shownFigure(), "DRCORE");
    EXPECT_EQ(label6(), "长D");
    EXPECT_EQ(QApplication::focusWidget(), combo);
}

TEST_F(DrumCoreTest, CaptionsAndTooltip)
{
    struct Caption {
        const char* name;
        const char* text;
    };
    for (const Caption& c :
         {Caption{"Frame2", "工字电感 棒型电感圈数快速计算"}, Caption{"Frame4", "磁心尺寸"},
          Caption{"Frame5", "电感参数"}, Caption{"Frame3", "结果"}, Caption{"Frame1", ""}}) {
        EXPECT_EQ(find<QGroupBox>(window_, c.name)->title(), qs(c.text)) << c.name;
    }
    EXPECT_EQ(find<QPushButton>(window_, "Command1")->text(), qs("算AL和匝数"));
    EXPECT_EQ(find<QPushButton>(window_, "Command3")->text(), qs("算U值"));
    EXPECT_EQ(find<QRadioButton>(window_, "Option1")->text(), qs("CORE"));
    EXPECT_EQ(find<QRadioButton>(window_, "Option2")->text(), qs("INDUCTANCE"));
    EXPECT_EQ(widget("Frame2")->toolTip(),
              qs("使用时。每输入一个参数后直接回车就可以进入下一个参数的输入。"));
    // The core-dimension frame on the desktop's inactive-border colour: on the default light
    // palette the pale blue-white of RGB(244, 247, 252), with the palette's text colour.
    EXPECT_TRUE(widget("Frame4")->autoFillBackground());
    const QColor ground = widget("Frame4")->palette().color(QPalette::Window);
    EXPECT_EQ(ground, drumcore::inactiveBorderColour(QApplication::palette()));
    EXPECT_NEAR(ground.red(), 244, 2);
    EXPECT_NEAR(ground.green(), 247, 2);
    EXPECT_NEAR(ground.blue(), 252, 2);
    EXPECT_EQ(widget("Frame4")->palette().color(QPalette::WindowText),
              QApplication::palette().color(QPalette::Text));
    // The labels over the fields.
    const std::map<int, const char*> over = {
        {0, "规格型号"},      {1, "外径A"},      {2, "中柱B"},         {3, "C"},
        {4, "长D"},           {5, "E"},          {6, "幅宽F"},         {17, "磁导率Ue"},
        {19, "电感量 (uH)"},  {20, "圈数"},      {21, "最大线径(mm)"}, {24, "铜重(g)"},
        {23, "DCR-max. (Ω)"}, {18, "AL (nH/N2)"}};
    for (const auto& [index, caption] : over) {
        // The label over a field: in the same frame, above it, horizontally over its middle.
        const QRect f = field(index)->geometry();
        const QLabel* found = nullptr;
        for (QLabel* l :
             field(index)->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->objectName().startsWith(QStringLiteral("Label3("))
                && l->geometry().bottom() < f.top() && l->geometry().left() <= f.center().x()
                && l->geometry().right() >= f.center().x())
                found = l;
        ASSERT_NE(found, nullptr) << "no label over field " << index;
        EXPECT_EQ(found->text(), qs(caption)) << "field " << index;
    }
}

// Places in pixels: twips / 15, relative to the container.
TEST_F(DrumCoreTest, ControlsSitAtTheirPlaces)
{
    struct Place {
        const char* name;
        const char* parent;
        QRect rect;
    };
    const Place places[] = {
        {"Frame1", "Form2", {0, 0, 337, 65}},       {"CORETYPE", "Frame1", {16, 24, 113, 21}},
        {"Option1", "Frame1", {136, 24, 57, 17}},   {"Option2", "Frame1", {208, 24, 97, 17}},
        {"Frame2", "Form2", {0, 64, 329, 401}},     {"Frame4", "Frame2", {0, 16, 321, 97}},
        {"Text1(0)", "Frame4", {8, 64, 57, 18}},    {"Text1(4)", "Frame4", {192, 64, 41, 18}},
        {"Text1(6)", "Frame4", {272, 64, 41, 18}},  {"Frame5", "Frame2", {0, 112, 153, 73}},
        {"Text1(17)", "Frame5", {16, 40, 49, 18}},  {"Text1(19)", "Frame5", {72, 40, 65, 18}},
        {"Command3", "Frame2", {168, 128, 57, 25}}, {"Command1", "Frame2", {240, 128, 81, 25}},
        {"Frame3", "Frame2", {0, 200, 321, 65}},    {"Text1(20)", "Frame3", {8, 40, 57, 18}},
        {"Text1(21)", "Frame3", {64, 40, 65, 18}},  {"Text1(24)", "Frame3", {128, 40, 41, 18}},
        {"Text1(23)", "Frame3", {176, 40, 65, 18}}, {"Text1(18)", "Frame3", {248, 40, 57, 18}},
        {"fig", "Frame2", {0, 272, 329, 121}},      {"WebBrowser1", "Form2", {0, 464, 329, 137}},
    };
    for (const Place& p : places) {
        QWidget* w = widget(p.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), qs(p.parent)) << p.name;
        EXPECT_EQ(w->geometry(), p.rect) << p.name;
    }
    EXPECT_EQ(window_->size(), QSize(338, 608));
    EXPECT_EQ(window_->minimumSize(), window_->maximumSize());
    // The link label starts at its place and is as wide as its caption.
    QLabel* link = find<QLabel>(window_, "Label1");
    EXPECT_EQ(link->pos(), QPoint(0, 184));
    EXPECT_EQ(link->width(), link->sizeHint().width());
}

TEST_F(DrumCoreTest, IsAToolWindowCentredOnItsScreen)
{
    const Qt::WindowFlags flags = window_->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Tool));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Left = (screen width - 5070) / 2 and top = (screen height - 9120) / 2 in twips, for the
    // window's frame.
    const QRect screen = window_->screen()->geometry();
    const int left = (screen.width() * 15 - 5070) / 2 / 15;
    const int top = (screen.height() * 15 - 9120) / 2 / 15;
    EXPECT_EQ(window_->frameGeometry().topLeft(), screen.topLeft() + QPoint(left, top));
}

TEST_F(DrumCoreTest, TabWalksTheKeyboardOrderSelectingEachFieldsText)
{
    // The option group takes one stop, the chosen option (its members are reached with the
    // arrow keys).
    const char* order[] = {"Option1",   "Command3",  "Text1(19)", "Text1(17)", "Text1(6)",
                           "Text1(5)",  "Text1(4)",  "Text1(3)",  "Text1(2)",  "Text1(1)",
                           "Text1(0)",  "Text1(18)", "Text1(24)", "Text1(23)", "Text1(21)",
                           "Text1(20)", "Command1"};
    type({{18, "41.7"}, {20, "10.6"}, {21, "0.761"}, {23, "0.0075"}, {24, "0.779"}});
    focus(coreType());
    for (const char* name : order) {
        pressKey(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->objectName(), qs(name));
        if (auto* f = qobject_cast<QLineEdit*>(now)) {
            EXPECT_EQ(f->selectedText(), f->text()) << name;
        }
    }
}

TEST_F(DrumCoreTest, TheOptionGroupsTabStopIsTheChosenView)
{
    // In the focus chain "INDUCTANCE" comes before "CORE".
    EXPECT_EQ(coreType()->nextInFocusChain()->nextInFocusChain(), widget("Option2"));
    EXPECT_EQ(widget("Option2")->nextInFocusChain(), widget("Option1"));
    // At the start "CORE" is chosen: Tab from the core-type box and Back-tab from "算U值"
    // both land on it, and Space leaves the view as it is.
    focus(coreType());
    pressKey(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget("Option1"));
    pressKey(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget("Command3"));
    pressKey(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), widget("Option1"));
    pressKey(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(find<QRadioButton>(window_, "Option1")->isChecked());
    EXPECT_EQ(shownFigure(), "DRCORE");
    // Once "INDUCTANCE" is chosen, the stop moves with it, also when the choice did not
    // bring the focus.
    clickOn("Option2");
    focus(coreType());
    pressKey(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget("Option2"));
    pressKey(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget("Command3"));
    find<QRadioButton>(window_, "Option1")->click();
    EXPECT_EQ(shownFigure(), "DRCORE");
    focus(coreType());
    pressKey(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget("Option1"));
    find<QRadioButton>(window_, "Option2")->click();
    focus(coreType());
    pressKey(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget("Option2"));
}

TEST_F(DrumCoreTest, EveryFocusArrivalSelectsTheWholeText)
{
    // Programmatic focus.
    field(4)->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(field(4)->selectedText(), QStringLiteral("10"));
    // A mouse click into a field that did not have the focus.
    click(field(0));
    EXPECT_EQ(QApplication::focusWidget(), field(0));
    EXPECT_EQ(field(0)->selectedText(), QStringLiteral("DR8*10"));
    // ... so the next key replaces the text.
    typeText(field(0), QStringLiteral("7"));
    EXPECT_EQ(text(0), "7");
    click(field(17));
    typeText(field(17), QStringLiteral("600"));
    EXPECT_EQ(text(17), "600");
    // Back-tab arrives selecting too.
    pressKey(field(17), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), field(19));
    EXPECT_EQ(field(19)->selectedText(), QStringLiteral("4.7"));
}

TEST_F(DrumCoreTest, ChoosingCoreTypesAndViewsSwitchesFigureAndLabel)
{
    chooseCoreType(1);
    EXPECT_EQ(shownFigure(), "RC");
    EXPECT_EQ(label6(), "长B");
    clickOn("Option2");
    EXPECT_TRUE(find<QRadioButton>(window_, "Option2")->isChecked());
    EXPECT_EQ(shownFigure(), "R");
    EXPECT_EQ(label6(), "长B");
    chooseCoreType(0);
    EXPECT_EQ(shownFigure(), "DR");
    EXPECT_EQ(label6(), "长D");
    chooseCoreType(1);
    EXPECT_EQ(shownFigure(), "R");
    EXPECT_EQ(label6(), "长B");
    clickOn("Option1");
    EXPECT_EQ(shownFigure(), "RC");
    EXPECT_EQ(label6(), "长B");
    chooseCoreType(0);
    EXPECT_EQ(shownFigure(), "DRCORE");
    EXPECT_EQ(label6(), "长D");
}

TEST_F(DrumCoreTest, ArrowKeysInTheOptionGroupSwitchTheView)
{
    focus(find<QRadioButton>(window_, "Option1"));
    pressKey(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_TRUE(find<QRadioButton>(window_, "Option2")->isChecked());
    EXPECT_EQ(shownFigure(), "DR");
    pressKey(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_TRUE(find<QRadioButton>(window_, "Option1")->isChecked());
    EXPECT_EQ(shownFigure(), "DRCORE");
}

TEST_F(DrumCoreTest, TypingTheCoreTypeSwitchesOnlyAtTheExactText)
{
    QComboBox* combo = coreType();
    focus(combo);
    combo->lineEdit()->selectAll();
    const QString rod = QStringLiteral("R CORE");
    for (int n = 1; n <= rod.size(); ++n) {
        typeText(combo->lineEdit(), rod.mid(n - 1, 1));
        // No completion: the text is what was typed so far.
        ASSERT_EQ(combo->currentText(), rod.left(n));
        EXPECT_EQ(shownFigure(), n < rod.size() ? "DRCORE" : "RC") << n << " letters";
        EXPECT_EQ(label6(), n < rod.size() ? "长D" : "长B") << n << " letters";
    }
    pressKey(combo->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(combo->currentText(), QStringLiteral("R COR"));
    EXPECT_EQ(shownFigure(), "DRCORE");
    EXPECT_EQ(label6(), "长D");
    // Return neither adds the typed text to the list nor changes it.
    pressEnter(combo->lineEdit());
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), QStringLiteral("R COR"));
}

TEST_F(DrumCoreTest, TextsCloseToTheRodNameStayDrumCore)
{
    for (const char* typed : {"r core", "R Core", "R CORE ", " R CORE"}) {
        typeCoreType(QString::fromLatin1(typed));
        // Leaving the box keeps the typed text as it is.
        pressKey(coreType()->lineEdit(), Qt::Key_Tab);
        EXPECT_EQ(coreType()->currentText(), QString::fromLatin1(typed));
        EXPECT_EQ(shownFigure(), "DRCORE") << typed;
        EXPECT_EQ(label6(), "长D") << typed;
        clickOn("Command1");
        EXPECT_EQ(text(18), "41.7") << typed;  // the drum core's AL
    }
}

TEST_F(DrumCoreTest, FigureIsStretchedOverThePicture)
{
    QLabel* fig = find<QLabel>(window_, "fig");
    const QImage shown = fig->grab().toImage();
    ASSERT_EQ(shown.size(), fig->size() * fig->devicePixelRatioF());
    for (const QPoint p :
         {QPoint(2, 2), QPoint(shown.width() - 3, 2), QPoint(2, shown.height() - 3),
          QPoint(shown.width() - 3, shown.height() - 3)}) {
        const QColor c = shown.pixelColor(p);
        EXPECT_GT(c.red(), 150) << p.x() << "," << p.y();  // the red DRCORE picture
        EXPECT_LT(c.green(), 90) << p.x() << "," << p.y();
    }
}

TEST_F(DrumCoreTest, MissingOrUnreadableFigureClearsThePicture)
{
    removeFigure("RC");
    spoilFigure("DR");
    chooseCoreType(1);
    EXPECT_EQ(shownFigure(), "");
    EXPECT_EQ(label6(), "长B");
    clickOn("Option2");
    EXPECT_EQ(shownFigure(), "R");
    chooseCoreType(0);
    EXPECT_EQ(shownFigure(), "");
    EXPECT_EQ(label6(), "长D");
    clickOn("Option1");
    EXPECT_EQ(shownFigure(), "DRCORE");
    // The window stays usable.
    clickOn("Command1");
    EXPECT_EQ(text(18), "41.7");
}

TEST_F(DrumCoreTest, OpensUsableWithoutAnyFigure)
{
    delete window_.data();
    for (const char* name : {"DRCORE", "RC", "DR", "R"})
        removeFigure(name);
    openWindow();
    EXPECT_EQ(shownFigure(), "");
    EXPECT_EQ(label6(), "长D");
    clickOn("Command1");
    EXPECT_EQ(text(24), "0.779\n\r");
}

}  // namespace
