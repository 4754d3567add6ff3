// SPDX-License-Identifier: GPL-3.0-or-later
// Copying a window's values as one table: Ctrl+Shift+C in a field, or the last entry of the
// field's context menu, puts every field of the window's visible frames on the clipboard, as
// tab-separated text and as an HTML table, and leaves the field as it was.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "tests/support/gui_helpers.h"
#include "tests/support/windows.h"
#include "ui/value_table.h"

using testing_support::find;

namespace {

// One row of the expected table. A null name is the control's own accessible name (for the
// few controls whose names other work may still refine); it must not be empty.
struct Cell {
    const char* control;
    const char* group;
    const char* name;
    const char* value;
};

enum class Route { Shortcut, Menu };

struct Case {
    const char* title;
    // Opens the window and computes; returns the window.
    std::function<QWidget*(MainWindow&)> prepare;
    const char* field;  // the line edit (or combo) the user copies from
    std::vector<Cell> rows;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.title; }

QLineEdit* editOf(QWidget* control)
{
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(control);
}

QString u(const char* text) { return QString::fromUtf8(text); }

QString expectedName(QWidget* window, const Cell& cell)
{
    if (cell.name)
        return u(cell.name);
    QWidget* control = find<QWidget>(window, u(cell.control));
    const QString name = control ? control->accessibleName() : QString();
    EXPECT_FALSE(name.isEmpty()) << cell.control;
    return name;
}

QString expectedPlain(QWidget* window, const std::vector<Cell>& rows)
{
    QString text = u("分组\t名称\t数值\n");
    for (const Cell& c : rows)
        text += u(c.group) + '\t' + expectedName(window, c) + '\t' + u(c.value) + '\n';
    return text;
}

QString expectedHtml(QWidget* window, const std::vector<Cell>& rows)
{
    QString html = u("<html><head><meta charset=\"utf-8\"></head><body>\n<table border=\"1\">\n"
                     "<caption>")
                   + window->windowTitle()
                   + u("</caption>\n<tr><th>分组</th><th>名称</th><th>数值</th></tr>\n");
    for (const Cell& c : rows)
        html += u("<tr><td>") + u(c.group) + u("</td><td>")
                + expectedName(window, c).toHtmlEscaped() + u("</td><td>") + u(c.value)
                + u("</td></tr>\n");
    return html + u("</table>\n</body></html>\n");
}

// What the user sees of the field before and after the copy.
struct FieldState {
    QString text;
    QString selected;
    int selectionStart;
    int cursor;
    bool undo;
    bool redo;
    QWidget* focus;

    static FieldState of(QLineEdit* edit)
    {
        return {edit->text(),
                edit->selectedText(),
                edit->selectionStart(),
                edit->cursorPosition(),
                edit->isUndoAvailable(),
                edit->isRedoAvailable(),
                QApplication::focusWidget()};
    }
    bool operator==(const FieldState&) const = default;
};

std::ostream& operator<<(std::ostream& os, const FieldState& s)
{
    return os << '"' << s.text.toStdString() << "\" selected \"" << s.selected.toStdString()
              << "\" from " << s.selectionStart << " cursor " << s.cursor << " undo " << s.undo
              << " redo " << s.redo << " focus "
              << (s.focus ? s.focus->objectName().toStdString() : "-");
}

// Picks the menu's last entry with the mouse; fails unless it is the copy of the table.
void chooseCopyAllValues(QMenu* menu)
{
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->actions().isEmpty());
    QAction* last = menu->actions().last();
    EXPECT_EQ(last->text().toStdString(), "复制全部数值");
    EXPECT_EQ(last->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    EXPECT_TRUE(last->isEnabled());
    testing_support::chooseMenuEntry(menu, last);
}

void copyThrough(Route route, QLineEdit* edit)
{
    if (route == Route::Shortcut)
        testing_support::pressKey(edit, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    else
        chooseCopyAllValues(testing_support::openContextMenu(edit));
}

// Leaves a partial selection in the focused edit, so that a reselection would show.
void selectPart(QLineEdit* edit)
{
    testing_support::pressKey(edit, Qt::Key_End);
    testing_support::pressKey(edit, Qt::Key_Left, Qt::ShiftModifier);
}

// The program as it starts: the main window loaded and shown.
class CopyTableSingleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_.load();
        testing_support::showAndWait(&main_);
    }
    MainWindow main_;
};

