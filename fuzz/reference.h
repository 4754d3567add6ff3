// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An independent reading of the number-text rules, for checking the number library against:
// simple, slow and written from the rules alone. Decimal texts are reduced to their digits and
// handed to std::from_chars (locale-free) instead of the library's own digit scanner; numbers
// go to text through std::to_chars with a fixed precision instead of the library's
// shortest-text shortcut; fixed decimals are rounded on a decimal string.

#include <cstdint>
#include <string>
#include <string_view>

namespace reference {

// What the leading number of a field text is.
struct Reading {
    bool overflow = false;  // beyond the range of a double, or a '&H'/'&O' beyond 32 bits
    double value = 0.0;     // when !overflow; 0 for a text without a number
    bool based = false;     // a '&H' / '&O' whole number
    // Decimal form only: the number exactly as written.
    bool negative = false;
    std::string digits;         // significant digits, no leading or trailing zeros; "" for 0
    std::int64_t exponent = 0;  // power of ten of digits[0]
};

// Reads the text with its full-width digits, point, signs and exponent letters replaced by
// their ASCII characters first.
Reading Read(std::string_view text);

// The text with every full-width character that reads as ASCII replaced by it, and the other
// way: every ASCII digit, point, sign and exponent letter replaced by its full-width form.
std::string Narrowed(std::string_view text);
std::string Widened(std::string_view text);

// x rounded to `significant` digits and read back (to_chars / from_chars); overflow when the
// rounded value lies beyond the largest double.
struct Rounded {
    bool overflow = false;
    double value = 0.0;
};
Rounded RoundToSignificant(double x, int significant);

// The text of a number: `significant` digits, plain form for -5 < e < plainLimit.
std::string NumberText(double x, int significant, int plainLimit);

// A decimal (sign, significant digits, power of ten of the first) with n decimals, rounded half
// away from zero; a value that rounds to zero has no '-'.
std::string FixedText(bool negative, std::string_view digits, std::int64_t exponent, int n);
// The same for a double, from its 15 significant digits.
std::string FixedText(double x, int n);

// x * 10^n to the nearest whole number, exact halves to the even one, divided again.
// Computed with the default rounding mode of nearbyint (to nearest, ties to even).
double RoundHalfEven(double x, int n, bool& fault);

// Whether text is '-'? digits, then '.' and exactly n digits when n > 0, with no superfluous
// leading zero, and no '-' in front of a zero.
bool HasFixedForm(std::string_view text, int n);

// Whether text contains "inf" or "nan" in any case.
bool MentionsInfinityOrNan(std::string_view text);

}  // namespace reference
