// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frequency window as data: its three frames of fields with their labels, the place of
// the plot and of the table, the two save buttons and the keyboard order; and the window's
// controls by what they hold, each bound to its row by the row's object name.

#include <QComboBox>
#include <QPushButton>
#include <QRect>
#include <QTableWidget>
#include <QWidget>

#include "ui/field.h"
#include "ui/layout_table.h"

namespace frequency {

// Client area of the window, twips.
inline constexpr int kWindowWidthTwips = 10800;
inline constexpr int kWindowHeightTwips = 9960;

struct Controls {
    // The wire (frame 导线).
    ui::Field* diameter = nullptr;     // TxtWireD, mm
    QComboBox* material = nullptr;     // CmbWire
    ui::Field* length = nullptr;       // TxtWireLeng, m
    ui::Field* temperature = nullptr;  // TxtTemp, degrees Celsius
    // Frequency and winding (frame 频率与绕组).
    ui::Field* frequency = nullptr;  // TxtF, kHz
    ui::Field* layers = nullptr;     // TxtLayers
    ui::Field* porosity = nullptr;   // TxtPorosity
    // Litz and foil (frame 多股线与铜皮).
    ui::Field* strandDiameter = nullptr;  // TxtLitzD, mm
    ui::Field* strands = nullptr;         // TxtLitzP
    ui::Field* foilThickness = nullptr;   // TxtFoilTh, mm
    QTableWidget* table = nullptr;        // FrequencyTable
    QPushButton* saveCsv = nullptr;       // CmdSaveCsv
    QPushButton* saveImage = nullptr;     // CmdSaveImage
};

// Creates every control of the window inside window; the plot's place stays empty.
ui::Layout buildFrequencyLayout(QWidget* window);
Controls frequencyControls(const ui::Layout& layout);

// Where the plot stands in the window (pixels).
QRect plotPlace();

// The keyboard order, once the plot (FrequencyPlot) is in the layout.
void setFrequencyTabOrder(const ui::Layout& layout);

}  // namespace frequency
