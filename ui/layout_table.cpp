// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layout_table.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/field.h"
#include "ui/shape.h"
#include "ui/value_table.h"

namespace ui {

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

QWidget* Layout::widget(const QString& name) const { return widgets_.value(name, nullptr); }

QString groupName(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QString::fromUtf8(name)).arg(index);
}

QColor bgrColor(unsigned bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

static QWidget* makeWidget(const Row& row, QWidget* parent)
{
    const QString text = QString::fromUtf8(row.text);
    switch (row.kind) {
    case Kind::Frame:
        return new QGroupBox(text, parent);
    case Kind::Field: {
        auto* f = new Field(parent);
        f->setText(text);
        f->setCursorPosition(0);
        return f;
    }
    case Kind::Label:
        return new QLabel(text, parent);
    case Kind::Option:
        return new QRadioButton(text, parent);
    case Kind::Button:
        return new QPushButton(text, parent);
    case Kind::Combo: {
        auto* c = new QComboBox(parent);
        c->setEditable(true);
        c->setCompleter(nullptr);
        c->setInsertPolicy(QComboBox::NoInsert);
        addCopyAllValuesToContextMenu(c->lineEdit());
        if (!text.isEmpty())
            c->setEditText(text);
        return c;
    }
    case Kind::Picture: {
        auto* l = new QLabel(parent);
        l->setScaledContents(true);
        return l;
    }
    case Kind::Line: {
        auto* line = new QFrame(parent);
        line->setFrameShape(row.height == 0 ? QFrame::HLine : QFrame::VLine);
        line->setFrameShadow(QFrame::Plain);
        return line;
    }
    case Kind::Ellipse:
        return new Shape(Shape::Form::Ellipse, parent);
    case Kind::Circle:
        return new Shape(Shape::Form::Circle, parent);
    case Kind::Rect:
        return new Shape(Shape::Form::Rect, parent);
    case Kind::RoundRect:
        return new Shape(Shape::Form::RoundRect, parent);
    case Kind::Panel:
        return new QWidget(parent);
    }
    return nullptr;
}

Layout buildLayout(QWidget* window, std::initializer_list<Row> rows)
{
    Layout layout;
    for (const Row& row : rows) {
        QWidget* parent = window;
        if (row.parent && *row.parent) {
            parent = layout.widget(QString::fromUtf8(row.parent));
            Q_ASSERT_X(parent, "buildLayout", row.parent);
            if (!parent)
                parent = window;
        }
        QWidget* w = makeWidget(row, parent);
        const QString name = QString::fromUtf8(row.name);
        w->setObjectName(name);
        if (row.kind == Kind::Line) {
            // A line one pixel thick along its longer extent.
            const int x = px(row.left), y = px(row.top);
            if (row.height == 0)
                w->setGeometry(x, y, std::max(1, px(row.width)), 1);
            else
                w->setGeometry(x, y, 1, std::max(1, px(row.height)));
        } else {
            w->setGeometry(twipsRect(row.left, row.top, row.width, row.height));
        }
        layout.add(name, w);
    }
    return layout;
}

void setTabOrder(const Layout& layout, std::span<const char* const> names)
{
    QWidget* previous = nullptr;
    for (const char* n : names) {
        QWidget* w = layout.widget(QString::fromUtf8(n));
        Q_ASSERT_X(w, "setTabOrder", n);
        if (!w)
            continue;
        if (previous) {
            const Qt::FocusPolicy own = w->focusPolicy();
            if (own == Qt::NoFocus)
                w->setFocusPolicy(Qt::TabFocus);
            QWidget::setTabOrder(previous, w);
            w->setFocusPolicy(own);
        }
        previous = w;
    }
}

}  // namespace ui
