// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/field.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include "ui/accessibility.h"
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

QRect Field::characterRect(int offset) const
{
    // The text's place as QLineEdit lays it out: the style's contents rectangle less the text
    // margins and QLineEdit's own two pixels on either side, the line centred vertically, the
    // text aligned as the field says. The fields are wide enough for their texts, so the text
    // is never scrolled.
    QStyleOptionFrame option;
    initStyleOption(&option);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    r = r.marginsRemoved(textMargins());
    constexpr int kMargin = 2;
    r.adjust(kMargin, 0, -kMargin, 0);
    const QFontMetrics metrics = fontMetrics();
    const QString shown = displayText();
    const int width = metrics.horizontalAdvance(shown);
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    int left = r.left();
    if (horizontal & Qt::AlignRight)
        left = r.right() + 1 - width;
    else if (horizontal & Qt::AlignHCenter)
        left = r.left() + (r.width() - width) / 2;
    const int top = r.top() + (r.height() - metrics.height()) / 2;
    offset = std::clamp(offset, 0, static_cast<int>(shown.size()));
    const int x = left + metrics.horizontalAdvance(shown.left(offset));
    const int w = offset < shown.size() ? metrics.horizontalAdvance(shown.at(offset)) : 1;
    return {x, top, std::max(w, 1), metrics.height()};
}

void Field::focusOutEvent(QFocusEvent* event)
{
    focusClick_ = false;
    // QLineEdit drops the selection as the focus leaves, before the focus arrives anywhere
    // else: a screen reader still following the field would say "text unselected" on every
    // move. The focus arrives elsewhere after this (and is told then).
    const NoNews quiet;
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