class CopyTableTest : public CopyTableSingleTest,
                      public ::testing::WithParamInterface<std::tuple<Case, Route>> {};

QWidget* leakageEstimate(MainWindow& main)
{
    testing_support::retype(find<QLineEdit>(&main, u("N1")), u("120"));
    testing_support::click(find<QAbstractButton>(&main, u("Option1(0)")));
    return &main;
}

QWidget* airGap(MainWindow& main)
{
    testing_support::click(find<QAbstractButton>(&main, u("Option2(3)")));
    testing_support::retype(find<QLineEdit>(&main, u("txtL")), u("1000"));
    testing_support::click(find<QAbstractButton>(&main, u("Command1")));
    return &main;
}

QWidget* drumCore(MainWindow& main)
{
    QWidget* form2 = main.showDrumCoreWindow();
    testing_support::showAndWait(form2);
    testing_support::retype(find<QLineEdit>(form2, u("Text1(19)")), u("10"));
    testing_support::click(find<QAbstractButton>(form2, u("Command1")));
    return form2;
}

QWidget* rodCore(MainWindow& main)
{
    QWidget* form2 = main.showDrumCoreWindow();
    testing_support::showAndWait(form2);
    testing_support::chooseComboItem(find<QComboBox>(form2, u("CORETYPE")), 1);
    testing_support::click(find<QAbstractButton>(form2, u("Command1")));
    return form2;
}

QWidget* conductorWire(MainWindow& main)
{
    QWidget* form3 = main.showConductorWindow();
    testing_support::showAndWait(form3);
    auto* f = find<QLineEdit>(form3, u("TxtF"));
    testing_support::retype(f, u("100"));
    testing_support::pressEnter(f);
    auto* d = find<QLineEdit>(form3, u("TxtWireD"));
    testing_support::retype(d, u("1"));
    testing_support::pressEnter(d);
    return form3;
}

QWidget* conductorLitz(MainWindow& main)
{
    QWidget* form3 = conductorWire(main);
    testing_support::click(find<QAbstractButton>(form3, u("Option1")));
    auto* strand = find<QLineEdit>(form3, u("TxtLitzD"));
    testing_support::retype(strand, u("0.1"));
    testing_support::pressEnter(strand);
    return form3;
}

QWidget* conductorFoil(MainWindow& main)
{
    QWidget* form3 = conductorWire(main);
    testing_support::click(find<QAbstractButton>(form3, u("Option2")));
    auto* thickness = find<QLineEdit>(form3, u("TxtFoilTh"));
    testing_support::retype(thickness, u("0.1"));
    testing_support::pressEnter(thickness);
    // The material typed over, in the combo's own edit part.
    auto* material = find<QComboBox>(form3, u("CmbWire"));
    testing_support::focus(material);
    material->lineEdit()->selectAll();
    testing_support::typeText(material->lineEdit(), u("铝线"));
    return form3;
}

const char* const kLeakage = "1.E型变压器漏感估算";
const char* const kGap = "4.气隙计算";
const char* const kCore = "磁心尺寸";
const char* const kInductance = "电感参数";
const char* const kResults = "结果";
const char* const kWire = "1.输入单支漆包线尺寸";
const char* const kSkin = "2.输入工作频率计算趋表效应";
const char* const kLitz = "3.换算等效的多股线规格";
const char* const kFoil = "4.换算等效的铜皮规格";

std::vector<Cell> form1Leakage()
{
    return {
        {"Text3", "", nullptr, "Ls:50.9379uH"},
        {"N1", kLeakage, "初级绕组匝数(Ts)", "120"},
        {"Lm", kLeakage, "绕组平均匝长(cm)", "4.36"},
        {"Text1", kLeakage, "初次级绕组绝缘总层数(L)", "6"},
        {"Text2", kLeakage, "绕组绝缘胶纸厚度(cm)", "0.005"},
        {"TTH", kLeakage, "初次级绕组绝缘总厚度(cm)", "0.0025"},
        {"WTH", kLeakage, "绕组总厚度(cm)", "0.25"},
        {"windW", kLeakage, "绕组绕线宽度(cm)", "1.25"},
        {"LS", kLeakage, "漏感Ls(uH)", "50.9379"},
    };
}

