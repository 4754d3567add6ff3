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

#if MAGCALC_PLOT_SVG
#include <QSvgGenerator>
#endif

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "frequency/frequency_plot.h"

namespace {

using frequency::PlotCurve;
using frequency::PlotData;
using frequency::PlotLine;

QList<QPointF> onLogFrequency(const QList<QPointF>& points)
{
    QList<QPointF> out;
    out.reserve(points.size());
    for (const QPointF& p : points)
        if (p.x() > 0 && std::isfinite(p.y()))
            out.append({std::log10(p.x()), p.y()});
    return out;
}

QPen curvePen(const QColor& colour, bool dashed, qreal width = 2.0)
{
    QPen pen(colour, width);
    pen.setCosmetic(true);
    pen.setStyle(dashed ? Qt::DashLine : Qt::SolidLine);
    return pen;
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
        if (frequencyAxis_->categoriesLabels() != data.decadeLabels
            || frequencyAxis_->min() != from || frequencyAxis_->max() != to) {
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
        double ratioMax = 1.0;
        for (const PlotCurve& curve : data.ratioCurves)
            for (const QPointF& p : curve.points)
                if (std::isfinite(p.y()))
                    ratioMax = std::max(ratioMax, p.y());
        const bool logRatio = ratioMax > 10.0;
        QAbstractAxis* ratio = logRatio ? static_cast<QAbstractAxis*>(ratioLogAxis_) : ratioAxis_;
        ratioAxis_->setVisible(!logRatio);
        ratioLogAxis_->setVisible(logRatio);
        double ratioLow = 1.0, ratioHigh = 1.0;
        if (logRatio) {
            ratioLogAxis_->setRange(1.0, std::pow(10.0, std::ceil(std::log10(ratioMax * 1.0001))));
            ratioLow = ratioLogAxis_->min();
            ratioHigh = ratioLogAxis_->max();
        } else {
            // From 1 (no AC rise), with room above the highest curve.
            ratioAxis_->setRange(1.0, std::max(1.1, ratioMax * 1.05));
            ratioAxis_->applyNiceNumbers();
            ratioAxis_->setMin(std::max(0.0, std::min(1.0, ratioAxis_->min())));
            ratioLow = ratioAxis_->min();
            ratioHigh = ratioAxis_->max();
        }

        // The curves, reusing the series of the last drawing where there are as many.
        int used = 0;
        for (const PlotCurve& curve : data.ratioCurves)
            drawSeries(used++, curve.name, curvePen(curve.colour, curve.dashed),
                       onLogFrequency(curve.points), ratio);
        double depthMin = 0.0, depthMax = 0.0;
        auto widenDepth = [&](double v) {
            if (!(v > 0) || !std::isfinite(v))
                return;
            depthMin = depthMin > 0 ? std::min(depthMin, v) : v;
            depthMax = std::max(depthMax, v);
        };
        for (const PlotCurve& curve : data.depthCurves) {
            const QList<QPointF> points = onLogFrequency(curve.points);
            QList<QPointF> positive;
            for (const QPointF& p : points)
                if (p.y() > 0) {
                    positive.append(p);
                    widenDepth(p.y());
                }
            drawSeries(used++, curve.name, curvePen(curve.colour, curve.dashed), positive,
                       depthAxis_);
        }
        for (const PlotLine& line : data.depthLines) {
            widenDepth(line.at);
            drawSeries(used++, line.name, curvePen(line.colour, true, 1.5),
                       {{from, line.at}, {to, line.at}}, depthAxis_);
        }

        if (depthMin > 0)
            depthAxis_->setRange(std::pow(10.0, std::floor(std::log10(depthMin))),
                                 std::pow(10.0, std::ceil(std::log10(depthMax * 1.0001))));
        else
            depthAxis_->setRange(0.01, 10.0);

        for (const PlotLine& marker : data.frequencyMarkers) {
            if (!(marker.at > 0))
                continue;
            const double x = std::log10(marker.at);
            drawSeries(used++, marker.name, curvePen(marker.colour, false, 1.5),
                       {{x, ratioLow}, {x, ratioHigh}}, ratio);
        }
        // Series the drawing no longer needs.
        while (series_.size() > used)
            delete series_.takeLast();
        depthAxis_->setVisible(!data.depthCurves.isEmpty());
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
#if MAGCALC_PLOT_SVG
        if (format == "svg") {
            QSvgGenerator svg;
            svg.setOutputDevice(&buffer);
            svg.setSize(size());
            svg.setViewBox(QRect(QPoint(0, 0), size()));
            svg.setTitle(accessibleName());
            svg.setDescription(accessibleDescription());
            QPainter painter(&svg);
            painter.setRenderHint(QPainter::Antialiasing);
            self->render(&painter, QRectF(QPointF(0, 0), QSizeF(size())), rect());
            painter.end();
            return bytes;
        }
#endif
        return {};
    }

    QList<QByteArray> imageFormats() const override
    {
#if MAGCALC_PLOT_SVG
        return {"png", "svg"};
#else
        return {"png"};
#endif
    }

    QWidget* widget() override { return this; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        QChartView::mouseMoveEvent(event);
        const QPointF at = event->position();
        QString text;
        if (textAt_ && !series_.isEmpty() && chart()->plotArea().contains(at)) {
            const QPointF value = chart()->mapToValue(at, series_.first());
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
    void drawSeries(int index, const QString& name, const QPen& pen, const QList<QPointF>& points,
                    QAbstractAxis* valueAxis)
    {
        QLineSeries* s = index < series_.size() ? series_[index] : nullptr;
        if (s && !s->attachedAxes().contains(valueAxis)) {
            series_.removeAt(index);
            delete s;
            s = nullptr;
        }
        if (!s) {
            s = new QLineSeries;
            chart()->addSeries(s);
            s->attachAxis(frequencyAxis_);
            s->attachAxis(valueAxis);
            series_.insert(index, s);
        }
        if (s->name() != name)
            s->setName(name);
        if (s->pen() != pen)
            s->setPen(pen);
        s->replace(points);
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
        for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(frequencyAxis_),
                                    static_cast<QAbstractAxis*>(ratioAxis_),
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
    QList<QLineSeries*> series_;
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
