// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/reference.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace reference {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string IntegerText(std::int64_t v)
{
    char buffer[24];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

// Significant digits (trailing zeros dropped) and exponent of x rounded to `significant` digits.
void ScientificDigits(double x, int significant, bool& negative, std::string& digits,
                      std::int64_t& exponent)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific,
                                   significant - 1)
                         .ptr;
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    std::size_t i = 0;
    negative = text[0] == '-';
    if (negative)
        ++i;
    digits.clear();
    for (; text[i] != 'e'; ++i)
        if (text[i] != '.')
            digits += text[i];
    ++i;  // 'e'
    const bool negativeExponent = text[i] == '-';
    ++i;  // its sign
    exponent = 0;
    for (; i < text.size(); ++i)
        exponent = exponent * 10 + (text[i] - '0');
    if (negativeExponent)
        exponent = -exponent;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

// The full-width characters of a Chinese input method that read as ASCII, by their UTF-8.
struct FullWidth {
    std::string_view utf8;
    char ascii;
};
constexpr FullWidth kFullWidth[] = {
    {"\uFF10", '0'}, {"\uFF11", '1'}, {"\uFF12", '2'}, {"\uFF13", '3'}, {"\uFF14", '4'},
    {"\uFF15", '5'}, {"\uFF16", '6'}, {"\uFF17", '7'}, {"\uFF18", '8'}, {"\uFF19", '9'},
    {"\uFF0E", '.'}, {"\uFF0B", '+'}, {"\uFF0D", '-'}, {"\uFF25", 'E'}, {"\uFF45", 'e'},
};

}  // namespace

std::string Narrowed(std::string_view text)
{
    std::string s;
    s.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const FullWidth& f : kFullWidth) {
            if (text.substr(i, f.utf8.size()) == f.utf8) {
                s += f.ascii;
                i += f.utf8.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            s += text[i++];
    }
    return s;
}

std::string Widened(std::string_view text)
{
    std::string s;
    for (char c : text) {
        const FullWidth* match = nullptr;
        for (const FullWidth& f : kFullWidth)
            if (f.ascii == c)
                match = &f;
        if (match)
            s += match->utf8;
        else
            s += c;
    }
    return s;
}

Reading Read(std::string_view text)
{
    std::string s;
    s.reserve(text.size());
    for (char c : Narrowed(text))
        if (!IsBlank(c))
            s += c;
    Reading r;
    std::size_t i = 0;
    if (!s.empty() && s[0] == '&') {
        int base = 0;
        if (s.size() > 1 && (s[1] == 'H' || s[1] == 'h'))
            base = 16;
        else if (s.size() > 1 && (s[1] == 'O' || s[1] == 'o'))
            base = 8;
        if (base == 0)
            return r;
        r.based = true;
        std::uint64_t v = 0;
        for (i = 2; i < s.size(); ++i) {
            const char c = s[i];
            int d = 99;
            if (IsDigit(c))
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            if (d >= base)
                break;
            v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
            if (v > 0xFFFFFFFFu) {
                r.overflow = true;
                return r;
            }
        }
        r.value = v <= 0xFFFFu ? static_cast<double>(static_cast<std::int16_t>(v))
                               : static_cast<double>(static_cast<std::int32_t>(v));
        return r;
    }
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        r.negative = s[i] == '-';
        ++i;
    }
    std::string integerPart, fractionPart;
    while (i < s.size() && IsDigit(s[i]))
        integerPart += s[i++];
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            fractionPart += s[i++];
    }
    if (integerPart.empty() && fractionPart.empty()) {
        r.negative = false;
        return r;
    }
    std::int64_t explicitExponent = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            negativeExponent = s[j] == '-';
            ++j;
        }
        for (; j < s.size() && IsDigit(s[j]); ++j)
            if (explicitExponent < 1'000'000'000'000'000LL)
                explicitExponent = explicitExponent * 10 + (s[j] - '0');
        if (negativeExponent)
            explicitExponent = -explicitExponent;
    }
    const std::string all = integerPart + fractionPart;
    const std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos) {
        r.negative = false;
        return r;
    }
    const std::size_t last = all.find_last_not_of('0');
    r.digits = all.substr(first, last - first + 1);
    r.exponent = static_cast<std::int64_t>(integerPart.size()) - 1
                 - static_cast<std::int64_t>(first) + explicitExponent;
    const std::string decimal =
        (r.negative ? "-" : "") + r.digits + "e"
        + IntegerText(r.exponent - static_cast<std::int64_t>(r.digits.size() - 1));
    double v = 0.0;
    const auto res = std::from_chars(decimal.data(), decimal.data() + decimal.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        if (r.exponent >= 0)
            r.overflow = true;
        else
            v = 0.0;
    }
    r.value = v == 0.0 ? 0.0 : v;
    return r;
}

