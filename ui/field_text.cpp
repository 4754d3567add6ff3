// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/field_text.h"

namespace ui {

std::string fieldText(const QLineEdit* field)
{
    return field->text().toStdString();
}

double readField(const QLineEdit* field)
{
    return numeric::ParseNumber(fieldText(field));
}

void writeField(QLineEdit* field, const std::string& text)
{
    field->setText(QString::fromStdString(text));
}

void writeField(QLineEdit* field, const numeric::FormulaResult& result)
{
    writeField(field, numeric::ValueText(result));
}

}  // namespace ui
