// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's values as one table, for a spreadsheet or a design note: Ctrl+Shift+C anywhere in
// the window, or the last entry of a field's context menu, puts every field of the window's
// visible frames on the clipboard, one row each: the frame's caption, the field's name as a
// screen reader hears it (with its unit) and its text as shown.
//
// Reading order: the window is read as a tree of containers. Inside each container its own
// controls and the frames (or other containers) it holds are taken by their place, top edge
// first, then left edge; a frame is read whole, with everything nested in it, at its place
// before the container's next control. A field's group is the caption of the innermost frame
// around it (empty for a frame without caption and for fields of the window itself). Hidden
// controls, and everything inside a hidden frame, are left out.

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QLineEdit;
class QMenu;
class QMimeData;
class QWidget;

namespace ui {

struct ValueRow {
    QString group;  // caption of the frame the field stands in
    QString name;   // the field's accessible name
    QString value;  // the field's text, as shown
};

// Every shown field (line edit, or combo box with its text) of window, in reading order.
QList<ValueRow> windowValues(const QWidget* window);

// Any table as the clipboard takes it: tab-separated lines, the header line first, each line
// ending in '\n', a tab or a line break inside a cell becoming a space; and an HTML document
// holding one <table>, caption first, then the header row, its cells escaped and flattened
// like the plain text's.
QString tablePlainText(const QStringList& header, const QList<QStringList>& rows);
QString tableHtml(const QString& caption, const QStringList& header,
                  const QList<QStringList>& rows);

// The window's values in those two forms, under the header 分组 / 名称 / 数值.
QString valueTablePlainText(const QList<ValueRow>& rows);
QString valueTableHtml(const QString& caption, const QList<ValueRow>& rows);

// Both formats of the window's table, as the clipboard takes them.
QMimeData* valueTableMimeData(const QWidget* window);
void copyValueTable(const QWidget* window);

// "复制全部数值", and its shortcut.
QString copyAllValuesText();
QKeySequence copyAllValuesShortcut();

// The window's own action: its shortcut works in the whole window (made on first use).
QAction* copyAllValuesAction(QWidget* window);

// Appends the window's action as the last entry of a field's context menu, after the window's
// own entries (addWindowMenuEntry).
void addCopyAllValuesEntry(QMenu* menu, QWidget* field);

// An action of the window (its shortcut live in the whole window) that every field's context
// menu lists just before the copy entry.
void addWindowMenuEntry(QWidget* window, QAction* action);

// Gives the window's frames a context menu of their own: the copy entry and the window's
// entries, for a click on a frame's caption, labels or ground.
void giveFramesMenus(QWidget* window);

// Gives a line edit that is no ui::Field (a combo box's edit part) the same context menu.
void addCopyAllValuesToContextMenu(QLineEdit* edit);

}  // namespace ui
