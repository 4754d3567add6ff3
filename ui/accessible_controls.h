// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Combo boxes, options, drawings and lines as a screen reader meets them: an editable combo
// speaks its name and tells its choices, an option is labelled by itself, not by its frame,
// and a drawing or a line has no name.

#include <QAccessible>

class QComboBox;
class QRadioButton;
class QWidget;

namespace ui {

// Their descriptions for the accessibility factory.
QAccessibleInterface* comboAccessible(QComboBox* combo);
QAccessibleInterface* optionAccessible(QRadioButton* option);
// role: a drawing fills space (Whitespace), a line is a Separator.
QAccessibleInterface* decorationAccessible(QWidget* decoration, QAccessible::Role role);

// Makes a combo tell a screen reader the choices made in it (once per combo; as it is named).
void tellChoices(QComboBox* combo);

}  // namespace ui
