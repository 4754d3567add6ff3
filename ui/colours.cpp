// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/colours.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cmath>
#include <utility>

namespace ui {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Qt tells the application object of a new palette; a widget whose palette was set is not
// told itself.
class PaletteFollower : public QObject {
public:
    PaletteFollower(QWidget* w, std::function<void(QWidget*, const QPalette&)> apply)
        : QObject(w), widget_(w), apply_(std::move(apply))
    {
        QCoreApplication::instance()->installEventFilter(this);
        run();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance()
            && event->type() == QEvent::ApplicationPaletteChange)
            run();
        return false;
    }

private:
    void run() { apply_(widget_, QApplication::palette(widget_)); }

    QWidget* widget_;
    std::function<void(QWidget*, const QPalette&)> apply_;
};

}  // namespace

double relativeLuminance(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF())
           + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& colour, const QColor& ground, double ratio)
{
    if (contrastRatio(colour, ground) >= ratio)
        return colour;
    // Mid-grey (luminance 0.18) has the same contrast to black and to white: from a ground
    // lighter than it only a darker text gets away, and the other way round.
    const bool darker = relativeLuminance(ground) > 0.18;
    float h = 0, s = 0, l = 0, a = 1;
    colour.toHsl().getHslF(&h, &s, &l, &a);
    QColor shade = colour;
    for (int step = 1; step <= 100; ++step) {
        const float lightness = darker ? l * (1 - step / 100.0F) : l + (1 - l) * step / 100.0F;
        shade = QColor::fromHslF(h, s, lightness, a).toRgb();
        if (contrastRatio(shade, ground) >= ratio)
            break;
    }
    return shade;
}

void followPalette(QWidget* w, std::function<void(QWidget*, const QPalette&)> apply)
{
    new PaletteFollower(w, std::move(apply));
}

}  // namespace ui
