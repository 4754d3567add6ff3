// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text <-> number rules of every field.
//
// A quantity lives as the text of its field. These functions are the only conversions
// between such texts and numbers. They never depend on the C library's locale: the decimal
// separator is always '.', no thousands separator is ever written.

#include <string>
#include <string_view>

#include "numeric/checked.h"

namespace numeric {

// The leading number of a text: white space (space, tab, line feed) is removed everywhere,
// '&H' / '&O' prefixes read hexadecimal / octal whole numbers, otherwise
// [sign] digits [. digits] [E [sign] digits]. No number reads as 0. The full-width digits,
// point, signs and exponent letters of a Chinese input method (U+FF10..U+FF19, U+FF0E,
// U+FF0B, U+FF0D, U+FF25, U+FF45, in UTF-8) read as their ASCII characters.
// A decimal number beyond the range of a double, or a hex/octal one beyond 32 bits, is an
// overflow Fault.
double ParseNumber(std::string_view text);

// 15 significant digits; plain form for decimal exponents -5 < e < 15, else 'd.dddE+XX'.
std::string NumberToText(double x);
// The same with 7 significant digits and the plain form for -5 < e < 7.
std::string SingleToText(float s);

// x * 10^n rounded to a whole number (exact halves to even), divided by 10^n again.
double RoundHalfEven(double x, int decimals);
// Whole-number part toward zero.
double Truncate(double x);

// What a formula returns: empty (its guard failed), a display text, or a number.
class FormulaResult {
public:
    enum class Kind { Empty, Text, Number };

    FormulaResult() = default;  // empty
    static FormulaResult Empty() { return {}; }
    static FormulaResult OfText(std::string text);
    static FormulaResult OfNumber(double number);

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isNumber() const { return kind_ == Kind::Number; }
    const std::string& text() const { return text_; }  // Text kind
    double number() const { return number_; }          // Number kind

    // The value in arithmetic: empty counts as 0, a text as the number it spells.
    Real toReal() const;

    friend bool operator==(const FormulaResult&, const FormulaResult&) = default;

private:
    Kind kind_ = Kind::Empty;
    std::string text_;
    double number_ = 0.0;
};

// Empty -> "", text -> itself, number -> NumberToText.
std::string ValueText(const FormulaResult& value);
// A value joined with a text suffix: ValueText(value) + suffix ('0.81' + "mm").
std::string Join(const FormulaResult& value, std::string_view suffix);

// Fixed decimals with pattern "0", "0.0", ... "0.0000000". The value's 15-digit decimal
// (a text: its digits as written) is rounded half away from zero. Empty gives "".
// A value that rounds to zero is written without '-'.
std::string FormatFixed(const FormulaResult& value, std::string_view pattern);
std::string FormatFixed(double value, std::string_view pattern);

// Guards: ParseNumber(ValueText(x)) > 0, or ParseNumber(SingleToText(s)) > 0.
bool PassesGuard(const FormulaResult& value);
bool PassesGuard(double value);
bool PassesGuard(float value);

// Reading a number through its text: ParseNumber(NumberToText(x)), ParseNumber(SingleToText(s)).
double ThroughText(double x);
double ThroughText(float s);

}  // namespace numeric
