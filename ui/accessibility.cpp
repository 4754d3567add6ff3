// SPDX-License-Identifier: GPL-3.0-or-later
// The factory of the program's accessible descriptions: which family describes a control.
// The families live in files of their own: fields (ui/accessible_fields.*), combo boxes,
// options, drawings and lines (ui/accessible_controls.*), links (ui/accessible_links.*), the
// announcer (ui/accessible_announcer.*) and the bridge to the bus (ui/accessible_bus.*).
#include "ui/accessibility.h"

#include <QAccessible>
#include <QComboBox>
#include <QFrame>
#include <QRadioButton>

#include "ui/accessible_announcer.h"
#include "ui/accessible_bus.h"
#include "ui/accessible_controls.h"
#include "ui/accessible_fields.h"
#include "ui/accessible_links.h"
#include "ui/field.h"

namespace ui {

namespace {

QAccessibleInterface* programAccessible(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (QAccessibleInterface* link = linkAccessible(w))
        return link;
    if (QAccessibleInterface* announcer = announcerAccessible(w))
        return announcer;
    if (className == QLatin1String("ui::Field"))
        return fieldAccessible(static_cast<Field*>(w));
    if (className == QLatin1String("QRadioButton"))
        return optionAccessible(static_cast<QRadioButton*>(w));
    if (className == QLatin1String("ui::Shape"))
        return decorationAccessible(w, QAccessible::Whitespace);
    if (object->metaObject() == &QFrame::staticMetaObject) {
        const QFrame::Shape shape = static_cast<QFrame*>(w)->frameShape();
        if (shape == QFrame::HLine || shape == QFrame::VLine)
            return decorationAccessible(w, QAccessible::Separator);
    }
    if (className == QLatin1String("QComboBox") && static_cast<QComboBox*>(w)->isEditable())
        return comboAccessible(static_cast<QComboBox*>(w));
    return nullptr;
}

}  // namespace

void installAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(programAccessible);
    keepAccessibleWhereTheBusRuns();
}

}  // namespace ui
