// SPDX-License-Identifier: GPL-3.0-or-later
#include "numeric/numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace numeric {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A Chinese input method in full-width mode types the digits, the point, the signs and the
// exponent letters as the full-width forms U+FF10..U+FF19, U+FF0E, U+FF0B, U+FF0D, U+FF25 and
// U+FF45; they read as the ASCII characters they stand for. In UTF-8 each is three bytes,
// EF BC xx or EF BD xx. Returns the ASCII character, or '\0' when the three bytes at p are
// none of them.
constexpr std::size_t kFullWidthBytes = 3;
constexpr char kFullWidthLead = '\xEF';
char FullWidthAscii(const char* p, const char* end)
{
    if (end - p < static_cast<std::ptrdiff_t>(kFullWidthBytes) || p[0] != kFullWidthLead)
        return '\0';
    const auto second = static_cast<unsigned char>(p[1]);
    const auto third = static_cast<unsigned char>(p[2]);
    if (second == 0xBD)
        return third == 0x85 ? 'e' : '\0';  // U+FF45
    if (second != 0xBC)
        return '\0';
    if (third >= 0x90 && third <= 0x99)  // U+FF10..U+FF19
        return static_cast<char>('0' + (third - 0x90));
    switch (third) {
    case 0x8B:  // U+FF0B
        return '+';
    case 0x8D:  // U+FF0D
        return '-';
    case 0x8E:  // U+FF0E
        return '.';
    case 0xA5:  // U+FF25
        return 'E';
    default:
        return '\0';
    }
}

// Reads a text one character at a time with the blanks left out, wherever they stand, and the
// full-width forms read as their ASCII characters.
class BlankFreeReader {
public:
    explicit BlankFreeReader(std::string_view text)
        : p_(text.data()), end_(text.data() + text.size())
    {}
    // The next non-blank character, or '\0' at the end (a NUL in the text ends the number too).
    char peek()
    {
        while (p_ != end_ && IsBlank(*p_))
            ++p_;
        if (p_ == end_)
            return '\0';
        if (*p_ != kFullWidthLead) [[likely]] {
            width_ = 1;
            return *p_;
        }
        const char c = FullWidthAscii(p_, end_);
        width_ = c ? kFullWidthBytes : 1;
        return c ? c : *p_;
    }
    void advance() { p_ += width_; }  // only after peek() returned a character

