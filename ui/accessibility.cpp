// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "ui/shape.h"

namespace ui {

namespace {

// A combo box that speaks its name (its label's caption) and gives its text as its value. Qt's
// own speaks the text as the name on Linux and leaves the name to a label relation, which a
// combo without a label lacks; "DR CORE" alone does not say what is chosen.
class NamedComboBox : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        const bool unnamed = widget()->accessibleName().isEmpty();
        if (t == QAccessible::Value || (t == QAccessible::Name && unnamed))
            return combo()->currentText();
        return QAccessibleWidget::text(t);
    }

    // The list, then the edit part.
    int childCount() const override { return combo()->lineEdit() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->lineEdit())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == combo()->view())
            return 0;
        if (combo()->lineEdit() && child->object() == combo()->lineEdit())
            return 1;
        return -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = combo()->view()->isVisible();
        s.editable = combo()->isEditable();
        return s;
    }

    // Opening and closing the list.
    QStringList actionNames() const override
    {
        return {QAccessibleActionInterface::showMenuAction(),
                QAccessibleActionInterface::pressAction()};
    }
    void doAction(const QString& action) override
    {
        if (action != QAccessibleActionInterface::showMenuAction()
            && action != QAccessibleActionInterface::pressAction())
            return;
        if (combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// A drawing or a line: no name (Qt would give it its frame's caption), no actions. A line is a
// separator; a drawing fills space, which screen readers pass over.
class Decoration : public QAccessibleWidget {
public:
    Decoration(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? widget()->accessibleName() : QAccessibleWidget::text(t);
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation) const override
    {
        return {};
    }
    QStringList actionNames() const override { return {}; }
};

QAccessibleInterface* programAccessible(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (className == QLatin1String("ui::Shape"))
        return new Decoration(w, QAccessible::Whitespace);
    if (object->metaObject() == &QFrame::staticMetaObject) {
        const QFrame::Shape shape = static_cast<QFrame*>(w)->frameShape();
        if (shape == QFrame::HLine || shape == QFrame::VLine)
            return new Decoration(w, QAccessible::Separator);
    }
    if (className == QLatin1String("QComboBox") && static_cast<QComboBox*>(w)->isEditable())
        return new NamedComboBox(static_cast<QComboBox*>(w));
    return nullptr;
}

// A combo's edit part is named with it: the focus lands there, and a listener hears what is
// being typed into.
void setName(QWidget* control, const QString& name)
{
    control->setAccessibleName(name);
    if (auto* combo = qobject_cast<QComboBox*>(control))
        if (QLineEdit* edit = combo->lineEdit())
            edit->setAccessibleName(name);
}

QString nameOf(const QString& caption)
{
    QString name = caption.trimmed();
    while (name.endsWith(QChar(0xFF1A)) || name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

}  // namespace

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
            if (unit)
                setName(control, control->accessibleName() + QLatin1Char('(')
                                     + unit->text().trimmed() + QLatin1Char(')'));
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

void installAccessibility()
{
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(programAccessible);
    installed = true;
}

const char* resultDescription() { return "计算结果"; }

}  // namespace ui
