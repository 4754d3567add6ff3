// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/formula_mirror.h"

#include <cmath>

#include "fuzz/reference.h"

namespace mirror {
namespace {

// One formula's run: each step passes through it and a non-finite step marks the run faulted.
class Run {
public:
    double operator()(double v)
    {
        if (!std::isfinite(v))
            fault_ = true;
        return v;
    }
    double div(double a, double b)
    {
        if (b == 0.0)
            fault_ = true;
        return (*this)(a / b);
    }
    double sq(double a) { return (*this)(a * a); }
    double pow(double a, double b) { return (*this)(std::pow(a, b)); }
    // Read through its text: 15 significant digits (7 for a single), read back.
    double through(double x) { return rounded(x, 15); }
    double through(float s) { return rounded(s, 7); }
    bool faulted() const { return fault_; }

    Outcome fixed(double v, int decimals) const
    {
        if (fault_)
            return {};
        return {Outcome::Kind::Text, reference::FixedText(v, decimals), 0.0};
    }
    Outcome text(std::string t) const
    {
        if (fault_)
            return {};
        return {Outcome::Kind::Text, std::move(t), 0.0};
    }
    Outcome number(double v) const
    {
        if (fault_)
            return {};
        return {Outcome::Kind::Number, "", v};
    }
    // A failed guard, unless reading the guarded value already faulted.
    Outcome empty() const
    {
        if (fault_)
            return {};
        return {Outcome::Kind::Empty, "", 0.0};
    }

private:
    double rounded(double x, int significant)
    {
        const reference::Rounded r = reference::RoundToSignificant(x, significant);
        if (r.overflow)
            fault_ = true;
        return r.value;
    }
    bool fault_ = false;
};

std::string NumberText(double v) { return reference::NumberText(v, 15, 15); }

}  // namespace

Outcome WireDiameterForCurrent(float current, float density)
{
    Run r;
    const double q = r.div(current, density);
    const double d = r(r.pow(q, 0.5) * 1.13);
    return r.fixed(d, 2);
}

Outcome StrandCount(double wire, double strand)
{
    Run r;
    if (!(r.through(strand) > 0))
        return r.empty();
    return r.fixed(r.sq(r.div(wire, strand)), 0);
}

Outcome StrandDiameter(double wire, double count)
{
    Run r;
    const double s = r(std::sqrt(count));
    return r.fixed(r.div(wire, s), 2);
}

Outcome WireArea(float d)
{
    Run r;
    return r.fixed(r(r.sq(r.div(d, 2.0)) * 3.1415), 3);
}

Outcome WireResistance(double d, double factor, double length, double resistivity)
{
    Run r;
    if (!(r.through(d) > 0))
        return r.empty();
    const double dt = r.through(d), ft = r.through(factor), lt = r.through(length);
    const double area = r(r.sq(r.div(dt, 2.0)) * 3.14);
    const double R = r(r.div(r(r(lt * ft) * resistivity), area) * r.pow(10.0, -3.0));
    return r.fixed(R, 6);
}

Outcome WireWeight(double d, double factor, double length, double density)
{
    Run r;
    const double dt = r.through(d), ft = r.through(factor), lt = r.through(length);
    const double area = r(r.sq(r.div(dt, 2.0)) * 3.14);
    const double W = r(r(r(area * r(lt * ft)) * density) * r.pow(10.0, -3.0));
    return r.fixed(W, 6);
}

Outcome FoilDimension(double section, double side)
{
    Run r;
    if (!(r.through(side) > 0))
        return r.empty();
    return r.fixed(r.div(r.through(section), r.through(side)), 3);
}

Outcome ConductorWeight(double density, double section, double length)
{
    Run r;
    const double st = r.through(section), dt = r.through(density), lt = r.through(length);
    return r.fixed(r(r(r(st * dt) * lt) * 0.001), 3);
}

Outcome ConductorResistance(double resistivity, double section, double length)
{
    Run r;
    if (!(r.through(section) > 0))
        return r.empty();
    const double st = r.through(section), lt = r.through(length);
    return r.fixed(r(r.div(r(lt * resistivity), st) * 0.001), 6);
}

Outcome AwgToDiameter(float gauge)
{
    Run r;
    if (!(r.through(gauge) > 0))
        return r.empty();
    const double g = r.through(gauge);
    const double x = r(r.pow(10.0, -r.div(g, 20.0)) * r.div(2.54, 3.1415926));
    if (r.faulted())
        return {};
    // Rounded to three decimals first, then scaled: the text counts as its number.
    const std::string t = reference::FixedText(x, 3);
    const double y = r(reference::Read(t).value * 10.0);
    return r.text(NumberText(y) + "mm");
}

Outcome DiameterToAwg(float d)
{
    Run r;
    if (!(r.through(d) > 0))
        return r.empty();
    const double v = r.through(d);
    const double a = r(r(1.8277 - r(2.0 * r.div(r(std::log(v)), r(std::log(10.0))))) * 9.97);
    bool fault = false;
    const double gauge = reference::RoundHalfEven(a, 0, fault);
    if (fault || r.faulted())
        return {};
    return r.text(NumberText(gauge) + "# ");
}

Outcome CurrentDensity(double current, double section)
{
    Run r;
    if (!(r.through(section) > 0))
        return r.empty();
    return r.fixed(r.div(r.through(current), r.through(section)), 2);
}

Outcome AcResistanceFactor(double d, double skin)
{
    Run r;
    if (!(r.through(d) > 0) || !(r.through(skin) > 0))
        return r.empty();
    // The skin depth reaching the radius makes the whole section conduct: 1. Decided in long
    // double, which holds twice any double on the machines the fuzzer runs on.
    if (static_cast<long double>(d) <= 2.0L * static_cast<long double>(skin))
        return r.fixed(1.0, 3);
    const double dt = r.through(d);
    const double outer = r.div(r(r.sq(dt) * 3.14), 4.0);
    const double ring =
        r(r.div(r(3.14 * r.sq(d)), 4.0) - r.div(r(3.14 * r.sq(r(d - r(2.0 * skin)))), 4.0));
    return r.fixed(r.div(outer, ring), 3);
}

Outcome LeakageInductance(double N1, double Lm, int n, double windW, double TTH, double WTH)
{
    Run r;
    const double count = n, h = windW, b = WTH;
    const double x = r.div(b, r(h * r(3.14 * count)));
    const double K = r(r(1.0 - x) + r(r.sq(x) * 0.35));
    const double A = r(K * 1.26);
    const double B = r(r.sq(N1) * A);
    const double P = r(Lm * B);
    const double D = r(h * r.sq(count));
    const double Q = r.div(P, D);
    const double R = r(r(r.div(b, 3.0) + TTH) * Q);
    const double S = r(R * r.pow(10.0, -8.0));
    const double T = r(S * r.pow(10.0, 6.0));
    if (r.faulted())
        return {};
    bool fault = false;
    const double Ls = reference::RoundHalfEven(T, 4, fault);
    if (fault)
        return {};
    return r.number(Ls);
}

Outcome EffectivePermeability(double AL, double Le, double Ae)
{
    Run r;
    const double al = r.through(AL), le = r.through(Le), ae = r.through(Ae);
    const double ue = r.div(r.div(r(al * le), ae), 1.257);
    return r.number(std::trunc(ue));
}

Outcome GapLength(double mu, double Ue, double Le)
{
    Run r;
    const double m = r.through(mu), ue = r.through(Ue), le = r.through(Le);
    return r.fixed(r.div(r(r(m - ue) * le), r(ue * m)), 3);
}

}  // namespace mirror