    // Consumes a run of digits (and the blanks among them) for which only the count and
    // whether any was non-zero matter. Stops at the first other character.
    std::int64_t consumeDigitRun(bool& anyNonZero, bool zerosOnly)
    {
        std::int64_t n = 0;
        unsigned nonZero = 0;
        const char* p = p_;
        // Eight digits at a time while the text is plain digits (pasted texts can be long).
        constexpr std::uint64_t kZeros = 0x3030303030303030u;
        while (end_ - p >= 8) {
            std::uint64_t v;
            std::memcpy(&v, p, 8);
            const bool allDigits = ((v & 0xF0F0F0F0F0F0F0F0u) == kZeros)
                                   && (((v + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) == kZeros);
            if (!allDigits || (zerosOnly && v != kZeros))
                break;
            n += 8;
            nonZero |= static_cast<unsigned>(v != kZeros);
            p += 8;
        }
        while (p != end_) {
            unsigned d = static_cast<unsigned char>(*p) - unsigned{'0'};
            std::size_t width = 1;
            if (d >= 10) {
                if (IsBlank(*p)) {
                    ++p;
                    continue;
                }
                const char c = *p == kFullWidthLead ? FullWidthAscii(p, end_) : '\0';
                if (!IsDigit(c))
                    break;
                d = static_cast<unsigned>(c - '0');
                width = kFullWidthBytes;
            }
            if (zerosOnly && d != 0)
                break;
            ++n;
            nonZero |= d;
            p += width;
        }
        p_ = p;
        anyNonZero = anyNonZero || nonZero != 0;
        return n;
    }

private:
    const char* p_;
    const char* end_;
    std::size_t width_ = 1;  // bytes of the character peek() returned
};

// The leading decimal number of a text, as its significant digits and the power of ten of the
// first of them. Enough digits are kept to decide the rounding to a double and any fixed
// count of decimals a pattern can ask for; a non-zero digit beyond them sets `sticky`, which
// preserves the side of every halfway point the dropped digits were on.
struct DecimalNumber {
    static constexpr int kMaxDigits = 800;
    bool negative = false;
    int count = 0;              // significant digits kept (no leading zeros)
    bool sticky = false;        // a non-zero digit was dropped after the kept ones
    std::int64_t exponent = 0;  // power of ten of digits[0]; meaningful when count > 0
    std::uint64_t leading = 0;  // the first up to 19 kept digits as a whole number
    char digits[kMaxDigits];
};

constexpr std::int64_t kExponentCap = 1'000'000'000'000LL;

// Decimal form: [sign] digits with at most one '.' [E|e [sign] digits]. Stops at the first
// character that does not fit; an 'E' without a digit after its optional sign is not read.
void ScanDecimal(BlankFreeReader& in, DecimalNumber& num)
{
    char c = in.peek();
    if (c == '+' || c == '-') {
        num.negative = (c == '-');
        in.advance();
        c = in.peek();
    }
    bool anyDigit = false;
    bool seenPoint = false;
    std::int64_t integerDigits = 0;  // significant digits before the point
    std::int64_t fractionZeros = 0;  // zeros after the point before the first significant digit
    for (;; c = in.peek()) {
        if (IsDigit(c)) {
            anyDigit = true;
            if (num.count == 0 && c == '0') {
                bool unused = false;
                const std::int64_t zeros = in.consumeDigitRun(unused, true);
                if (seenPoint)
                    fractionZeros += zeros;
            } else if (num.count < DecimalNumber::kMaxDigits) {
                if (num.count < 19)
                    num.leading = num.leading * 10 + static_cast<unsigned>(c - '0');
                num.digits[num.count++] = c;
                if (!seenPoint)
                    ++integerDigits;
                in.advance();
            } else {
                // Past the kept digits only their count and whether one is non-zero matter.
                const std::int64_t n = in.consumeDigitRun(num.sticky, false);
                if (!seenPoint)
                    integerDigits += n;
            }
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            in.advance();
        } else {
            break;
        }
    }
    if (!anyDigit) {
        num.count = 0;
        return;
    }
    std::int64_t explicitExponent = 0;
    if (c == 'E' || c == 'e') {
        // The exponent belongs to the number only when a digit follows its optional sign; the
        // characters looked at are past the number either way, so nothing needs undoing.
        in.advance();
        char s = in.peek();
        bool negativeExponent = false;
        if (s == '+' || s == '-') {
            negativeExponent = (s == '-');
            in.advance();
            s = in.peek();
        }
        while (IsDigit(s)) {
            if (explicitExponent < kExponentCap)
                explicitExponent = explicitExponent * 10 + (s - '0');
            in.advance();
            s = in.peek();
        }
        if (negativeExponent)
            explicitExponent = -explicitExponent;
    }
    if (num.count == 0)
        return;  // only zeros
    const std::int64_t first = integerDigits > 0 ? integerDigits - 1 : -(fractionZeros + 1);
    num.exponent = first + explicitExponent;
}

constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The double nearest to a scanned decimal. Beyond the double range: overflow Fault; below
// the smallest double: 0 (of the number's sign).
double ToDouble(const DecimalNumber& num)
{
    if (num.count == 0)
        return 0.0;
    const double zero = num.negative ? -0.0 : 0.0;
    if (num.exponent > 309)
        throw Fault("number beyond the range of a double");
    if (num.exponent < -330)
        return zero;
    // Exact operands give a correctly rounded result in one operation.
    const int count = num.count + (num.sticky ? 1 : 0);
    const std::int64_t scale = num.exponent - (count - 1);  // value = mantissa * 10^scale
    if (count <= 15 && scale >= -22 && scale <= 22) {
        const double m = static_cast<double>(num.leading);
        const double v = scale >= 0 ? m * kExactPowersOfTen[scale] : m / kExactPowersOfTen[-scale];
        return num.negative ? -v : v;
    }
    char buffer[DecimalNumber::kMaxDigits + 32];
    char* out = std::copy(num.digits, num.digits + num.count, buffer);
    if (num.sticky)
        *out++ = '1';
    *out++ = 'e';
    out = std::to_chars(out, buffer + sizeof buffer, scale).ptr;
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(buffer, out, v);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        if (num.exponent > 0)
            throw Fault("number beyond the range of a double");
        return zero;
    }
    if (ec != std::errc() || !std::isfinite(v))
        throw Fault("number beyond the range of a double");
    return num.negative ? -v : v;
}

