// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader says about a window's controls: a field is named by the label that
// stands beside or over it, and a field that the window computes says it holds a result.
// Buttons and options are named by their captions already; an editable combo box speaks its
// own name (Qt's speaks its text instead), and drawings and lines, which mean nothing to a
// listener, are not named after the frame they stand in.
//
// ui/accessibility.cpp is the factory that gives each control its description; the
// descriptions are kept by family in files of their own (ui/accessible_*).

#include <initializer_list>

#include <QAccessible>
#include <QString>

#include "ui/layout_table.h"

class QLabel;
class QWidget;

namespace ui {

struct LabelFor {
    const char* control;         // object name of the field or combo
    const char* label;           // object name of its QLabel
    const char* unit = nullptr;  // object name of the QLabel with its unit, if one stands beside it
};

// Makes each label the buddy of its control and names the control by the label's text
// (without a trailing colon), followed by its unit in brackets where a unit label stands
// beside the field: "绕组平均匝长(cm)".
void nameByLabels(const Layout& layout, std::initializer_list<LabelFor> pairs);

// Makes the program's accessible descriptions of combo boxes, drawings and lines the ones in
// use; called once at start-up, before any window exists.
void installAccessibility();

// Names a control that has no label of its own.
void nameControl(const Layout& layout, const char* control, const char* name);

// Marks fields whose texts the window computes.
void markResults(const Layout& layout, std::initializer_list<const char*> fields);

// After a label's text changed: names its control anew.
void renameBuddy(QLabel* label);

// While it lives, the program's changes are not told to assistive technology: for a change
// that is no news to a listener (a selection dropped as the focus leaves a field). Whatever
// else happens meanwhile is not told either, so it spans a single step.
class NoNews {
public:
    NoNews();
    ~NoNews();
    NoNews(const NoNews&) = delete;
    NoNews& operator=(const NoNews&) = delete;

private:
    QAccessible::UpdateHandler previous_;
};

// Makes a control that acts on a mouse click (a picture or a caption that opens an address)
// reachable by keyboard: the Tab key stops on it right after `after` (the last stop of the
// window's own order), a frame shows where the focus is, and Enter or Space clicks it. Screen
// readers see a link named `name` whose action clicks it.
void keyboardLink(QWidget* control, const QString& name, QWidget* after);

// Screen readers see the control as a link named `name` whose action clicks it; what keys it
// takes and where it stands in the keyboard order is the control's own.
void markLink(QWidget* control, const QString& name);

// Tells a screen reader a computed result, politely (after what it is saying) and without
// moving the focus: "漏感Ls 35.3736 uH". Announcements made in one turn of the event loop, or
// while the user is still typing, come out as one, the last.
void announce(QWidget* window, const QString& message);
// What announce() says of a field: its caption, its text and its unit.
QString spokenValue(const QWidget* field);

// The description of a result field.
const char* resultDescription();

// The description a screen reader gives for a field with a unit beside it: its own
// description (if any) followed by the unit, "计算结果 单位 uH", "单位 cm".
QString unitDescription(const QString& description, const QString& unit);

}  // namespace ui
