// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frequency window: the wire of a conductor window plotted against frequency (the exact
// Rac/Rdc, the conductor window's ring value, Dowell's for the layers, litz and foil where
// given, the skin depth against the wire's radius), with a table of the decades, the working
// frequency and the frequencies where Rac/Rdc passes 1.1 and 2, every column of the
// `magcalc wire` command's CSV.
//
// One per conductor window, which owns it (it closes with it). Its inputs start from the
// conductor window's fields and are its own from then on; every key recomputes and redraws.
// The plot comes from the plot module (plot_start.h); without it the table stands alone.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "frequency/frequency_layout.h"
#include "frequency/frequency_model.h"

class QFileDialog;

namespace frequency {

class FrequencyPlot;

// What the conductor window hands over at the opening: its fields' texts as they stand, and
// the material it computes in (a row of its list).
struct StartValues {
    QString diameter;  // mm
    std::size_t material = 0;
    QString length;          // m
    QString frequencyKHz;    // kHz
    QString strandDiameter;  // mm, empty when the litz frame holds none
    QString strands;
    QString foilThickness;  // mm, empty when the foil frame holds none
};

class FrequencyWindow : public QWidget {
    Q_OBJECT
public:
    FrequencyWindow(const StartValues& start, QWidget* owner);
    ~FrequencyWindow() override;

    // The inputs as the fields now read.
    Inputs inputs() const;
    // Computes and draws everything again from the fields.
    void recompute();

    // The plot, or nullptr when its module could not be loaded.
    FrequencyPlot* plot() const { return plot_; }

    // "保存CSV…" and "保存图片…": a file dialog, then the file.
    void saveCsv();
    void saveImage();
    // The table on the clipboard, tab-separated and as HTML.
    void copyTable();

private:
    void connectHandlers();
    void onMaterialText();
    void drawPlot(const Inputs& in);
    void fillTable(const Inputs& in);
    void applyPalette(const QPalette& p);
    // Writes bytes to path as a whole (the file is replaced only once all is written); a
    // failure says so in a message and changes nothing.
    bool writeFile(const QString& path, const QByteArray& bytes, const QString& what);
    QString valueTextAt(double hz) const;
    QFileDialog* saveDialog(const char* objectName, const QString& caption,
                            const QStringList& filters, const QString& fileName);

    ui::Layout layout_;
    Controls c_;
    FrequencyPlot* plot_ = nullptr;
    std::size_t material_ = 0;
    // Colours of the curves and the ground, worked out from the palette.
    struct Colours {
        QColor ground, plotGround, text, grid;
        QColor exact, ring, dowell, litz, foil, depth, radius, marker;
    } colours_;
};

}  // namespace frequency
