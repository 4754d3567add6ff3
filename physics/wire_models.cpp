// SPDX-License-Identifier: GPL-3.0-or-later
#include "physics/wire_models.h"

#include "numeric/formulas.h"
#include "numeric/numtext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>

namespace physics {

namespace {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;

// The series and the asymptotic expansion of the Bessel ratio meet at r/delta = 12, where both
// are good to 1e-14: below it the power series, whose terms grow to about e^(0.414 x) times
// their sum, loses at most one of its 16 digits to cancellation; above it the expansion, with
// its exponentially small part, is off by less than 1e-15 (by 1e-18 from r/delta = 14 on).
constexpr double kSeriesLimit = 12.0;

// Rac/Rdc = 1/2 Re[a I0(a) / I1(a)], a = (1 + j) x. With I0(a) = S0 and
// I1(a) = (a/2) S1, where S0 = sum q^k / (k!)^2, S1 = sum q^k / (k! (k+1)!) and
// q = a^2 / 4 = j x^2 / 2, the ratio is Re[S0 / S1]. In Kelvin functions the same is
// x/2 (ber bei' - bei ber') / (ber'^2 + bei'^2) at x sqrt 2.
double seriesFactor(double x)
{
    // q is imaginary: a term times q / n is (re, im) -> (-im, re) s / n, in real arithmetic.
    const double s = x * x / 2.0;
    double t0re = 1.0, t0im = 0.0, t1re = 1.0, t1im = 0.0;
    double s0re = 1.0, s0im = 0.0, s1re = 1.0, s1im = 0.0;
    const double peak = std::sqrt(s);
    for (int k = 1; k < 400; ++k) {
        const double f0 = s / (double(k) * k), f1 = s / (double(k) * (k + 1));
        const double r0 = -t0im * f0, r1 = -t1im * f1;
        t0im = t0re * f0;
        t0re = r0;
        t1im = t1re * f1;
        t1re = r1;
        s0re += t0re;
        s0im += t0im;
        s1re += t1re;
        s1im += t1im;
        if (k > peak && t0re * t0re + t0im * t0im < 1e-36 * (s0re * s0re + s0im * s0im)
            && t1re * t1re + t1im * t1im < 1e-36 * (s1re * s1re + s1im * s1im))
            break;
    }
    // Re[S0 / S1].
    return (s0re * s1re + s0im * s1im) / (s1re * s1re + s1im * s1im);
}

// Hankel's expansion I_v(a) ~ e^a / sqrt(2 pi a) [A_v + j e^(j v pi) e^(-2a) B_v] for
// 0 < arg a < pi, A_v = sum_k (-1)^k c_k(v) / a^k and B_v = sum_k c_k(v) / a^k with
// c_k(v) = prod_{i<=k} (4v^2 - (2i - 1)^2) / (k! 8^k), each summed while its terms fall. The
// part in e^(-2a) is the wave from the far side of the wire: without it the ratio would be off
// by about e^(-2x), 4e-11 at x = 12.
Complex hankelSum(Complex a, int order, double sign)
{
    const double nu2 = 4.0 * order * order;
    const Complex step = sign / (8.0 * a);
    Complex term = 1.0, sum = 1.0;
    double last = 1.0;
    for (int k = 1; k < 200; ++k) {
        const double odd = 2.0 * k - 1.0;
        const Complex next = term * step * ((odd * odd - nu2) / k);
        const double size = std::norm(next);
        if (size >= last)
            break;
        term = next;
        sum += term;
        last = size;
        if (size < 1e-36 * std::norm(sum))
            break;
    }
    return sum;
}

double asymptoticFactor(double x)
{
    const Complex a(x, x);
    const Complex j(0.0, 1.0);
    const Complex far = j * std::exp(-2.0 * a);
    const Complex i0 = hankelSum(a, 0, 1.0) + far * hankelSum(a, 0, -1.0);
    const Complex i1 = hankelSum(a, 1, 1.0) - far * hankelSum(a, 1, -1.0);
    return 0.5 * (a * i0 / i1).real();
}

// Sums u^(4k + first) / (4k + first)! for k >= 0, all terms positive: the four combinations
// sinh u +- sin u, cosh u +- cos u over two, without cancellation for small u.
double quarterSeries(double u, int first)
{
    double term = 1.0;
    for (int i = 1; i <= first; ++i)
        term *= u / i;
    double sum = term;
    const double u4 = u * u * u * u;
    for (int n = first + 4; n < first + 4 * 60; n += 4) {
        term *= u4 / (double(n - 3) * (n - 2) * (n - 1) * n);
        sum += term;
        if (term < 1e-18 * sum)
            break;
    }
    return sum;
}

// (sinh y + sin y) / (cosh y - cos y) times y, and (sinh y - sin y) / (cosh y + cos y).
// Below y = 2 the series (no cancellation, no division by a small difference); above it the
// form with e^-y, which neither overflows nor loses digits however large y is.
double skinTerm(double y)
{
    if (y < 2.0)
        return y * quarterSeries(y, 1) / quarterSeries(y, 2);
    const double e = std::exp(-y);
    if (e == 0.0)  // beyond y = 745: the limit itself
        return y;
    return y * (1.0 - e * e + 2.0 * e * std::sin(y)) / (1.0 + e * e - 2.0 * e * std::cos(y));
}

double proximityTerm(double y)
{
    if (y < 2.0)
        return quarterSeries(y, 3) / quarterSeries(y, 0);
    const double e = std::exp(-y);
    if (e == 0.0)
        return 1.0;
    return (1.0 - e * e - 2.0 * e * std::sin(y)) / (1.0 + e * e + 2.0 * e * std::cos(y));
}

// The litz makers' K for N strands, from their table (N 3: 1.55, 9: 1.84, 27: 1.92, many: 2),
// straight in 1/N between its rows; one strand has no neighbours, K 0.
double litzK(int strands)
{
    struct Point {
        double inverseN, k;
    };
    constexpr std::array<Point, 5> table{
        {{1.0, 0.0}, {1.0 / 3.0, 1.55}, {1.0 / 9.0, 1.84}, {1.0 / 27.0, 1.92}, {0.0, 2.0}}};
    const double v = 1.0 / strands;
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (v >= table[i].inverseN) {
            const Point& a = table[i - 1];
            const Point& b = table[i];
            return b.k + (a.k - b.k) * (v - b.inverseN) / (a.inverseN - b.inverseN);
        }
    }
    return 2.0;
}

}  // namespace

