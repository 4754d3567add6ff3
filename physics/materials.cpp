// SPDX-License-Identifier: GPL-3.0-or-later
#include "physics/materials.h"

#include <algorithm>

namespace physics {

namespace {

// Temperature coefficients of resistance at 20 C of annealed copper and of conductor-grade
// aluminium.
constexpr double kCopperAlpha = 0.00393;
constexpr double kAluminiumAlpha = 0.00403;
// The window's resistivities, ohm * mm2 / m at 20 C.
constexpr double kCopperRho = 0.0175;
constexpr double kAluminiumRho = 0.029;

// Copper-clad aluminium: a copper skin and an aluminium core conduct side by side, at the same
// temperature, so their conductances add: G(T) = Gcu / (1 + acu dT) + Gal / (1 + aal dT).
// At 20 C the relative slope of the resistance 1/G is the conductance-weighted mean
// alpha = w acu + (1 - w) aal, w the copper's share of the conductance. With the copper's
// share x of the section, 1/rho = x / rhoCu + (1 - x) / rhoAl, and w = x rho / rhoCu, which
// comes to w = (rhoAl - rho) / (rhoAl - rhoCu): the grade's own resistivity fixes it, so the
// coefficient agrees with the resistivity the window uses for the grade.
constexpr double cladAlpha(double rho)
{
    const double w = (kAluminiumRho - rho) / (kAluminiumRho - kCopperRho);
    return w * kCopperAlpha + (1.0 - w) * kAluminiumAlpha;
}

constexpr std::array<MaterialData, 4> kMaterials{{
    {Material::Copper, "铜线", "copper", kCopperRho, kCopperAlpha},
    {Material::Aluminium, "铝线", "aluminium", kAluminiumRho, kAluminiumAlpha},
    {Material::Cca10, "铜包铝线 10A 10H", "cca10", 0.02743, cladAlpha(0.02743)},
    {Material::Cca15, "铜包铝线 15A 15H", "cca15", 0.02676, cladAlpha(0.02676)},
}};

// ASCII letters only, whatever the C library's locale makes of other bytes.
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

}  // namespace

const std::array<MaterialData, 4>& materials() { return kMaterials; }

const MaterialData& materialData(Material material)
{
    return kMaterials[static_cast<std::size_t>(material)];
}

std::optional<Material> findMaterial(std::string_view text)
{
    for (const MaterialData& m : kMaterials)
        if (text == m.comboText || equalsIgnoringCase(text, m.name))
            return m.material;
    return std::nullopt;
}

double resistivityAt(double resistivity20, double alpha20, double temperatureC)
{
    return resistivity20 * (1.0 + alpha20 * (temperatureC - 20.0));
}

}  // namespace physics