int DigitValue(char c, int base)
{
    int d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
    return d < base ? d : -1;
}

// '&H' / '&O' whole numbers: a signed 16-bit value when the number fits in 16 bits, a signed
// 32-bit value otherwise; more than 32 bits is an overflow.
double ScanBased(BlankFreeReader& in, int base)
{
    std::uint64_t value = 0;
    for (int d; (d = DigitValue(in.peek(), base)) >= 0; in.advance()) {
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        if (value > 0xFFFFFFFFu)
            throw Fault("hexadecimal or octal number beyond 32 bits");
    }
    if (value <= 0xFFFFu)
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// Significant digits of a double rounded to `precision` digits, trailing zeros dropped, and the
// power of ten of the first one. x must be finite and non-zero.
struct RoundedDigits {
    char digits[20];
    int count = 0;
    int exponent = 0;
    bool negative = false;
};

void ParseScientific(const char* begin, const char* end, RoundedDigits& r)
{
    const char* p = begin;
    if (*p == '-') {
        r.negative = true;
        ++p;
    }
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.')
            r.digits[r.count++] = *p;
    int e = 0;
    bool negativeExponent = false;
    if (p != end) {
        ++p;  // 'e', then always a sign and at least two digits
        negativeExponent = (*p++ == '-');
        for (; p != end; ++p)
            e = e * 10 + (*p - '0');
    }
    r.exponent = negativeExponent ? -e : e;
    while (r.count > 1 && r.digits[r.count - 1] == '0')
        --r.count;
}

RoundedDigits RoundToDigits(double x, int precision)
{
    RoundedDigits r;
    char buffer[40];
    // The shortest text that reads back as x, when it has no more digits than wanted, is also
    // x rounded to that many digits: its distance to x is below half a unit of the last digit.
    // That holds for the full 53-bit precision of normal doubles and 15 digits or fewer; the
    // subnormals have fewer bits and always take the rounding path.
    std::to_chars_result res{buffer, std::errc()};
    int digitCount = precision + 1;
    if (precision <= 15 && std::fabs(x) >= std::numeric_limits<double>::min()) {
        res = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
        digitCount = 0;
        for (const char* p = buffer; p != res.ptr && *p != 'e'; ++p)
            digitCount += IsDigit(*p) ? 1 : 0;
    }
    if (digitCount > precision)
        res = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific,
                            precision - 1);
    ParseScientific(buffer, res.ptr, r);
    return r;
}