std::vector<Cell> form1Gap()
{
    return {
        {"Text3", "", nullptr, "Gap:0.404mm"},         {"txtAE", kGap, "磁心截面积Ae(mm2)", "33.5"},
        {"txtLe", kGap, "磁心磁路长度Le(mm)", "44.9"}, {"txtL", kGap, "电感量L(uH)", "1000"},
        {"txtTurns", kGap, "匝数(Ts)", "100"},         {"txtUe", kGap, "有效导磁率Ue", "106"},
        {"txtGap", kGap, "气隙长度gap(mm)", "0.404"},
    };
}

std::vector<Cell> form2(const char* length, const char* lengthName, std::vector<Cell> results,
                        const char* coreType, const char* inductance)
{
    std::vector<Cell> rows = {
        {"CORETYPE", "", nullptr, coreType},
        {"Text1(0)", kCore, "规格型号", "DR8*10"},
        {"Text1(1)", kCore, "外径A", "8"},
        {"Text1(2)", kCore, "中柱B", "3.5"},
        {"Text1(3)", kCore, "C", ""},
        {"Text1(4)", kCore, lengthName, length},
        {"Text1(5)", kCore, "E", ""},
        {"Text1(6)", kCore, "幅宽F", "6.3"},
        {"Text1(17)", kInductance, "磁导率Ue", "500"},
        {"Text1(19)", kInductance, "电感量 (uH)", inductance},
    };
    rows.insert(rows.end(), results.begin(), results.end());
    return rows;
}

// The wire of 1 mm and 1 m in a material: its name, resistance per metre, weight, resistance.
struct Material {
    const char* name;
    const char* perMetre;
    const char* weight;
    const char* resistance;
};
const Material kCopper{"铜线", "0.022293", "7.025750", "0.022293"};
const Material kAluminium{"铝线", "0.036943", "2.119500", "0.036943"};

std::vector<Cell> form3(const Material& m, std::vector<Cell> frame)
{
    std::vector<Cell> rows = {
        {"TxtWireD", kWire, "线径mm ф", "1"},
        {"TxtWireS", kWire, "截面积S(mm2)", "0.785"},
        {"CmbWire", kWire, nullptr, m.name},
        {"TxtWireOM", kWire, "导体电阻Ω.M", m.perMetre},
        {"TxtWireLeng", kWire, "长度L(M)", "1"},
        {"TxtWireWeig", kWire, "重量We(g)", m.weight},
        {"TxtWireDCR", kWire, "电阻R(Ω)", m.resistance},
        {"TxtAwg", kWire, "AWG", "18# "},
        {"TxtI", kWire, "允许电流A", ""},
        {"TxtJ", kWire, "电流密度A/mm2", ""},
        {"TxtRac", kWire, nullptr, "1.5120000"},
        {"TxtR", kWire, "Rac", "0.033707"},
        {"TxtF", kSkin, "频率KHz", "100"},
        {"TxtHfT", kSkin, "趋表深度mm", "0.209"},
        {"TxtHftMax", kSkin, "最大线径及厚度", "0.418"},
    };
    rows.insert(rows.end(), frame.begin(), frame.end());
    return rows;
}