double skinDepthMm(double resistivity, double frequencyHz)
{
    // rho in ohm*m is 1e-6 times ohm*mm2/m; mu0 = 4 pi 1e-7 H/m; metres to mm.
    constexpr double mu0 = 4.0 * kPi * 1e-7;
    return 1000.0 * std::sqrt(resistivity * 1e-6 / (kPi * frequencyHz * mu0));
}

double specSkinDepthMm(double frequencyHz) { return 66.1 / std::sqrt(frequencyHz); }

double roundWireAcFactor(double radiusOverSkin)
{
    const double x = radiusOverSkin;
    if (!(x > 0.0))
        return 1.0;
    return x <= kSeriesLimit ? seriesFactor(x) : asymptoticFactor(x);
}

std::optional<double> ringAcFactor(double diameterMm, double skinMm)
{
    const double d = diameterMm;
    if (!(skinMm > 0.0) || !(d > 2.0 * skinMm))
        return std::nullopt;
    // The window's own steps and constants (its pi is 3.14).
    const double outer = d * d * 3.14 / 4.0;
    const double inner = d - 2.0 * skinMm;
    return outer / (3.14 * d * d / 4.0 - 3.14 * inner * inner / 4.0);
}

// Dowell's factor for a layer of conductors Delta skin depths thick (P. L. Dowell, "Effects of
// eddy currents in transformer windings", Proc. IEE 113 (8), 1966):
// F = Delta [(sinh 2D + sin 2D) / (cosh 2D - cos 2D)
//            + 2 (m^2 - 1) / 3 (sinh D - sin D) / (cosh D + cos D)].
// It tends to 1 for thin layers and to Delta (1 + 2 (m^2 - 1) / 3) for thick ones.
double dowellFactor(double delta, int layers)
{
    if (!(delta > 0.0))
        return 1.0;
    const double m2 = double(layers) * layers;
    // Beyond Delta = 400 the first ratio is 1 to within e^-800: Delta itself, also where
    // 2 Delta would overflow.
    const double skin = delta > 400.0 ? delta : 0.5 * skinTerm(2.0 * delta);
    return skin + delta * (2.0 * (m2 - 1.0) / 3.0 * proximityTerm(delta));
}

