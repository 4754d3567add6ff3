// SPDX-License-Identifier: GPL-3.0-or-later
#include "conductor/field_text.h"

#include "ui/field.h"

namespace conductor {

double Read(const QLineEdit* field)
{
    return numeric::ParseNumber(field->text().toStdString());
}

void Write(QLineEdit* field, const std::string& text)
{
    ui::writeField(field, QString::fromStdString(text));
}

void Write(QLineEdit* field, const numeric::FormulaResult& result)
{
    Write(field, numeric::ValueText(result));
}

}  // namespace conductor
