// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/conductor/conductor_fixture.h"

#include <QApplication>

namespace conductor_test {

using namespace testing_support;

void ConductorWindowTest::SetUp()
{
    window = new ConductorWindow;
    window->load();
    showAndWait(window);
}

void ConductorWindowTest::TearDown()
{
    delete window;
    window = nullptr;
}

QLineEdit* ConductorWindowTest::field(const char* name) const
{
    return find<QLineEdit>(window, QString::fromLatin1(name));
}

QString ConductorWindowTest::text(const char* name) const
{
    QLineEdit* f = field(name);
    return f ? f->text() : QStringLiteral("<missing>");
}

void ConductorWindowTest::type(const char* name, const QString& typed)
{
    QLineEdit* f = field(name);
    ASSERT_NE(f, nullptr);
    retype(f, typed);
    ASSERT_EQ(f->text(), typed);
}

void ConductorWindowTest::enter(const char* name, const QString& typed)
{
    type(name, typed);
    pressEnterIn(name);
}

void ConductorWindowTest::pressEnterIn(const char* name)
{
    QLineEdit* f = field(name);
    ASSERT_NE(f, nullptr);
    focus(f);
    pressEnter(f);
}

void ConductorWindowTest::chooseMaterial(int row)
{
    auto* combo = find<QComboBox>(window, QStringLiteral("CmbWire"));
    ASSERT_NE(combo, nullptr);
    chooseComboItem(combo, row);
}

void ConductorWindowTest::typeMaterial(const QString& typed, bool replace)
{
    auto* combo = find<QComboBox>(window, QStringLiteral("CmbWire"));
    ASSERT_NE(combo, nullptr);
    focus(combo);
    if (replace)
        combo->lineEdit()->selectAll();
    else
        combo->lineEdit()->end(false);
    typeText(combo, typed);
}

void ConductorWindowTest::clickOption(const char* name)
{
    auto* option = find<QRadioButton>(window, QString::fromLatin1(name));
    ASSERT_NE(option, nullptr);
    click(option);
}

void ConductorWindowTest::convertToLitz(const char* strand)
{
    clickOption("Option1");
    type("TxtLitzD", QString::fromLatin1(strand));
}

}  // namespace conductor_test
