// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the frequency window asks of its plot: the one contract between the program, which
// never links the chart library, and the plot module, which does (plot_module.cpp). The
// module's view implements it and declares it (Q_INTERFACES); the program reaches it with
// qobject_cast. Header only: both compile it, neither exports anything of it.
//
// Everything the plot shows comes from the program: the points, the colours, the texts of the
// axes and of the tooltip. The module only draws.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QtPlugin>

#include <functional>

class QWidget;

namespace frequency {

// One curve, its points as the plot draws them: x the logarithm (base 10) of the frequency in
// Hz, y on the curve's scale (above zero on a logarithmic one). A marker line is a curve of
// two points; one that reaches past its scale is cut at the plot's edge.
struct PlotCurve {
    QString name;  // as the legend shows it
    QColor colour;
    bool dashed = false;
    qreal width = 2.0;
    QList<QPointF> points;
};

struct PlotData {
    double fromHz = 10.0;  // the frequency scale, logarithmic
    double toHz = 1e7;
    // The first scale (left): ratios of AC to DC resistance, linear while they stay below
    // ten, logarithmic beyond.
    QString ratioTitle;
    QList<PlotCurve> ratioCurves;
    // Lines across the ratio scale (the working frequency); they do not set its range.
    QList<PlotCurve> ratioMarkers;
    // The second scale (right), logarithmic: the skin depth in mm, and the wire's radius.
    QString depthTitle;
    QList<PlotCurve> depthCurves;
    QString frequencyTitle;
    // The frequency scale's labels, one per decade from fromHz: "10 Hz", "100 Hz", ...
    QList<QString> decadeLabels;
    // What stands where nothing can be drawn (no wire yet); empty when there are curves.
    QString emptyText;
    // The ground of the plot area and of the whole plot, the texts, the grid.
    QColor ground, plotGround, text, grid;
};

class FrequencyPlot {
public:
    virtual ~FrequencyPlot() = default;

    // Draws data in place of what was shown.
    virtual void show(const PlotData& data) = 0;
    // The text of the tooltip for the frequency under the pointer (Hz); an empty text shows
    // none.
    virtual void setValueText(std::function<QString(double hz)> textAt) = 0;
    // The plot as an image file of format ("png", "svg") at its size on screen (a PNG with
    // twice its pixels, sharp on a scaled screen); empty for a format it cannot write.
    virtual QByteArray image(const QByteArray& format) const = 0;
    // The formats image() writes, lower case.
    virtual QList<QByteArray> imageFormats() const = 0;
    // The view itself.
    virtual QWidget* widget() = 0;
};

// The module's entry point: makes a plot inside parent.
using CreatePlotFunction = QWidget* (*)(QWidget* parent);
inline constexpr char kCreatePlotSymbol[] = "magcalc_create_frequency_plot";

}  // namespace frequency

#define MAGCALC_FREQUENCY_PLOT_IID "magcalc.frequency.FrequencyPlot/1"
Q_DECLARE_INTERFACE(frequency::FrequencyPlot, MAGCALC_FREQUENCY_PLOT_IID)