// Each table is the whole clipboard: the frames not on show are absent from it (the air-gap
// frame in the leakage view and the other way round; the litz and foil frames unless chosen,
// and then only the chosen one).
std::vector<Case> cases()
{
    return {
        {"MainWindowLeakage", leakageEstimate, "N1", form1Leakage()},
        {"MainWindowAirGap", airGap, "txtL", form1Gap()},
        {"DrumCore", drumCore, "Text1(19)",
         form2("10", "长D",
               {
                   {"Text1(20)", kResults, "圈数", "15.5"},
                   {"Text1(21)", kResults, "最大线径(mm)", "0.630"},
                   {"Text1(24)", kResults, "铜重(g)", "0.780  "},
                   {"Text1(23)", kResults, "DCR-max. (Ω)", "0.0161"},
                   {"Text1(18)", kResults, "AL (nH/N2)", "41.7"},
               },
               "DR CORE", "10")},
        {"RodCoreFromTheCombo", rodCore, "CORETYPE",
         form2("10", "长B",
               {
                   {"Text1(20)", kResults, "圈数", "12.2"},
                   {"Text1(21)", kResults, "最大线径(mm)", "0.249"},
                   {"Text1(24)", kResults, "铜重(g)", "0.133  "},
                   {"Text1(23)", kResults, "DCR-max. (Ω)", "0.1127"},
                   {"Text1(18)", kResults, "AL (nH/N2)", "31.6"},
               },
               "R CORE", "4.7")},
        {"ConductorWire", conductorWire, "TxtWireD", form3(kCopper, {})},
        {"ConductorLitz", conductorLitz, "TxtLitzD",
         form3(kCopper,
               {
                   {"TxtLitzD", kLitz, "单支线径mm ф", "0.1"},
                   {"TxtLitzP", kLitz, "股数 P", "100"},
                   {"TxtLitzS", kLitz, "截面积S(mm2)", "0.785"},
                   {"TxtLitzLeng", kLitz, "长度L(M)", "1"},
                   {"TxtLitzWeig", kLitz, "重量We(g)", "7.025750"},
                   {"TxtLitzDCR", kLitz, "电阻R(Ω)", "0.022293"},
               })},
        {"ConductorFoilFromTheCombo", conductorFoil, "CmbWire",
         form3(kAluminium,
               {
                   {"TxtFoilTh", kFoil, "铜皮厚度(mm)", "0.1"},
                   {"TxtFoilWd", kFoil, "铜皮宽度(mm)", "7.9"},
                   {"TxtFoilS", kFoil, "截面积S(mm2)", "0.785"},
                   {"TxtFoilLeng", kFoil, "长度L(M)", "1"},
                   {"TxtFoilWeig", kFoil, "重量We(g)", "7.026"},
                   {"TxtFoilDCR", kFoil, "电阻R(Ω)", "0.022293"},
               })},
    };
}

TEST_P(CopyTableTest, PutsTheWindowsVisibleFieldsOnTheClipboard)
{
    const auto& [c, route] = GetParam();
    QWidget* window = c.prepare(main_);
    ASSERT_NE(window, nullptr);
    QLineEdit* edit = editOf(find<QWidget>(window, u(c.field)));
    ASSERT_NE(edit, nullptr);
    testing_support::focus(edit);
    selectPart(edit);
    const FieldState before = FieldState::of(edit);
    ASSERT_FALSE(before.selected.isEmpty());

    QGuiApplication::clipboard()->clear();
    copyThrough(route, edit);

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasText());
    ASSERT_TRUE(data->hasHtml());
    EXPECT_EQ(data->text().toStdString(), expectedPlain(window, c.rows).toStdString());
    EXPECT_EQ(data->html().toStdString(), expectedHtml(window, c.rows).toStdString());
    EXPECT_EQ(FieldState::of(edit), before);
}

