// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The single-line field of every window.
//
// - Enter (Return or keypad Enter, whatever Shift/Ctrl/Alt) emits enterPressed() and is
//   consumed; every other key edits the text as usual.
// - Every focus arrival (Tab, mouse, programmatic) selects the whole text, so the next
//   keystroke replaces it. QLineEdit does that by itself only for Tab; a click that brings
//   the focus would otherwise place the caret and undo the selection. The focus coming back
//   from the field's own context menu is no arrival: the selection stays as it was.
// - The context menu is the standard one with "复制全部数值" (the window's values as a table,
//   ui/value_table.h) as its last entry.

#include <QLineEdit>

namespace ui {

class Field : public QLineEdit {
    Q_OBJECT
public:
    explicit Field(QWidget* parent = nullptr);

    // Where character `offset` of the text is drawn, in the field's coordinates (an offset at
    // the end gives the place just behind the last character, one pixel wide). For screen
    // readers, which ask for every character's box.
    QRect characterRect(int offset) const;

signals:
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool focusClick_ = false;  // the mouse press in progress brought the focus
};

}  // namespace ui
