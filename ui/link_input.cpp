// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/link_input.h"

#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

namespace ui {

namespace {

// One filter on the control: the clicks that run its action (when it has one) and the keys
// that click it (when it takes them). The filter is the control's child and goes with it.
class LinkInput : public QObject {
public:
    LinkInput(QWidget* control, std::function<void()> action, bool keys)
        : QObject(control), action_(std::move(action)), keys_(keys)
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* control = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (action_)
                pressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
            break;
        case QEvent::MouseButtonRelease:
            if (action_) {
                auto* e = static_cast<QMouseEvent*>(event);
                const bool click = pressed_ && e->button() == Qt::LeftButton
                                   && control->rect().contains(e->position().toPoint());
                pressed_ = false;
                if (click)
                    action_();
            }
            break;
        case QEvent::KeyPress:
            if (keys_) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                    clickInMiddle(control);
                    return true;
                }
            }
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (auto* frame = qobject_cast<QFrame*>(control); frame && keys_) {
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
    std::function<void()> action_;
    bool keys_;
    bool pressed_ = false;
    int shape_ = 0;
};

}  // namespace

void onClick(QWidget* control, std::function<void()> action)
{
    new LinkInput(control, std::move(action), false);
}

void clickByKeys(QWidget* control) { new LinkInput(control, {}, true); }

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

}  // namespace ui
