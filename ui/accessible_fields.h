// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fields as a screen reader reads them (their text, selection and character boxes), and
// the unit label that stands beside a field. The naming of fields and combos by their labels
// (ui/accessibility.h) is done here too.

#include <QAccessibleInterface>

class QLabel;
class QWidget;

namespace ui {

class Field;

// The description of a field for the accessibility factory.
QAccessibleInterface* fieldAccessible(Field* field);

// The unit label nameByLabels() found beside a field, if any.
QLabel* unitLabelOf(const QWidget* field);

}  // namespace ui
