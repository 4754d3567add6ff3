// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conductor window: wire, gauge, skin depth, AC resistance, litz and foil equivalents.
//
// Each handler is one control event, its body the steps of that event. The handlers of the
// single-wire frame live in wire_handlers.cpp, the skin depth in skin_handlers.cpp, the
// litz frame in litz_handlers.cpp, the foil frame in foil_handlers.cpp; the controls are in
// conductor_layout.cpp.

#include <QPointer>

#include <string>

#include "conductor/conductor_layout.h"
#include "conductor/wire_materials.h"
#include "web/calculator_window.h"

namespace frequency {
class FrequencyWindow;
}

class ConductorWindow : public CalculatorWindow {
    Q_OBJECT
public:
    // A window computing in a material of its own.
    explicit ConductorWindow(QWidget* parent = nullptr);
    // A window computing in the material its owner keeps, which outlives the window.
    explicit ConductorWindow(conductor::CurrentMaterial& kept, QWidget* parent = nullptr);
    // Recomputes the single wire from its diameter, material and length.
    void computeWire();
    // "频率特性…" (Ctrl+Shift+F): the window's frequency window, made with the window's
    // values the first time and brought to the front after.
    frequency::FrequencyWindow* openFrequencyWindow();

protected:
    // The window's own load: the material list (selects copper).
    void loadControls() override;

private:
    void connectHandlers();

    // Single wire. computeWireSteps throws numeric::Fault; the event handlers end at one.
    void computeWireSteps();
    void onMaterialChanged();
    void onWireDiameterEnter();
    void onWireLengthEnter();
    void onGaugeEnter();
    void onCurrentEnter();
    void onCurrentDensityEnter();
    void showLitzFrame();
    void showFoilFrame();

    // Skin depth and AC resistance.
    void onFrequencyEnter();
    void onSkinDepthChanged();
    void onSkinDepthEnter();
    void onAcRatioChanged();
    // Writes the ratio into the ratio field; the AC resistance follows even when the ratio
    // text stays the same.
    void writeAcRatio(const std::string& ratio);

    // Litz wire.
    void convertToLitz();
    void onStrandDiameterChanged();
    void onStrandDiameterEnter();
    void onLitzLengthEnter();
    void onStrandCountEnter();

    // Copper foil.
    void onFoilThicknessEnter();
    void onFoilWidthEnter();
    void onFoilLengthEnter();
    void writeFoilWidth();
    void writeFoilWeightAndResistance();

    conductor::CurrentMaterial ownMaterial_;
    // The material the single wire was last computed in; the litz bundle is computed in it.
    conductor::CurrentMaterial& material_;

    const conductor::Controls c_;
    QPointer<frequency::FrequencyWindow> frequencyWindow_;
};
