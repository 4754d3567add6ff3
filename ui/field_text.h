// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing a field through the number rules, in every window.
//
// Writing goes through QLineEdit::setText, which emits textChanged synchronously and only
// when the new text differs from the old one: a field's change handler runs at once, to
// completion, before the writer's next step, and an unchanged text raises nothing (nor is it
// told to a screen reader as news).

#include <QLineEdit>

#include <string>

#include "numeric/numtext.h"

namespace ui {

// The field's text as the number rules see it (UTF-8).
std::string fieldText(const QLineEdit* field);

// ParseNumber of the field's text (a number beyond the range of a double is a Fault).
double readField(const QLineEdit* field);

void writeField(QLineEdit* field, const std::string& text);
// ValueText of the result: an empty result clears the field.
void writeField(QLineEdit* field, const numeric::FormulaResult& result);

}  // namespace ui
