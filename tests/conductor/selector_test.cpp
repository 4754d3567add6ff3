// SPDX-License-Identifier: GPL-3.0-or-later
// The typical road, from the main window's selector: "趋肤效应" opens the conductor window,
// a frequency and a wire diameter give the skin depth, the wire and its AC resistance; a
// close and a second choice open it afresh with copper.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>

#include "app/main_window.h"
#include "tests/support/gui_helpers.h"

namespace {

using namespace testing_support;

QWidget* topLevel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

class ConductorFromSelector : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = std::make_unique<MainWindow>();
        main->load();
        showAndWait(main.get());
    }
    void TearDown() override
    {
        main.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QWidget* openConductorWindow()
    {
        auto* choice = find<QRadioButton>(main.get(), "Option2(2)");
        EXPECT_EQ(choice->text(), QString::fromUtf8("趋肤效应"));
        click(choice);
        QWidget* form3 = topLevel("Form3");
        EXPECT_NE(form3, nullptr);
        if (form3) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form3));
        }
        return form3;
    }
    static void enter(QWidget* form3, const char* name, const char* typed)
    {
        auto* f = find<QLineEdit>(form3, QString::fromLatin1(name));
        retype(f, QString::fromLatin1(typed));
        pressEnter(f);
    }
    static QString text(QWidget* form3, const char* name)
    {
        return find<QLineEdit>(form3, QString::fromLatin1(name))->text();
    }

    std::unique_ptr<MainWindow> main;
};

TEST_F(ConductorFromSelector, TypicalRoad)
{
    QWidget* form3 = openConductorWindow();
    ASSERT_NE(form3, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>(form3, "TxtHftMax"));
    EXPECT_EQ(find<QComboBox>(form3, "CmbWire")->currentText(), QString::fromUtf8("铜线"));

    enter(form3, "TxtF", "100");
    EXPECT_EQ(text(form3, "TxtHfT"), "0.209");
    EXPECT_EQ(text(form3, "TxtHftMax"), "0.418");

    enter(form3, "TxtWireD", "1");
    EXPECT_EQ(text(form3, "TxtWireS"), "0.785");
    EXPECT_EQ(text(form3, "TxtWireOM"), "0.022293");
    EXPECT_EQ(text(form3, "TxtWireWeig"), "7.025750");
    EXPECT_EQ(text(form3, "TxtWireDCR"), "0.022293");
    EXPECT_EQ(text(form3, "TxtAwg"), "18# ");
    EXPECT_EQ(text(form3, "TxtFoilS"), "0.785");
    EXPECT_EQ(text(form3, "TxtRac"), "1.5120000");
    EXPECT_EQ(text(form3, "TxtR"), "0.033707");
}

TEST_F(ConductorFromSelector, ReopenedAfterACloseWithDefaultTextsAndCopper)
{
    QWidget* form3 = openConductorWindow();
    ASSERT_NE(form3, nullptr);
    chooseComboItem(find<QComboBox>(form3, "CmbWire"), 1);
    enter(form3, "TxtWireD", "1");
    EXPECT_EQ(text(form3, "TxtWireOM"), "0.036943");
    form3->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(topLevel("Form3"), nullptr);

    // The selector's option is still the chosen one: choose another calculator, then again.
    click(find<QRadioButton>(main.get(), "Option2(0)"));
    form3 = openConductorWindow();
    ASSERT_NE(form3, nullptr);
    EXPECT_EQ(text(form3, "TxtWireD"), "");
    EXPECT_EQ(text(form3, "TxtWireS"), "0.000");
    EXPECT_EQ(find<QComboBox>(form3, "CmbWire")->currentText(), QString::fromUtf8("铜线"));
    // The litz bundle of the wire as typed, before any new computation of the wire, is copper.
    retype(find<QLineEdit>(form3, "TxtWireD"), "1");
    click(find<QRadioButton>(form3, "Option1"));
    retype(find<QLineEdit>(form3, "TxtLitzD"), "0.1");
    EXPECT_EQ(text(form3, "TxtLitzDCR"), "0.022293");
    EXPECT_EQ(text(form3, "TxtLitzWeig"), "7.025750");
    enter(form3, "TxtWireD", "1");
    EXPECT_EQ(text(form3, "TxtWireOM"), "0.022293");
}

}  // namespace
