// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A freshly created, loaded and shown drum-core window whose figures come from a folder of
// the test's own: four plain pictures of distinct colours, so the picture in fig tells which
// file was loaded.

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "drumcore/drumcore_window.h"
#include "tests/support/gui_helpers.h"

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A field's whole text, by index of the group Text1.
using FieldTexts = std::map<int, std::string>;

class DrumCoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates, loads and shows the window (SetUp does it once).
    void openWindow();

    QWidget* widget(const char* name) const;
    QLineEdit* field(int index) const;
    QComboBox* coreType() const;
    std::string text(int index) const { return field(index)->text().toStdString(); }
    FieldTexts texts() const;  // every field

    // Types a field's whole text over, key by key.
    void type(int index, const std::string& keys);
    void type(const FieldTexts& entries);
    void chooseCoreType(int index);  // from the drop-down list
    // Selects the combo box's text and types over it, key by key.
    void typeCoreType(const QString& keys);
    void clickOn(const char* name);
    void enterIn(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The field that has the keyboard focus, its index, or -1.
    int focusedField() const;

    // Which figure file fig shows ("DRCORE", "RC", "DR", "R"), "" when it shows none.
    std::string shownFigure() const;
    std::string label6() const;  // the label over field 4

    // The test's figure folder.
    QString figurePath(const char* name) const;
    void removeFigure(const char* name);
    void spoilFigure(const char* name);  // replaces the file by bytes that are no picture

    std::unique_ptr<QTemporaryDir> folder_;
    QPointer<DrumCoreWindow> window_;
};

// The default texts of every field.
FieldTexts defaultTexts();
// Defaults with some texts replaced.
FieldTexts with(FieldTexts base, const FieldTexts& changes);
