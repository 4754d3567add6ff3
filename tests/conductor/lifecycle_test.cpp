// SPDX-License-Identifier: GPL-3.0-or-later
// The current material across a close and a reopen, and hostile entries in every field.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include "conductor/wire_materials.h"
#include "tests/conductor/conductor_fixture.h"
#include "ui/tool_window.h"

namespace conductor_test {
namespace {

using namespace testing_support;

// The litz frame of a window whose wire is 1 mm, typed but not computed again: a bundle of a
// hundred 0.1 mm strands, 1 m long, has the wire's section, so its resistance and weight show
// the material the window computes in.
void convertTypedWireToLitz(QWidget* form3)
{
    retype(find<QLineEdit>(form3, "TxtWireD"), "1");
    click(find<QRadioButton>(form3, "Option1"));
    retype(find<QLineEdit>(form3, "TxtLitzD"), "0.1");
}

// Types over the material combo's text key by key.
void typeOverMaterial(QComboBox* combo, const QString& text)
{
    focus(combo);
    combo->lineEdit()->selectAll();
    typeText(combo, text);
}

TEST(ConductorLifecycle, EveryLoadSelectsCopperWhateverMaterialTheProgramKept)
{
    conductor::CurrentMaterial kept;
    ui::SingleWindow<ConductorWindow> single;
    ConductorWindow* first = single.show(kept);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    auto* combo = find<QComboBox>(first, "CmbWire");
    chooseComboItem(combo, 1);
    auto* diameter = find<QLineEdit>(first, "TxtWireD");
    retype(diameter, "1");
    pressEnter(diameter);
    EXPECT_EQ(find<QLineEdit>(first, "TxtWireOM")->text(), "0.036943");
    // A text that names no material keeps aluminium.
    typeOverMaterial(combo, "x");
    convertTypedWireToLitz(first);
    EXPECT_EQ(find<QLineEdit>(first, "TxtLitzDCR")->text(), "0.036943");
    EXPECT_EQ(find<QLineEdit>(first, "TxtLitzWeig")->text(), "2.119500");

    QPointer<ConductorWindow> closed = first;
    first->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(single.get(), nullptr);

    ConductorWindow* second = single.show(kept);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second));
    EXPECT_EQ(find<QComboBox>(second, "CmbWire")->currentText(), QString::fromUtf8("铜线"));
    EXPECT_EQ(find<QLineEdit>(second, "TxtWireD")->text(), "");
    EXPECT_EQ(find<QLineEdit>(second, "TxtWireS")->text(), "0.000");
    EXPECT_EQ(find<QLineEdit>(second, "TxtWireOM")->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>(second, "TxtHftMax"));
    // A second show brings the same window to the front.
    EXPECT_EQ(single.show(kept), second);
    // The reopened window computes in copper, not in the aluminium of the closed one.
    convertTypedWireToLitz(second);
    EXPECT_EQ(find<QLineEdit>(second, "TxtLitzDCR")->text(), "0.022293");
    EXPECT_EQ(find<QLineEdit>(second, "TxtLitzWeig")->text(), "7.025750");
}

TEST(ConductorLifecycle, DestroyedWhileShownWithATypedMaterialRunsNoHandler)
{
    // As at the end of the program, when the main window goes and takes this window with it:
    // the combo's text names copper while its list still points at aluminium, and its losing
    // the focus as the window is torn down reports a choice that must not reach the window.
    // A handler run then would leave aluminium in the material its owner keeps.
    conductor::CurrentMaterial kept;
    {
        ui::SingleWindow<ConductorWindow> single;
        ConductorWindow* window = single.show(kept);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        auto* combo = find<QComboBox>(window, "CmbWire");
        chooseComboItem(combo, 1);
        typeOverMaterial(combo, QString::fromUtf8("铜线"));
        EXPECT_EQ(combo->currentIndex(), 1);
        EXPECT_EQ(QApplication::focusWidget(), combo);
    }
    EXPECT_EQ(kept.resistivity, 0.0175);
    EXPECT_EQ(kept.density, 8.95);
}

class Hostile : public ConductorWindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Fields that still show the typed entry are the user's text, not a result.
    void expectNoInfinityOrNan(const QString& entry)
    {
        for (QLineEdit* f : window->findChildren<QLineEdit*>()) {
            if (f->text() == entry)
                continue;
            const QString t = f->text().toLower();
            EXPECT_FALSE(t.contains(QLatin1String("inf")) || t.contains(QLatin1String("nan")))
                << f->objectName().toStdString() << ": " << t.left(80).toStdString();
        }
    }
};

const char* const kInputs[] = {
    "TxtWireD",  "TxtWireLeng", "TxtAwg",    "TxtI",        "TxtJ",     "TxtRac",
    "TxtF",      "TxtHfT",      "TxtHftMax", "TxtLitzD",    "TxtLitzP", "TxtLitzLeng",
    "TxtFoilTh", "TxtFoilWd",   "TxtFoilS",  "TxtFoilLeng",
};

TEST_P(Hostile, NoFieldShowsInfinityOrNan)
{
    const QString entry = QString::fromUtf8(GetParam());
    // A working state first, so that every handler has something to compute with.
    enter("TxtWireD", "1");
    enter("TxtF", "100");
    for (const char* frameOption : {"Option1", "Option2"}) {
        clickOption(frameOption);
        for (const char* name : kInputs) {
            QLineEdit* f = field(name);
            if (!f->isVisible())
                continue;
            SCOPED_TRACE(name);
            retype(f, entry);
            pressEnter(f);
            expectNoInfinityOrNan(entry);
        }
    }
    auto* combo = find<QComboBox>(window, "CmbWire");
    focus(combo);
    combo->lineEdit()->selectAll();
    typeText(combo, entry);
    expectNoInfinityOrNan(entry);
    EXPECT_EQ(combo->count(), 4);
}

TEST_F(Hostile, HugePastedTextsEndQuietly)
{
    enter("TxtWireD", "1");
    enter("TxtF", "100");
    const QString digits(30000, QLatin1Char('9'));
    const QString texts[] = {
        digits,
        QStringLiteral("0.") + QString(30000, QLatin1Char('0')) + QStringLiteral("1"),
        QStringLiteral("1e") + digits,
        QStringLiteral("1e-") + digits,
        QString(30000, QChar(0x94DC)),  // '铜'
    };
    for (const QString& big : texts) {
        for (const char* frameOption : {"Option1", "Option2"}) {
            clickOption(frameOption);
            for (const char* name : kInputs) {
                QLineEdit* f = field(name);
                if (!f->isVisible())
                    continue;
                SCOPED_TRACE(name);
                focus(f);
                f->selectAll();
                QApplication::clipboard()->setText(big);
                QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
                ASSERT_EQ(f->text(), big);
                pressEnter(f);
                expectNoInfinityOrNan(big);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, Hostile,
    ::testing::Values(
        "1e308", "1e400", "-1e400", "1e39", "-1e39", "1e-320", "1e-40", "&HFFFFFFFF",
        "&O777777777777", "-0", "nan", "inf", "-inf", "1.#INF", "1e", "--1", "0x10", "1,5", "  7  ",
        "1.2.3",
        "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
        "999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
        "9"
        "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999",
        "0.00000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
        "铜线"));

}  // namespace
}  // namespace conductor_test
