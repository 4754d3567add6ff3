// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_fields.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtGlobal>

#include "ui/accessibility.h"
#include "ui/accessible_controls.h"
#include "ui/field.h"

namespace ui {

namespace {

// The unit label that stands beside a field (a QObject* in a dynamic property of the field).
const char* const kUnitLabelProperty = "magcalcUnitLabel";

// A field as a screen reader reads it. Qt's own line edit reports every text attribute run as
// empty (from the offset to itself) and no character boxes; a screen reader that reads the
// selected text run by run then drops the last character ("100" is read "10"). Here the whole
// text is one run, every character has its box, and the selection is the field's own. A reader
// names the field by its caption label (without the unit that stands beside it) where one is
// related to it, else by the accessible name: the unit is told by the description too.
class FieldAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit FieldAccessible(Field* field) : QAccessibleWidget(field, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    Field* field() const { return static_cast<Field*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The unit follows the description ("计算结果 单位 uH"): readers speak the description
    // whether they name the field by its label or by its name.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return field()->displayText();
        if (t == QAccessible::Description) {
            QString description = QAccessibleWidget::text(t);
            if (QLabel* unit = unitLabelOf(field()))
                description = unitDescription(description, unit->text());
            return description;
        }
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        if (!field()->isReadOnly())
            field()->setText(text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !field()->isReadOnly();
        s.readOnly = field()->isReadOnly();
        s.selectableText = true;
        s.focusable = true;
        return s;
    }

    // Text.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !field()->hasSelectedText())
            return;
        *startOffset = field()->selectionStart();
        *endOffset = *startOffset + static_cast<int>(field()->selectedText().size());
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            field()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            field()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset)
            return {};
        return field()->displayText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(field()->displayText().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect r = field()->characterRect(offset);
        return {field()->mapToGlobal(r.topLeft()), r.size()};
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = field()->mapFromGlobal(point);
        for (int i = 0; i < characterCount(); ++i)
            if (field()->characterRect(i).contains(local))
                return i;
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    // The field's text is written in one face and colour: one run from its start to its end.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        const int count = characterCount();
        if (offset < 0 || offset > count) {
            *startOffset = *endOffset = -1;
            return {};
        }
        *startOffset = 0;
        *endOffset = count;
        const QFont font = field()->font();
        const QPalette& palette = field()->palette();
        QString family = font.family();
        family.replace(QLatin1Char(';'), QLatin1Char(' '));
        return QStringLiteral("font-family:\"%1\";font-size:%2pt;font-weight:%3;"
                              "color:rgb(%4,%5,%6);background-color:rgb(%7,%8,%9);")
            .arg(family)
            .arg(font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75)
            .arg(font.weight())
            .arg(palette.color(QPalette::Text).red())
            .arg(palette.color(QPalette::Text).green())
            .arg(palette.color(QPalette::Text).blue())
            .arg(palette.color(QPalette::Base).red())
            .arg(palette.color(QPalette::Base).green())
            .arg(palette.color(QPalette::Base).blue());
    }

    // Editable text: what a screen reader's user types through it goes in as typing would.
    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (field()->isReadOnly())
            return;
        QString t = field()->text();
        startOffset = std::clamp(startOffset, 0, static_cast<int>(t.size()));
        endOffset = std::clamp(endOffset, startOffset, static_cast<int>(t.size()));
        field()->setText(t.replace(startOffset, endOffset - startOffset, text));
    }
};

// A combo's edit part is named with it: the focus lands there, and a listener hears what is
// being typed into.
void setName(QWidget* control, const QString& name)
{
    control->setAccessibleName(name);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (QLineEdit* edit = combo->lineEdit())
            edit->setAccessibleName(name);
        tellChoices(combo);
    }
}

QString nameOf(const QString& caption)
{
    QString name = caption.trimmed();
    while (name.endsWith(QChar(0xFF1A)) || name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

}  // namespace

QAccessibleInterface* fieldAccessible(Field* field) { return new FieldAccessible(field); }

QLabel* unitLabelOf(const QWidget* field)
{
    return qobject_cast<QLabel*>(field->property(kUnitLabelProperty).value<QObject*>());
}

void nameByLabels(const Layout& layout, std::initializer_list<LabelFor> pairs)
{
    for (const LabelFor& pair : pairs) {
        QWidget* control = layout.widget(QString::fromUtf8(pair.control));
        auto* label = layout.get<QLabel>(QString::fromUtf8(pair.label));
        Q_ASSERT_X(control && label, "nameByLabels", pair.control);
        if (!control || !label)
            continue;
        label->setBuddy(control);
        renameBuddy(label);
        if (pair.unit) {
            auto* unit = layout.get<QLabel>(QString::fromUtf8(pair.unit));
            Q_ASSERT_X(unit, "nameByLabels", pair.unit);
            if (unit) {
                setName(control, control->accessibleName() + QLatin1Char('(')
                                     + unit->text().trimmed() + QLatin1Char(')'));
                control->setProperty(kUnitLabelProperty,
                                     QVariant::fromValue(static_cast<QObject*>(unit)));
            }
        }
    }
}

void nameControl(const Layout& layout, const char* control, const char* name)
{
    if (QWidget* w = layout.widget(QString::fromUtf8(control)))
        setName(w, QString::fromUtf8(name));
}

void markResults(const Layout& layout, std::initializer_list<const char*> fields)
{
    for (const char* field : fields)
        if (QWidget* w = layout.widget(QString::fromUtf8(field)))
            w->setAccessibleDescription(QString::fromUtf8(resultDescription()));
}

void renameBuddy(QLabel* label)
{
    if (QWidget* control = label->buddy())
        setName(control, nameOf(label->text()));
}

const char* resultDescription() { return "计算结果"; }
QString unitDescription(const QString& description, const QString& unit)
{
    const QString told = QString::fromUtf8("单位 ") + unit.trimmed();
    return description.isEmpty() ? told : description + QLatin1Char(' ') + told;
}

}  // namespace ui
