// A screen reader walks each window: every field is named by its label (and its unit), result fields say
// they hold results, buttons and options are named by their captions.

#include <QAccessible>
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "tests/support/gui_helpers.h"
#include "ui/accessibility.h"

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
        // A combo speaks its text here and points to its label by a relation instead.
        if (!qobject_cast<QComboBox*>(w))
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
        {"TxtRac", "Rac/Rdc", true},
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

}  // namespace
