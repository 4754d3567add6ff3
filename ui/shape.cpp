// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shape.h"

#include <QPainter>

#include <algorithm>

namespace ui {

Shape::Shape(Form form, QWidget* parent) : QFrame(parent), form_(form)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void Shape::setBorderColor(const QColor& c)
{
    border_ = c;
    update();
}
void Shape::setFillColor(const QColor& c)
{
    fill_ = c;
    update();
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(border_, 1));
    p.setBrush(fill_.isValid() ? QBrush(fill_) : Qt::NoBrush);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    switch (form_) {
    case Form::Ellipse:
        p.drawEllipse(r);
        break;
    case Form::Circle: {
        const qreal d = std::min(r.width(), r.height());
        p.drawEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
        break;
    }
    case Form::Rect:
        p.drawRect(r);
        break;
    case Form::RoundRect:
        p.drawRoundedRect(r, 4, 4);
        break;
    }
}

}  // namespace ui