// A text pasted with a tab and HTML's special characters: the tab becomes a space in both
// formats, and the HTML cell is escaped.
TEST_F(CopyTableSingleTest, TabInAFieldIsFlattenedAndHtmlEscaped)
{
    QWidget* form2 = main_.showDrumCoreWindow();
    testing_support::showAndWait(form2);
    auto* model = find<QLineEdit>(form2, u("Text1(0)"));
    testing_support::focus(model);
    model->selectAll();
    QGuiApplication::clipboard()->setText(u("DR<8>\t&\"10\""));
    testing_support::pressKey(model, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(model->text().toStdString(), "DR<8>\t&\"10\"");

    QGuiApplication::clipboard()->clear();
    testing_support::pressKey(model, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->text().contains(u("\n磁心尺寸\t规格型号\tDR<8> &\"10\"\n")))
        << data->text().toStdString();
    EXPECT_TRUE(data->html().contains(
        u("<tr><td>磁心尺寸</td><td>规格型号</td><td>DR&lt;8&gt; &amp;&quot;10&quot;</td></tr>\n")))
        << data->html().toStdString();
    // Every line still has its three cells.
    for (const QString& line : data->text().split(u'\n', Qt::SkipEmptyParts))
        EXPECT_EQ(line.count(u'\t'), 2) << line.toStdString();
    EXPECT_EQ(model->text().toStdString(), "DR<8>\t&\"10\"");
}

// Cells with line breaks of every kind, and a caption to escape, as the formats write them.
TEST(ValueTableFormats, LineBreaksBecomeSpacesAndCellsAreEscaped)
{
    const QList<ui::ValueRow> rows = {
        {u("a\r\nb"), u("c\nd"), u("e\rf\u2028g\th")},
        {QString(), u("<x>"), QString()},
    };
    EXPECT_EQ(ui::valueTablePlainText(rows).toStdString(), "分组\t名称\t数值\n"
                                                           "a b\tc d\te f g h\n"
                                                           "\t<x>\t\n");
    EXPECT_EQ(ui::valueTableHtml(u("A&B"), rows).toStdString(),
              "<html><head><meta charset=\"utf-8\"></head><body>\n<table border=\"1\">\n"
              "<caption>A&amp;B</caption>\n"
              "<tr><th>分组</th><th>名称</th><th>数值</th></tr>\n"
              "<tr><td>a b</td><td>c d</td><td>e f g h</td></tr>\n"
              "<tr><td></td><td>&lt;x&gt;</td><td></td></tr>\n"
              "</table>\n</body></html>\n");
}

// The shortcut belongs to the window: it copies with the focus on a button or an option too,
// and every window has exactly one such action, shown by no control of its own.
TEST_F(CopyTableSingleTest, ShortcutWorksWithTheFocusAnywhereInTheWindow)
{
    struct Where {
        const char* control;  // a control that is not a field
        const char* firstRow;
    };
    // By window; a window without its row here fails the test.
    const std::map<std::string, Where> table = {
        {"Form1", {"Option1(1)", "1.E型变压器漏感估算\t初级绕组匝数(Ts)\t100"}},
        {"Form2", {"Command3", "磁心尺寸\t规格型号\tDR8*10"}},
        {"Form3", {"Option2", "1.输入单支漆包线尺寸\t线径mm ф\t"}},
    };
    for (const testing_support::WindowRow& row : testing_support::kWindows) {
        SCOPED_TRACE(row.name);
        const Where& w = table.at(row.name);
        QWidget* window = testing_support::openWindow(&main_, row);
        ASSERT_NE(window, nullptr);
        testing_support::showAndWait(window);
        QWidget* control = find<QWidget>(window, u(w.control));
        ASSERT_NE(control, nullptr);
        testing_support::focus(control);
        ASSERT_EQ(QApplication::focusWidget(), control);
        QGuiApplication::clipboard()->clear();
        testing_support::pressKey(control, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->text().startsWith(u("分组\t名称\t数值\n"))) << data->text().toStdString();
        EXPECT_TRUE(data->text().contains(u("\n") + u(w.firstRow) + u("\n")))
            << data->text().toStdString();
        EXPECT_TRUE(
            data->html().contains(u("<caption>") + window->windowTitle() + u("</caption>")));
        const QList<QAction*> actions = window->actions();
        EXPECT_EQ(std::count_if(actions.begin(), actions.end(),
                                [](const QAction* a) {
                                    return a->shortcut()
                                           == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
                                }),
                  1);
    }
}

// The field's menu is the standard one, with the copy of the table as one entry more.
TEST_F(CopyTableSingleTest, MenuKeepsTheStandardEntries)
{
    auto* n1 = find<QLineEdit>(&main_, u("N1"));
    testing_support::focus(n1);
    std::unique_ptr<QMenu> standard(n1->createStandardContextMenu());
    QMenu* menu = testing_support::openContextMenu(n1);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(entries.size(), standard->actions().size() + 2);  // a separator and the entry
    for (qsizetype i = 0; i < standard->actions().size(); ++i)
        EXPECT_EQ(entries[i]->text().toStdString(), standard->actions()[i]->text().toStdString());
    EXPECT_TRUE(entries[entries.size() - 2]->isSeparator());
    EXPECT_EQ(entries.last()->text().toStdString(), "复制全部数值");
    menu->close();
    QApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(Windows, CopyTableTest,
                         ::testing::Combine(::testing::ValuesIn(cases()),
                                            ::testing::Values(Route::Shortcut, Route::Menu)),
                         [](const ::testing::TestParamInfo<std::tuple<Case, Route>>& info) {
                             return std::string(std::get<0>(info.param).title)
                                    + (std::get<1>(info.param) == Route::Shortcut ? "Shortcut"
                                                                                  : "Menu");
                         });

}  // namespace
