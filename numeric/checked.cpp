// SPDX-License-Identifier: GPL-3.0-or-later
#include "numeric/checked.h"

#include <cmath>
#include <limits>

namespace numeric {

double Checked(double v, const char* what)
{
    if (!std::isfinite(v))
        throw Fault(what);
    return v;
}

Real& Real::operator+=(Real o)
{
    v_ = Checked(v_ + o.v_, "addition");
    return *this;
}
Real& Real::operator-=(Real o)
{
    v_ = Checked(v_ - o.v_, "subtraction");
    return *this;
}
Real& Real::operator*=(Real o)
{
    v_ = Checked(v_ * o.v_, "multiplication");
    return *this;
}
Real& Real::operator/=(Real o)
{
    if (o.v_ == 0.0)
        throw Fault("division by zero");
    v_ = Checked(v_ / o.v_, "division");
    return *this;
}

Real operator+(Real a, Real b) { return a += b; }
Real operator-(Real a, Real b) { return a -= b; }
Real operator*(Real a, Real b) { return a *= b; }
Real operator/(Real a, Real b) { return a /= b; }

Real Sqrt(Real x)
{
    if (x.value() < 0.0)
        throw Fault("square root of a negative number");
    return Real(std::sqrt(x.value()));
}

Real Pow(Real x, Real y)
{
    const double b = x.value(), e = y.value();
    if (b < 0.0 && std::trunc(e) != e)
        throw Fault("fractional power of a negative number");
    if (b == 0.0 && e < 0.0)
        throw Fault("division by zero");
    return Real(Checked(std::pow(b, e), "power"));
}

Real Ln(Real x)
{
    if (x.value() <= 0.0)
        throw Fault("logarithm of zero or a negative number");
    return Real(std::log(x.value()));
}

Real PowerOfTen(int n) { return Pow(Real(10.0), Real(static_cast<double>(n))); }

float ToSingle(double v)
{
    Checked(v, "single");
    constexpr double maxSingle = std::numeric_limits<float>::max();
    // Values just above the largest single still round to it; beyond half an ulp they overflow.
    constexpr double limit = maxSingle + 0x1p103;  // FLT_MAX + half its ulp (2^104 / 2)
    if (v >= limit || v <= -limit)
        throw Fault("single overflow");
    if (v > maxSingle)
        return std::numeric_limits<float>::max();
    if (v < -maxSingle)
        return -std::numeric_limits<float>::max();
    return static_cast<float>(v);
}

bool RunGuarded(const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (const Fault&) {
        return false;
    }
}

}  // namespace numeric
