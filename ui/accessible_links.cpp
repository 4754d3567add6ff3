// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_links.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/accessibility.h"

namespace ui {

namespace {

// A control made a link by keyboardLink() (a dynamic property marks it).
const char* const kKeyboardLinkProperty = "magcalcKeyboardLink";

// A left click in the middle of the control, as the mouse makes it: what the control does on a
// click, it does.
void clickInMiddle(QWidget* control)
{
    const QPointF centre = QRectF(control->rect()).center();
    const QPointF global = control->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(control, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(control, &release);
}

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

// Enter and Space click the link; the focus draws a frame around it.
class KeyboardLinkKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* control = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                clickInMiddle(control);
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (auto* frame = qobject_cast<QFrame*>(control)) {
                if (event->type() == QEvent::FocusIn) {
                    shape_ = frame->frameStyle();
                    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
                } else {
                    frame->setFrameStyle(shape_);
                }
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    int shape_ = 0;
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
    control->installEventFilter(new KeyboardLinkKeys(control));
    // Qt moves in the keyboard order only widgets that take the focus.
    const Qt::FocusPolicy own = after->focusPolicy();
    after->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(after, control);
    after->setFocusPolicy(own);
}

}  // namespace ui
