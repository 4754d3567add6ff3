// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A drawing with no behaviour: an ellipse, a circle, a rectangle or a rounded rectangle with a
// border colour and an optional fill. A circle is as wide as the shorter side of its box
// and stands in its middle.

#include <QColor>
#include <QFrame>

namespace ui {

class Shape : public QFrame {
    Q_OBJECT
public:
    enum class Form { Ellipse, Circle, Rect, RoundRect };
    explicit Shape(Form form, QWidget* parent = nullptr);

    void setBorderColor(const QColor& c);
    void setFillColor(const QColor& c);  // an invalid colour means not filled
    QColor borderColor() const { return border_; }
    QColor fillColor() const { return fill_; }
    Form form() const { return form_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Form form_;
    QColor border_{Qt::black};
    QColor fill_;
};

}  // namespace ui
