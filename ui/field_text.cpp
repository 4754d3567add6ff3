// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/field_text.h"

#include "ui/accessibility.h"

namespace ui {

std::string fieldText(const QLineEdit* field) { return field->text().toStdString(); }

double readField(const QLineEdit* field) { return numeric::ParseNumber(fieldText(field)); }

void writeField(QLineEdit* field, const std::string& text)
{
    const QString written = QString::fromStdString(text);
    if (field->text() == written) {
        // Qt would still tell a screen reader that the text was replaced by itself.
        const NoNews quiet;
        field->setText(written);  // what setText does besides: the caret goes to the end
        return;
    }
    field->setText(written);
}

void writeField(QLineEdit* field, const numeric::FormulaResult& result)
{
    writeField(field, numeric::ValueText(result));
}

}  // namespace ui
