// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A loaded, shown conductor window, driven through its real widgets.

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>

#include <gtest/gtest.h>

#include "conductor/conductor_window.h"
#include "tests/support/gui_helpers.h"

namespace conductor_test {

class ConductorWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QLineEdit* field(const char* name) const;
    QString text(const char* name) const;
    // Selects the field's text and types over it key by key, without Enter.
    void type(const char* name, const QString& typed);
    // Types over the field's text and presses Enter in it.
    void enter(const char* name, const QString& typed);
    // Enter in the field with whatever text it has.
    void pressEnterIn(const char* name);
    // Picks a row of the material list with the mouse.
    void chooseMaterial(int row);
    // Types into the material combo key by key (Chinese as input-method commits).
    void typeMaterial(const QString& typed, bool replace = true);
    void clickOption(const char* name);
    // Shows the litz frame and types the strand diameter. The wire is not computed again, so
    // the bundle's resistance and weight show the material the window already computes in.
    void convertToLitz(const char* strand);

    ConductorWindow* window = nullptr;
};

}  // namespace conductor_test
