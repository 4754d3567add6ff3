// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conductor materials of the conductor window's combo, with the temperature coefficients
// of their resistivity, and resistivity at a temperature. No state, no Qt.

#include <array>
#include <optional>
#include <string_view>

namespace physics {

enum class Material { Copper, Aluminium, Cca10, Cca15 };

struct MaterialData {
    Material material;
    const char* comboText;  // UTF-8, as the conductor window's combo lists it
    const char* name;       // as the command line takes it: copper, aluminium, cca10, cca15
    double resistivity20;   // ohm * mm2 / m at 20 C: the window's own constant
    double alpha20;         // 1/K at 20 C
};

// The four materials, in the order of the window's combo.
const std::array<MaterialData, 4>& materials();
const MaterialData& materialData(Material material);

// The material a text names: a combo text (exactly) or a command-line name (any case).
std::optional<Material> findMaterial(std::string_view text);

// rho(T) = rho20 * (1 + alpha20 * (T - 20 C)), in the unit of rho20.
double resistivityAt(double resistivity20, double alpha20, double temperatureC);

}  // namespace physics
