// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_links.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "ui/accessibility.h"
#include "ui/link_input.h"

namespace ui {

namespace {

// A control made a link by keyboardLink() (a dynamic property marks it).
const char* const kKeyboardLinkProperty = "magcalcKeyboardLink";

class KeyboardLinkAccessible : public QAccessibleWidget {
public:
    explicit KeyboardLinkAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? widget()->accessibleName() : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = true;
        s.linked = true;
        return s;
    }
    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == QAccessibleActionInterface::pressAction())
            clickInMiddle(widget());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

}  // namespace

QAccessibleInterface* linkAccessible(QWidget* control)
{
    if (!control->property(kKeyboardLinkProperty).toBool())
        return nullptr;
    return new KeyboardLinkAccessible(control);
}

void markLink(QWidget* control, const QString& name)
{
    control->setProperty(kKeyboardLinkProperty, true);
    // Qt keeps the accessible it made of the control (while the window was being built, say):
    // dropped, it is made again, as a link.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(control))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    control->setAccessibleName(name);
}

void keyboardLink(QWidget* control, const QString& name, QWidget* after)
{
    markLink(control, name);
    control->setFocusPolicy(Qt::TabFocus);
    // Enter and Space click the link; the focus draws a frame around it.
    clickByKeys(control);
    // Qt moves in the keyboard order only widgets that take the focus.
    const Qt::FocusPolicy own = after->focusPolicy();
    after->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(after, control);
    after->setFocusPolicy(own);
}

}  // namespace ui
