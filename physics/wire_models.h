// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The models of a conductor at a frequency: skin depth, the exact AC resistance of an isolated
// round wire, the conductor window's ring model, Dowell's proximity factor for layers of foil
// or round wire, litz bundles, and the wire gauge. Lengths in mm, resistivity in ohm*mm2/m.
// No state, no Qt.

#include <optional>
#include <string>
#include <vector>

namespace physics {

// delta = sqrt(rho / (pi f mu0)) in mm, for a non-magnetic conductor of resistivity rho.
double skinDepthMm(double resistivity, double frequencyHz);
// The conductor window's depth for copper, 66.1 / sqrt(f) mm.
double specSkinDepthMm(double frequencyHz);

// Rac/Rdc of an isolated round wire of radius r at skin depth delta, exact, for x = r/delta
// from 0 to 1000 (and beyond): 1/2 Re[a I0(a) / I1(a)] with a = (1 + j) x.
double roundWireAcFactor(double radiusOverSkin);

// The conductor window's ring model: the whole section over a ring one skin depth deep,
// d^2 / (d^2 - (d - 2 delta)^2); empty where d <= 2 delta, where it means nothing.
std::optional<double> ringAcFactor(double diameterMm, double skinMm);

// Dowell's factor Rac/Rdc of a winding of `layers` layers (1..50) of conductors Delta skin
// depths thick.
double dowellFactor(double delta, int layers);
// Round wire of diameter d in layers: Dowell's factor of the equivalent square conductor
// h = d sqrt(pi) / 2, Delta = sqrt(porosity) h / delta.
double roundWireDowellFactor(double diameterMm, double skinMm, int layers, double porosity);
// Foil of thickness h in layers: Delta = h / delta.
double foilDowellFactor(double thicknessMm, double skinMm, int layers);

// DC resistance in ohm of n strands of diameter ds over a length in m, with the take-up of
// bunching and cabling as factors (1: none).
double litzDcResistance(double resistivity, int strands, double strandDiameterMm, double lengthM,
                        double bunching, double cabling);
// Rac/Rdc of a litz bundle of n strands of diameter ds at skin depth delta, the bundle DO thick
// over its strands, by the litz makers' published formula (see wire_models.cpp).
double litzAcFactor(int strands, double strandDiameterMm, double skinMm, double bundleDiameterMm);
// The bundle's diameter over its strands when none is given: a section half copper,
// DO = ds sqrt(2 n), about what the makers' own example has.
double litzBundleDiameterMm(int strands, double strandDiameterMm);

// The wire gauge. A gauge is a number from -3 (0000) to 56; 0 is "0", -1 "00", -2 "000".
inline constexpr int kFirstGauge = -3;
inline constexpr int kLastGauge = 56;
// d = 0.127 mm * 92^((36 - n) / 39).
double awgDiameterMm(int gauge);
// "0000" .. "0", "1" .. "56".
std::string awgLabel(int gauge);
// The gauge whose diameter is nearest to d in log d (the gauges are equally spaced in log d),
// within kFirstGauge..kLastGauge.
int nearestAwg(double diameterMm);
// The conductor window's own approximate diameter for a gauge (its AwgToDiameter, in mm);
// empty for the gauges 0 to 0000, which its formula does not take.
std::optional<double> specAwgDiameterMm(int gauge);

}  // namespace physics