// Shared writer of NumberToText and SingleToText. The longest text is
// '-0.0000' + 15 digits or '-d.' + 14 digits + 'E-324': well inside the buffer.
std::string DigitsToText(const RoundedDigits& r, int plainLimit)
{
    char buffer[48];
    char* out = buffer;
    if (r.negative)
        *out++ = '-';
    const int e = r.exponent;
    if (e > -5 && e < plainLimit) {
        if (e < 0) {
            *out++ = '0';
            *out++ = '.';
            for (int i = 0; i < -e - 1; ++i)
                *out++ = '0';
            out = std::copy(r.digits, r.digits + r.count, out);
        } else {
            const int integerDigits = e + 1;
            for (int i = 0; i < integerDigits; ++i)
                *out++ = i < r.count ? r.digits[i] : '0';
            if (r.count > integerDigits) {
                *out++ = '.';
                out = std::copy(r.digits + integerDigits, r.digits + r.count, out);
            }
        }
        return std::string(buffer, out);
    }
    *out++ = r.digits[0];
    if (r.count > 1) {
        *out++ = '.';
        out = std::copy(r.digits + 1, r.digits + r.count, out);
    }
    *out++ = 'E';
    *out++ = e < 0 ? '-' : '+';
    const int magnitude = e < 0 ? -e : e;
    if (magnitude < 10)
        *out++ = '0';
    out = std::to_chars(out, buffer + sizeof buffer, magnitude).ptr;
    return std::string(buffer, out);
}

// Count of decimals a pattern asks for: the zeros after its '.', none without one.
int PatternDecimals(std::string_view pattern)
{
    const auto point = pattern.find('.');
    if (point == std::string_view::npos)
        return 0;
    return static_cast<int>(std::min<std::size_t>(pattern.size() - point - 1, 30));
}

// Writes a decimal (significant digits, power of ten of the first) with n decimals, rounded
// half away from zero: the first dropped digit decides.
std::string WriteFixed(bool negative, const char* digits, int count, std::int64_t exponent, int n)
{
    // The kept digits, positions `exponent` down to -n, behind n + 2 zeros that take a carry
    // and give the integer zero. A value within the double range keeps at most 309 integer
    // digits and n is at most 30.
    const std::int64_t kept64 = count == 0 ? -1 : exponent + 1 + n;
    const std::size_t pad = static_cast<std::size_t>(n) + 2;
    char buffer[400];
    const std::size_t kept = kept64 > 0 ? static_cast<std::size_t>(kept64) : 0;
    if (pad + kept > sizeof buffer)
        throw Fault("number beyond the range of a double");
    std::fill(buffer, buffer + pad, '0');
    char* body = buffer + pad;
    for (std::size_t i = 0; i < kept; ++i)
        body[i] = i < static_cast<std::size_t>(count) ? digits[i] : '0';
    const std::size_t total = pad + kept;
    if (kept64 >= 0 && kept < static_cast<std::size_t>(count) && digits[kept] >= '5') {
        std::size_t i = total;
        while (buffer[i - 1] == '9')
            buffer[--i] = '0';
        ++buffer[i - 1];
    }
    const std::size_t minimumDigits = static_cast<std::size_t>(n) + 1;
    std::size_t start = 0;
    while (start < total - minimumDigits && buffer[start] == '0')
        ++start;
    const bool isZero =
        std::all_of(buffer + start, buffer + total, [](char c) { return c == '0'; });
    char text[sizeof buffer + 2];
    char* out = text;
    if (negative && !isZero)
        *out++ = '-';
    const std::size_t integerEnd = total - static_cast<std::size_t>(n);
    out = std::copy(buffer + start, buffer + integerEnd, out);
    if (n > 0) {
        *out++ = '.';
        out = std::copy(buffer + integerEnd, buffer + total, out);
    }
    return std::string(text, out);
}

}  // namespace

double ParseNumber(std::string_view text)
{
    BlankFreeReader in(text);
    if (in.peek() == '&') {
        in.advance();
        const char kind = in.peek();
        if (kind == 'H' || kind == 'h') {
            in.advance();
            return ScanBased(in, 16);
        }
        if (kind == 'O' || kind == 'o') {
            in.advance();
            return ScanBased(in, 8);
        }
        return 0.0;  // '&' is neither a sign nor a digit
    }
    DecimalNumber num;
    ScanDecimal(in, num);
    const double v = ToDouble(num);
    return v == 0.0 ? 0.0 : v;
}

