// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/field.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "ui/value_table.h"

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
    // A menu that closes hands the focus back with PopupFocusReason; the field never lost it
    // for the user, and a copy from the menu must leave the selection as it was.
    if (event->reason() != Qt::PopupFocusReason)
        selectAll();
}

void Field::focusOutEvent(QFocusEvent* event)
{
    focusClick_ = false;
    QLineEdit::focusOutEvent(event);
}

void Field::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    addCopyAllValuesEntry(menu, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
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
