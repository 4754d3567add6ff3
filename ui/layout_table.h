// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows described as data: one row per control, places in twips as the layout tables
// give them (1 pixel = 15 twips), frames relative to the window, controls relative to
// their frame. buildLayout turns the rows into standard Qt widgets named by their row.

#include <QColor>
#include <QHash>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <span>

namespace ui {

constexpr int kTwipsPerPixel = 15;
constexpr int px(int twips) { return twips / kTwipsPerPixel; }
QRect twipsRect(int left, int top, int width, int height);

enum class Kind {
    Frame,    // QGroupBox, caption = text
    Field,    // ui::Field (QLineEdit), default text = text
    Label,    // QLabel
    Option,   // QRadioButton
    Button,   // QPushButton
    Combo,    // editable QComboBox: no inline completion, typed texts never join the list;
              // its edit part's context menu ends in "复制全部数值" like a field's
    Picture,  // QLabel showing a pixmap stretched to its size
    Line,     // QFrame line from (left, top) to (left + width, top + height)
    Ellipse,  // ui::Shape drawings
    Circle,
    Rect,
    RoundRect,
    Panel,  // the window's web panel: a plain QWidget holding its place until web::fillPanelRow
            // puts the panel there
};

struct Row {
    const char* name;  // object name, e.g. "Text1(17)"; group members carry their index
    Kind kind;
    const char* parent;            // object name of the container; "" for the window itself
    int left, top, width, height;  // twips
    const char* text = "";         // caption or default text
};

class Layout {
public:
    QWidget* widget(const QString& name) const;
    template <class T> T* get(const QString& name) const { return qobject_cast<T*>(widget(name)); }
    void add(const QString& name, QWidget* w) { widgets_.insert(name, w); }

private:
    QHash<QString, QWidget*> widgets_;
};

// Creates the rows' widgets inside window, in row order (containers before their controls).
Layout buildLayout(QWidget* window, std::initializer_list<Row> rows);

// Points a window's member at the control its row names: next to each table, the one place
// where the C++ names meet the controls' object names.
template <class T> void bind(T*& member, const Layout& layout, const char* name)
{
    member = layout.get<T>(QString::fromUtf8(name));
    Q_ASSERT_X(member, "ui::bind", name);
}

// Tab order as a list of object names, each found in the layout. Qt moves in the keyboard order
// only widgets that take the focus: one that takes none yet (a panel before its content
// exists) takes it while it is put at its place.
void setTabOrder(const Layout& layout, std::span<const char* const> names);

// "Name(index)", the object name of a control-group member.
QString groupName(const char* name, int index);

// Colours written &H00BBGGRR.
QColor bgrColor(unsigned bgr);

}  // namespace ui
