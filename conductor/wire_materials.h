// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conductor materials of the wire combo, in the order of its list.

#include <QString>

#include <array>

namespace conductor {

struct WireMaterial {
    const char* comboText;  // UTF-8, as the combo lists it
    double resistivity;     // ohm * mm2 / m
    double density;         // g / cm3
};

inline constexpr std::array<WireMaterial, 4> WireMaterials{{
    {"铜线", 0.0175, 8.95},
    {"铝线", 0.029, 2.7},
    {"铜包铝线 10A 10H", 0.02743, 3.32},
    {"铜包铝线 15A 15H", 0.02676, 3.63},
}};

// The foil is always copper, the first row.
inline constexpr const WireMaterial& Copper = WireMaterials[0];

// The material the conductor window computes its wire and litz bundle in: the last one its
// material text named. None (zero) until the first computation of a wire; the program keeps
// it when the window closes.
struct CurrentMaterial {
    double resistivity = 0.0;  // ohm * mm2 / m
    double density = 0.0;      // g / cm3
};

// The first row whose combo text equals text character for character; nullptr when none does.
const WireMaterial* FindWireMaterial(const QString& text);

}  // namespace conductor