double roundWireDowellFactor(double diameterMm, double skinMm, int layers, double porosity)
{
    // The square of the same section, h = d sqrt(pi) / 2, whose layer fills the fraction eta
    // of the winding's width: Delta = sqrt(eta) h / delta.
    const double h = diameterMm * std::sqrt(kPi) / 2.0;
    return dowellFactor(std::sqrt(porosity) * h / skinMm, layers);
}

double foilDowellFactor(double thicknessMm, double skinMm, int layers)
{
    return dowellFactor(thicknessMm / skinMm, layers);
}

double litzDcResistance(double resistivity, int strands, double strandDiameterMm, double lengthM,
                        double bunching, double cabling)
{
    const double section = strands * kPi * strandDiameterMm * strandDiameterMm / 4.0;
    return resistivity * lengthM / section * bunching * cabling;
}

double litzBundleDiameterMm(int strands, double strandDiameterMm)
{
    return strandDiameterMm * std::sqrt(2.0 * strands);
}

// The litz makers' ratio (New England Wire Technologies, "Litz Wire Technical Information",
// formula 2): Rac/Rdc = H + K (N DI / DO)^2 G, with H the ratio of one strand alone (here the
// exact one), K from their table of N, DI the strand's and DO the bundle's diameter over the
// strands, and the eddy-current basis factor G = (DI sqrt(F) / 10.44)^4, DI in inches, F in
// Hz, for their copper. Their 10.44 is 4.013 times copper's skin depth in inches at 1 Hz
// (annealed copper, 1.7241 uohm cm: delta sqrt(F) = 2.6018 in): G is written here with the
// skin depth of the material at its temperature, and is theirs for their copper.
double litzAcFactor(int strands, double strandDiameterMm, double skinMm, double bundleDiameterMm)
{
    const double copperSkinInchAt1Hz = skinDepthMm(0.017241, 1.0) / 25.4;
    const double g = std::pow(strandDiameterMm / skinMm * copperSkinInchAt1Hz / 10.44, 4);
    const double packed = strands * strandDiameterMm / bundleDiameterMm;
    return roundWireAcFactor(strandDiameterMm / 2.0 / skinMm)
           + litzK(strands) * packed * packed * g;
}

double awgDiameterMm(int gauge) { return 0.127 * std::pow(92.0, (36.0 - gauge) / 39.0); }

std::string awgLabel(int gauge)
{
    if (gauge <= 0)
        return std::string(std::size_t(1 - gauge), '0');
    return std::to_string(gauge);
}

int nearestAwg(double diameterMm)
{
    const double n = 36.0 - 39.0 * std::log(diameterMm / 0.127) / std::log(92.0);
    return int(std::clamp(std::round(n), double(kFirstGauge), double(kLastGauge)));
}

std::optional<double> specAwgDiameterMm(int gauge)
{
    const numeric::FormulaResult r = formulas::AwgToDiameter(float(gauge));
    if (r.isEmpty())
        return std::nullopt;
    return numeric::ParseNumber(r.text());
}

}  // namespace physics