std::string NumberToText(double x)
{
    Checked(x, "number text");
    if (x == 0.0)
        return "0";
    return DigitsToText(RoundToDigits(x, 15), 15);
}

std::string SingleToText(float s)
{
    const double x = s;  // exact
    Checked(x, "single text");
    if (x == 0.0)
        return "0";
    // Rounded from the single's exact value, not from its shortest double text.
    RoundedDigits r;
    char buffer[40];
    const auto res =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 6);
    ParseScientific(buffer, res.ptr, r);
    return DigitsToText(r, 7);
}

double RoundHalfEven(double x, int decimals)
{
    const Real scale = PowerOfTen(decimals);
    const double y = (Real(x) * scale).value();
    double whole = std::floor(y);
    const double rest = y - whole;  // exact for every double y
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return (Real(whole) / scale).value();
}

double Truncate(double x) { return std::trunc(Checked(x, "truncate")); }

FormulaResult FormulaResult::OfText(std::string text)
{
    FormulaResult r;
    r.kind_ = Kind::Text;
    r.text_ = std::move(text);
    return r;
}

FormulaResult FormulaResult::OfNumber(double number)
{
    FormulaResult r;
    r.kind_ = Kind::Number;
    r.number_ = Checked(number, "formula result");
    return r;
}

Real FormulaResult::toReal() const
{
    switch (kind_) {
    case Kind::Empty:
        return Real(0.0);
    case Kind::Text:
        return Real(ParseNumber(text_));
    case Kind::Number:
        break;
    }
    return Real(number_);
}

std::string ValueText(const FormulaResult& value)
{
    switch (value.kind()) {
    case FormulaResult::Kind::Empty:
        return {};
    case FormulaResult::Kind::Text:
        return value.text();
    case FormulaResult::Kind::Number:
        break;
    }
    return NumberToText(value.number());
}

std::string Join(const FormulaResult& value, std::string_view suffix)
{
    std::string out = ValueText(value);
    out += suffix;
    return out;
}

std::string FormatFixed(double value, std::string_view pattern)
{
    Checked(value, "format");
    const int n = PatternDecimals(pattern);
    if (value == 0.0)
        return WriteFixed(false, "", 0, 0, n);
    const RoundedDigits r = RoundToDigits(value, 15);
    return WriteFixed(r.negative, r.digits, r.count, r.exponent, n);
}

std::string FormatFixed(const FormulaResult& value, std::string_view pattern)
{
    switch (value.kind()) {
    case FormulaResult::Kind::Empty:
        return {};
    case FormulaResult::Kind::Number:
        return FormatFixed(value.number(), pattern);
    case FormulaResult::Kind::Text:
        break;
    }
    // A text is rounded from its digits as written. One that is no plain decimal number (a
    // '&H' number, say) goes by the number it reads as.
    const std::string_view text = value.text();
    BlankFreeReader probe(text);
    if (probe.peek() == '&')
        return FormatFixed(ParseNumber(text), pattern);
    BlankFreeReader in(text);
    DecimalNumber num;
    ScanDecimal(in, num);
    ToDouble(num);  // a text beyond the range of a double is an overflow, as in arithmetic
    return WriteFixed(num.negative, num.digits, num.count, num.exponent, PatternDecimals(pattern));
}

bool PassesGuard(const FormulaResult& value) { return ParseNumber(ValueText(value)) > 0.0; }
bool PassesGuard(double value) { return ParseNumber(NumberToText(value)) > 0.0; }
bool PassesGuard(float value) { return ParseNumber(SingleToText(value)) > 0.0; }

double ThroughText(double x) { return ParseNumber(NumberToText(x)); }
double ThroughText(float s) { return ParseNumber(SingleToText(s)); }

}  // namespace numeric
