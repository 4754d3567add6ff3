#include "ui/field.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {

Field::Field(QWidget* parent) : QLineEdit(parent) {}

void Field::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit enterPressed();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void Field::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    focusClick_ = event->reason() == Qt::MouseFocusReason;
    selectAll();
}

void Field::focusOutEvent(QFocusEvent* event)
{
    focusClick_ = false;
    QLineEdit::focusOutEvent(event);
}

void Field::mousePressEvent(QMouseEvent* event)
{
    if (focusClick_) {
        // The press that brought the focus keeps the whole text selected.
        event->accept();
        selectAll();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void Field::mouseMoveEvent(QMouseEvent* event)
{
    if (focusClick_) {
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void Field::mouseReleaseEvent(QMouseEvent* event)
{
    if (focusClick_) {
        focusClick_ = false;
        event->accept();
        selectAll();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

}  // namespace ui
