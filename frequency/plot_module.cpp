// SPDX-License-Identifier: GPL-3.0-or-later
// The plot module: the only code of the program that links Qt Charts. The frequency window
// loads it (plot_start.cpp) when it first opens, so that the program's start does not load
// the chart library and the OpenGL libraries it brings; it talks to the view through
// frequency/frequency_plot.h only.
//
// The frequency scale is logarithmic: the curves are drawn over log10 of the frequency on a
// linear axis whose labels are the program's own decade texts ("1 kHz"), and the skin depth
// on a logarithmic axis of its own, on the right.

#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFont>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include "frequency/frequency_plot.h"
#include "frequency/svg_picture.h"

namespace {

using frequency::PlotCurve;
using frequency::PlotData;

// The most curves a drawing has: five ratios, the working frequency, the skin depth and the
// radius, with room to spare.
constexpr int kMaxSeries = 12;

QPen curvePen(const PlotCurve& curve)
{
    QPen pen(curve.colour, curve.width);
    pen.setCosmetic(true);
    pen.setStyle(curve.dashed ? Qt::DashLine : Qt::SolidLine);
    return pen;
}

// The smallest and largest y of the curves, finite and (for a logarithmic scale) above zero.
struct Extent {
    double low = 0.0, high = 0.0;
    void widen(double y)
    {
        if (!(y > 0) || !std::isfinite(y))
            return;
        low = low > 0 ? std::min(low, y) : y;
        high = std::max(high, y);
    }
};
Extent extentOf(const QList<PlotCurve>& curves)
{
    Extent e;
    for (const PlotCurve& curve : curves)
        for (const QPointF& p : curve.points)
            e.widen(p.y());
    return e;
}

class PlotView : public QChartView, public frequency::FrequencyPlot {
    Q_OBJECT
    Q_INTERFACES(frequency::FrequencyPlot)

public:
    explicit PlotView(QWidget* parent) : QChartView(new QChart, parent)
    {
        setRenderHint(QPainter::Antialiasing);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        QChart* c = chart();
        c->setAnimationOptions(QChart::NoAnimation);
        c->setBackgroundRoundness(0);
        c->setMargins(QMargins(4, 4, 4, 4));
        c->legend()->setAlignment(Qt::AlignBottom);
        c->legend()->setShowToolTips(false);

        frequencyAxis_ = new QCategoryAxis;
        frequencyAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        ratioAxis_ = new QValueAxis;
        ratioAxis_->setLabelFormat(QStringLiteral("%.2f"));
        ratioLogAxis_ = new QLogValueAxis;
        ratioLogAxis_->setBase(10);
        ratioLogAxis_->setLabelFormat(QStringLiteral("%g"));
        ratioLogAxis_->setMinorTickCount(8);
        depthAxis_ = new QLogValueAxis;
        depthAxis_->setBase(10);
        depthAxis_->setLabelFormat(QStringLiteral("%g"));
        depthAxis_->setMinorTickCount(8);
        c->addAxis(frequencyAxis_, Qt::AlignBottom);
        c->addAxis(ratioAxis_, Qt::AlignLeft);
        c->addAxis(ratioLogAxis_, Qt::AlignLeft);
        c->addAxis(depthAxis_, Qt::AlignRight);
    }

    void show(const PlotData& data) override
    {
        QChart* c = chart();
        applyColours(data);
        c->setTitle(data.emptyText);

        // The frequency scale: one label per decade.
        const double from = std::log10(data.fromHz), to = std::log10(data.toHz);
        if (frequencyAxis_->categoriesLabels() != data.decadeLabels || frequencyAxis_->min() != from
            || frequencyAxis_->max() != to) {
            for (const QString& label : frequencyAxis_->categoriesLabels())
                frequencyAxis_->remove(label);
            frequencyAxis_->setStartValue(from);
            for (int i = 0; i < data.decadeLabels.size(); ++i)
                frequencyAxis_->append(data.decadeLabels[i], std::round(from) + i);
            frequencyAxis_->setRange(from, to);
        }
        frequencyAxis_->setTitleText(data.frequencyTitle);
        ratioAxis_->setTitleText(data.ratioTitle);
        ratioLogAxis_->setTitleText(data.ratioTitle);
        depthAxis_->setTitleText(data.depthTitle);

        // The ratios on a linear scale while they stay small, where the rise from 1 shows
        // best; on a logarithmic one once a curve climbs past ten times its DC value.
        const double ratioMax = std::max(1.0, extentOf(data.ratioCurves).high);
        const bool logRatio = ratioMax > 10.0;
        QAbstractAxis* ratio = logRatio ? static_cast<QAbstractAxis*>(ratioLogAxis_) : ratioAxis_;
        ratioAxis_->setVisible(!logRatio);
        ratioLogAxis_->setVisible(logRatio);
        if (logRatio) {
            ratioLogAxis_->setRange(1.0, std::pow(10.0, std::ceil(std::log10(ratioMax * 1.0001))));
        } else {
            // From 1 (no AC rise), with room above the highest curve.
            ratioAxis_->setRange(1.0, std::max(1.1, ratioMax * 1.05));
            ratioAxis_->applyNiceNumbers();
            ratioAxis_->setMin(std::max(0.0, std::min(1.0, ratioAxis_->min())));
        }
        const Extent depth = extentOf(data.depthCurves);
        if (depth.low > 0)
            depthAxis_->setRange(std::pow(10.0, std::floor(std::log10(depth.low))),
                                 std::pow(10.0, std::ceil(std::log10(depth.high * 1.0001))));
        else
            depthAxis_->setRange(0.01, 10.0);
        depthAxis_->setVisible(!data.depthCurves.isEmpty());

        // The curves, each in the series of the same place in the last drawing.
        int used = 0;
        for (const PlotCurve& curve : data.ratioCurves)
            drawSeries(used++, curve, ratio);
        for (const PlotCurve& curve : data.depthCurves)
            drawSeries(used++, curve, depthAxis_);
        for (const PlotCurve& curve : data.ratioMarkers)
            drawSeries(used++, curve, ratio);
        // Series the drawing no longer needs.
        for (; count_ > used; --count_) {
            delete series_[count_ - 1];
            series_[count_ - 1] = nullptr;
        }
    }

