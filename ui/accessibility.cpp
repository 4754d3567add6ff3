#include "ui/accessibility.h"

#include <QLabel>

namespace ui {

namespace {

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
                control->setAccessibleName(control->accessibleName() + QLatin1Char('(')
                                           + unit->text().trimmed() + QLatin1Char(')'));
        }
    }
}

void nameControl(const Layout& layout, const char* control, const char* name)
{
    if (QWidget* w = layout.widget(QString::fromUtf8(control)))
        w->setAccessibleName(QString::fromUtf8(name));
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
        control->setAccessibleName(nameOf(label->text()));
}

const char* resultDescription() { return "计算结果"; }

}  // namespace ui
