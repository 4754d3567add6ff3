// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checked floating-point arithmetic.
//
// Every computation of the program runs on Real: each step tests its result with
// std::isfinite and throws Fault for a division by zero, 0/0, a root or fractional power
// of a negative number, a logarithm of zero or below, or an overflow. Underflow is not a
// fault (the result is 0 or a tiny value). The floating-point exception flags are not used:
// the optimiser may move an operation past the flag test.

#include <functional>
#include <stdexcept>

namespace numeric {

class Fault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws Fault unless v is finite; returns v.
double Checked(double v, const char* what = "arithmetic");

class Real {
public:
    constexpr Real() = default;
    Real(double v) : v_(Checked(v, "value")) {}  // NOLINT: implicit on purpose
    double value() const { return v_; }

    Real& operator+=(Real o);
    Real& operator-=(Real o);
    Real& operator*=(Real o);
    Real& operator/=(Real o);
    Real operator-() const { return Real(-v_); }

    friend bool operator==(Real a, Real b) { return a.v_ == b.v_; }
    friend auto operator<=>(Real a, Real b) { return a.v_ <=> b.v_; }

private:
    double v_ = 0.0;
};

Real operator+(Real a, Real b);
Real operator-(Real a, Real b);
Real operator*(Real a, Real b);
Real operator/(Real a, Real b);

Real Sqrt(Real x);         // fault below 0
Real Pow(Real x, Real y);  // x^y; fault for a fractional power of a negative number, 0^negative
Real Ln(Real x);           // natural logarithm; fault at 0 and below
Real PowerOfTen(int n);    // 10^n as a computed power

// Rounds a double to the nearest single; a value beyond the single range is an overflow fault.
float ToSingle(double v);

// Runs one event handler's computation. A Fault ends it quietly: returns false.
bool RunGuarded(const std::function<void()>& body);

}  // namespace numeric