    void setValueText(std::function<QString(double hz)> textAt) override
    {
        textAt_ = std::move(textAt);
    }

    QByteArray image(const QByteArray& format) const override
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        auto* self = const_cast<PlotView*>(this);
        if (format == "png") {
            // Twice the pixels of the screen's view: as sharp as the view on a screen at
            // 200 %, and a vector drawing on any.
            constexpr qreal kScale = 2.0;
            QImage picture(size() * kScale, QImage::Format_ARGB32_Premultiplied);
            picture.setDevicePixelRatio(kScale);
            picture.fill(chart()->backgroundBrush().color());
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            self->render(&painter, QRectF(QPointF(0, 0), QSizeF(size())), rect());
            painter.end();
            if (!picture.save(&buffer, "PNG"))
                return {};
            return bytes;
        }
        if (format == "svg")
            return frequency::svgPicture(
                size(), accessibleName(), accessibleDescription(), [&](QPainter& painter) {
                    self->render(&painter, QRectF(QPointF(0, 0), QSizeF(size())), rect());
                });
        return {};
    }

    QList<QByteArray> imageFormats() const override { return {"png", "svg"}; }

    QWidget* widget() override { return this; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        QChartView::mouseMoveEvent(event);
        const QPointF at = event->position();
        QString text;
        if (textAt_ && series_[0] && chart()->plotArea().contains(at)) {
            const QPointF value = chart()->mapToValue(at, series_[0]);
            text = textAt_(std::pow(10.0, value.x()));
        }
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPosition().toPoint(), text, this);
    }

    void leaveEvent(QEvent* event) override
    {
        QToolTip::hideText();
        QChartView::leaveEvent(event);
    }

private:
    void drawSeries(int index, const PlotCurve& curve, QAbstractAxis* valueAxis)
    {
        if (index >= kMaxSeries)
            return;
        QLineSeries* s = series_[index];
        if (!s) {
            s = new QLineSeries;
            chart()->addSeries(s);
            s->attachAxis(frequencyAxis_);
            series_[index] = s;
            count_ = index + 1;
        }
        // On the scale it belongs to, which may be another than in the last drawing.
        for (QAbstractAxis* axis :
             {static_cast<QAbstractAxis*>(ratioAxis_), static_cast<QAbstractAxis*>(ratioLogAxis_),
              static_cast<QAbstractAxis*>(depthAxis_)})
            if (axis != valueAxis && s->attachedAxes().contains(axis))
                s->detachAxis(axis);
        if (!s->attachedAxes().contains(valueAxis))
            s->attachAxis(valueAxis);
        if (s->name() != curve.name)
            s->setName(curve.name);
        const QPen pen = curvePen(curve);
        if (s->pen() != pen)
            s->setPen(pen);
        s->replace(curve.points);
    }

    void applyColours(const PlotData& data)
    {
        QChart* c = chart();
        c->setBackgroundBrush(data.ground);
        c->setPlotAreaBackgroundBrush(data.plotGround);
        c->setPlotAreaBackgroundVisible(true);
        c->setTitleBrush(data.text);
        c->setTitleFont(font());
        c->legend()->setLabelColor(data.text);
        c->legend()->setFont(font());
        QPalette p = palette();
        p.setColor(QPalette::Base, data.ground);
        setPalette(p);
        setBackgroundBrush(data.ground);
        for (QAbstractAxis* axis :
             {static_cast<QAbstractAxis*>(frequencyAxis_), static_cast<QAbstractAxis*>(ratioAxis_),
              static_cast<QAbstractAxis*>(ratioLogAxis_),
              static_cast<QAbstractAxis*>(depthAxis_)}) {
            axis->setLabelsColor(data.text);
            axis->setLabelsFont(font());
            axis->setTitleBrush(data.text);
            axis->setTitleFont(font());
            axis->setLinePenColor(data.grid);
            axis->setGridLineColor(data.grid);
            // The minor lines halfway between the grid and the ground.
            const QColor& g = data.grid;
            const QColor& b = data.plotGround;
            axis->setMinorGridLineColor(QColor((g.red() + b.red()) / 2, (g.green() + b.green()) / 2,
                                               (g.blue() + b.blue()) / 2));
        }
    }

    QCategoryAxis* frequencyAxis_ = nullptr;
    QValueAxis* ratioAxis_ = nullptr;
    QLogValueAxis* ratioLogAxis_ = nullptr;
    QLogValueAxis* depthAxis_ = nullptr;
    std::array<QLineSeries*, kMaxSeries> series_{};
    int count_ = 0;
    std::function<QString(double)> textAt_;
};

}  // namespace

extern "C" Q_DECL_EXPORT QWidget* magcalc_create_frequency_plot(QWidget* parent)
{
    return new PlotView(parent);
}

static_assert(
    std::is_same_v<decltype(&magcalc_create_frequency_plot), frequency::CreatePlotFunction>);

#include "plot_module.moc"