Rounded RoundToSignificant(double x, int significant)
{
    Rounded r;
    if (x == 0.0)
        return r;
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific,
                                   significant - 1)
                         .ptr;
    const auto res = std::from_chars(buffer, end, r.value);
    r.overflow = res.ec == std::errc::result_out_of_range;
    return r;
}

std::string NumberText(double x, int significant, int plainLimit)
{
    if (x == 0.0)
        return "0";
    bool negative = false;
    std::string digits;
    std::int64_t e = 0;
    ScientificDigits(x, significant, negative, digits, e);
    std::string out = negative ? "-" : "";
    if (e > -5 && e < plainLimit) {
        if (e < 0)
            return out + "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + digits;
        const auto integerDigits = static_cast<std::size_t>(e + 1);
        if (digits.size() <= integerDigits)
            return out + digits + std::string(integerDigits - digits.size(), '0');
        return out + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
    }
    out += digits[0];
    if (digits.size() > 1)
        out += "." + digits.substr(1);
    out += e < 0 ? "E-" : "E+";
    const std::int64_t magnitude = e < 0 ? -e : e;
    if (magnitude < 10)
        out += '0';
    return out + IntegerText(magnitude);
}

std::string FixedText(bool negative, std::string_view digits, std::int64_t exponent, int n)
{
    // The digit at power of ten p.
    auto digitAt = [&](std::int64_t p) -> char {
        const std::int64_t k = exponent - p;
        return k >= 0 && k < static_cast<std::int64_t>(digits.size())
                   ? digits[static_cast<std::size_t>(k)]
                   : '0';
    };
    const std::int64_t top = digits.empty() ? 0 : std::max<std::int64_t>(exponent, 0);
    std::string kept;  // powers top down to -n
    for (std::int64_t p = top; p >= -n; --p)
        kept += digitAt(p);
    if (!digits.empty() && digitAt(-n - 1) >= '5') {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9')
            kept[--i] = '0';
        if (i == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i - 1];
    }
    while (kept.size() > static_cast<std::size_t>(n) + 1 && kept[0] == '0')
        kept.erase(0, 1);
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    std::string out = negative && !zero ? "-" : "";
    out += kept.substr(0, kept.size() - static_cast<std::size_t>(n));
    if (n > 0)
        out += "." + kept.substr(kept.size() - static_cast<std::size_t>(n));
    return out;
}

std::string FixedText(double x, int n)
{
    if (x == 0.0)
        return FixedText(false, "", 0, n);
    bool negative = false;
    std::string digits;
    std::int64_t e = 0;
    ScientificDigits(x, 15, negative, digits, e);
    return FixedText(negative, digits, e, n);
}

double RoundHalfEven(double x, int n, bool& fault)
{
    const double scale = std::pow(10.0, n);
    const double y = x * scale;
    if (!std::isfinite(y)) {
        fault = true;
        return 0.0;
    }
    return std::nearbyint(y) / scale;
}

bool HasFixedForm(std::string_view text, int n)
{
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    const std::size_t integerStart = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    const std::size_t integerDigits = i - integerStart;
    if (integerDigits == 0 || (integerDigits > 1 && text[integerStart] == '0'))
        return false;
    if (n > 0) {
        if (i >= text.size() || text[i] != '.')
            return false;
        ++i;
        const std::size_t fractionStart = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        if (i - fractionStart != static_cast<std::size_t>(n))
            return false;
    }
    if (i != text.size())
        return false;
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string_view::npos)
        return false;
    return true;
}

bool MentionsInfinityOrNan(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower.find("inf") != std::string::npos || lower.find("nan") != std::string::npos;
}

}  // namespace reference
