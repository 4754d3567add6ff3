// SPDX-License-Identifier: GPL-3.0-or-later
// Text <-> number rules, case by case. Expected texts and values are worked out from the
// rules by hand (and checked with Python's decimal module), never by the code under test.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "numeric/numtext.h"

namespace {

using numeric::Fault;
using numeric::FormulaResult;

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// --- ParseNumber -------------------------------------------------------------------------

struct ParseCase {
    std::string text;
    double expected;
};

class ParseNumberTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTest, ReadsLeadingNumber)
{
    const ParseCase& c = GetParam();
    const double v = numeric::ParseNumber(c.text);
    EXPECT_EQ(v, c.expected) << "text [" << c.text << "]";
    if (c.expected == 0.0) {
        EXPECT_FALSE(std::signbit(v)) << "zero reads as +0: [" << c.text << "]";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Decimal, ParseNumberTest,
    testing::Values(ParseCase{"", 0}, ParseCase{" 12", 12}, ParseCase{"abc", 0}, ParseCase{"-", 0},
                    ParseCase{"0.81mm", 0.81}, ParseCase{"20# ", 20}, ParseCase{"1 000", 1000},
                    ParseCase{"1,5", 1}, ParseCase{"1.2.3", 1.2}, ParseCase{".5", 0.5},
                    ParseCase{"-3", -3}, ParseCase{"1E-05", 0.00001}, ParseCase{"+5", 5},
                    ParseCase{"1e3", 1000}, ParseCase{"1E", 1}, ParseCase{"1E+", 1},
                    ParseCase{"1E-x", 1}, ParseCase{"1Ex5", 1}, ParseCase{"2e+ 3", 2000},
                    ParseCase{"\t4\n2", 42}, ParseCase{" - 7 . 2 5 ", -7.25},
                    ParseCase{"1.e2", 100}, ParseCase{".", 0}, ParseCase{"-.5", -0.5},
                    ParseCase{"--5", 0}, ParseCase{"+-5", 0}, ParseCase{"5-3", 5},
                    ParseCase{"0x10", 0}, ParseCase{"1D3", 1}, ParseCase{"00012.5000", 12.5},
                    ParseCase{"-0", 0}, ParseCase{"-0.000", 0},
                    ParseCase{"0e999999999999999999999", 0}, ParseCase{"E5", 0},
                    ParseCase{".e5", 0}, ParseCase{"12\r3", 12},
                    ParseCase{std::string("4\0"
                                          "5",
                                          3),
                              4},
                    ParseCase{"\xef\xbc\x91", 1},  // a full-width digit reads as one, no longer 0
                    ParseCase{"3.14159265358979323846", 3.141592653589793},
                    ParseCase{"0.1000000000000000055511151231257827021181583404541015625", 0.1},
                    ParseCase{"9007199254740993", 9007199254740992.0},  // exact half: to even
                    ParseCase{"123456789012345678", 123456789012345680.0}));

INSTANTIATE_TEST_SUITE_P(
    Range, ParseNumberTest,
    testing::Values(ParseCase{"1e-400", 0}, ParseCase{"-1e-400", 0}, ParseCase{"2e-324", 0},
                    ParseCase{"1e-310", 1e-310},
                    ParseCase{"4.9e-324", std::numeric_limits<double>::denorm_min()},
                    ParseCase{"1.7976931348623157e308", std::numeric_limits<double>::max()},
                    ParseCase{"-1.7976931348623157E+308", -std::numeric_limits<double>::max()},
                    ParseCase{"inf", 0}, ParseCase{"nan", 0}, ParseCase{"Infinity", 0},
                    ParseCase{"-inf", 0}));

INSTANTIATE_TEST_SUITE_P(
    HexOctal, ParseNumberTest,
    testing::Values(ParseCase{"&HFFFF", -1}, ParseCase{"&hff", 255}, ParseCase{"&H7FFF", 32767},
                    ParseCase{"&H8000", -32768}, ParseCase{"&H10000", 65536},
                    ParseCase{"&HFFFFFFFF", -1}, ParseCase{"&H80000000", -2147483648.0},
                    ParseCase{"&H7FFFFFFF", 2147483647}, ParseCase{"&HFFFF0000", -65536},
                    ParseCase{"&O17", 15}, ParseCase{"&o177777", -1},
                    ParseCase{"&O37777777777", -1}, ParseCase{"&O8", 0}, ParseCase{"&H", 0},
                    ParseCase{"&HG", 0}, ParseCase{"&H 1 F", 31}, ParseCase{" & H1F", 31},
                    ParseCase{"&H0000FFFF", -1}, ParseCase{"&H0000000000000000001", 1},
                    ParseCase{"&", 0}, ParseCase{"&5", 0}, ParseCase{"&HFFz", 255},
                    ParseCase{"&O178", 15}, ParseCase{"&H1.5", 1}, ParseCase{"-&H10", 0}));

// A Chinese input method in full-width mode types U+FF10..U+FF19, U+FF0E, U+FF0B, U+FF0D,
// U+FF25 and U+FF45: they read as 0-9 . + - E e, alone or mixed with ASCII; every other
// full-width character (comma, space, letters) ends the number as its ASCII form would, and
// so does a cut-off UTF-8 sequence.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }
std::string RepeatText(const std::string& piece, std::size_t n)
{
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += piece;
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    FullWidth, ParseNumberTest,
    testing::Values(
        ParseCase{Utf8(u8"０．５"), 0.5}, ParseCase{Utf8(u8"１２３"), 123},
        ParseCase{Utf8(u8"４．３６"), 4.36}, ParseCase{Utf8(u8"．５"), 0.5},
        ParseCase{Utf8(u8"－３"), -3}, ParseCase{Utf8(u8"＋５"), 5},
        ParseCase{Utf8(u8"１Ｅ－０５"), 0.00001}, ParseCase{Utf8(u8"２ｅ＋３"), 2000},
        ParseCase{Utf8(u8"１2.５"), 12.5}, ParseCase{Utf8(u8"１２３.５"), 123.5},
        ParseCase{Utf8(u8"-０.8１mm"), -0.81}, ParseCase{Utf8(u8" １ ０００"), 1000},
        ParseCase{Utf8(u8"１．２．３"), 1.2}, ParseCase{Utf8(u8"１Ｅ"), 1},
        ParseCase{Utf8(u8"１Ｅ＋"), 1}, ParseCase{Utf8(u8"－－５"), 0},
        ParseCase{Utf8(u8"１，５"), 1}, ParseCase{Utf8(u8"１　０００"), 1},
        ParseCase{Utf8(u8"４．３６ｃｍ"), 4.36}, ParseCase{Utf8(u8"１Ｄ３"), 1},
        ParseCase{Utf8(u8"&H１Ｅ"), 30}, ParseCase{Utf8(u8"&H１Ｆ"), 1},
        ParseCase{Utf8(u8"&O１７"), 15}, ParseCase{Utf8(u8"０ｘ１０"), 0}, ParseCase{"\xef\xbc", 0},
        ParseCase{"5\xef\xbc", 5}, ParseCase{"5\xef", 5}, ParseCase{"5\xef\xbd\x84", 5},
        ParseCase{"\xef\xbc\x9a", 0},
        // Past the kept digits, and a run of leading zeros, in full-width digits.
        ParseCase{Utf8(u8"０．") + RepeatText(Utf8(u8"０"), 2000) + Utf8(u8"１５ｅ２００１"), 1.5},
        ParseCase{Utf8(u8"１") + RepeatText(Utf8(u8"０"), 2000) + Utf8(u8"ｅ－２０００"), 1},
        ParseCase{RepeatText(Utf8(u8"９"), 16) + "9", 99999999999999999.0}));

// Long texts: the kept digits and the exponent bookkeeping must not lose the value.
INSTANTIATE_TEST_SUITE_P(
    LongTexts, ParseNumberTest,
    testing::Values(
        ParseCase{"0." + Repeat('0', 1000) + "1", 0},
        ParseCase{"1" + Repeat('0', 2000) + "e-2000", 1},
        ParseCase{"0." + Repeat('0', 2000) + "15e2001", 1.5},
        ParseCase{"9007199254740993." + Repeat('0', 1000) + "1", 9007199254740994.0},
        ParseCase{"9007199254740993" + Repeat('0', 1000) + "e-1000", 9007199254740992.0},
        ParseCase{"2.5" + Repeat(' ', 100000) + "5", 2.55},
        ParseCase{"1" + Repeat('0', 300), 1e300}, ParseCase{"1e" + Repeat('0', 100000) + "3", 1000},
        ParseCase{"1e-" + Repeat('9', 1000), 0},
        ParseCase{"0." + Repeat('1', 850) + "#1", 0.1111111111111111},
        ParseCase{"0." + Repeat('1', 850) + "9 9x9", 0.1111111111111111},
        [] {
            std::string t = "0.";
            for (int i = 0; i < 50; ++i)
                t += "0000 000";
            return ParseCase{t + "1e351", 1};
        }(),
        [] {
            std::string t = "1";
            for (int i = 0; i < 200; ++i)
                t += "0000000 ";
            return ParseCase{t + "e-1400", 1};
        }()));

struct FaultCase {
    std::string text;
};

class ParseNumberFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(ParseNumberFaultTest, BeyondRangeIsFault)
{
    EXPECT_THROW(numeric::ParseNumber(GetParam().text), Fault) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    All, ParseNumberFaultTest,
    testing::Values(FaultCase{"1e309"}, FaultCase{"-1e309"}, FaultCase{"1.7976931348623159e308"},
                    FaultCase{"1E" + Repeat('9', 1000)}, FaultCase{"1" + Repeat('0', 400)},
                    FaultCase{"&H100000000"}, FaultCase{"&O40000000000"},
                    FaultCase{"&H" + Repeat('F', 9)}, FaultCase{Utf8(u8"１ｅ３０９")},
                    FaultCase{Utf8(u8"－１Ｅ３０９")}));

// --- NumberToText / SingleToText ---------------------------------------------------------

struct TextCase {
    double value;
    std::string expected;
};

class NumberToTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(NumberToTextTest, FifteenDigits)
{
    EXPECT_EQ(numeric::NumberToText(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    All, NumberToTextTest,
    testing::Values(
        TextCase{0.0, "0"}, TextCase{-0.0, "0"}, TextCase{0.5, "0.5"}, TextCase{-2.25, "-2.25"},
        TextCase{100, "100"}, TextCase{0.000123456, "0.000123456"},
        TextCase{0.0000123456, "1.23456E-05"}, TextCase{0.00001, "1E-05"},
        TextCase{-0.00001, "-1E-05"}, TextCase{0.0001, "0.0001"},
        TextCase{0.00009999999999999999, "0.0001"},  // rounds up into the plain range
        TextCase{0.00009999999999999, "9.999999999999E-05"},
        TextCase{123456789012345, "123456789012345"}, TextCase{999999999999999, "999999999999999"},
        TextCase{999999999999999.4, "999999999999999"}, TextCase{999999999999999.5, "1E+15"},
        TextCase{1e15, "1E+15"}, TextCase{123456789012345.6, "123456789012346"},
        TextCase{1.0 / 3, "0.333333333333333"}, TextCase{2.0 / 3, "0.666666666666667"},
        TextCase{0.1 * 3, "0.3"}, TextCase{1e14, "100000000000000"},
        TextCase{12345.6789, "12345.6789"}, TextCase{-123.456, "-123.456"},
        TextCase{1.5e300, "1.5E+300"}, TextCase{1.23e-100, "1.23E-100"}, TextCase{1e100, "1E+100"},
        TextCase{-4.56e21, "-4.56E+21"},
        TextCase{std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        TextCase{std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        TextCase{std::numeric_limits<double>::min(), "2.2250738585072E-308"},
        TextCase{2.675, "2.675"}, TextCase{0.81, "0.81"}, TextCase{35.3736, "35.3736"},
        TextCase{1234567890123455.0, "1.23456789012346E+15"}));

struct SingleCase {
    float value;
    std::string expected;
};

class SingleToTextTest : public testing::TestWithParam<SingleCase> {};

TEST_P(SingleToTextTest, SevenDigits)
{
    EXPECT_EQ(numeric::SingleToText(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    All, SingleToTextTest,
    testing::Values(SingleCase{0.1f, "0.1"}, SingleCase{20.0f, "20"},
                    SingleCase{12345678.0f, "1.234568E+07"}, SingleCase{0.81f, "0.81"},
                    SingleCase{1234567.0f, "1234567"}, SingleCase{9999999.0f, "9999999"},
                    SingleCase{10000000.0f, "1E+07"}, SingleCase{0.0001f, "0.0001"},
                    SingleCase{0.00001f, "1E-05"}, SingleCase{-2.5f, "-2.5"},
                    SingleCase{1.0f / 3, "0.3333333"}, SingleCase{16777216.0f, "1.677722E+07"},
                    SingleCase{std::numeric_limits<float>::max(), "3.402823E+38"},
                    SingleCase{std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
                    SingleCase{0.0f, "0"}, SingleCase{-0.0f, "0"}));

TEST(NumberToText, SingleReadsBackRoundedToSevenDigits)
{
    EXPECT_EQ(numeric::ParseNumber(numeric::SingleToText(12345678.0f)), 12345680.0);
    EXPECT_EQ(numeric::ThroughText(0.81f), 0.81);
    EXPECT_EQ(numeric::ThroughText(0.1 + 0.2), 0.3);
    EXPECT_EQ(numeric::ThroughText(1.0 / 3), 0.333333333333333);
    EXPECT_EQ(numeric::ThroughText(-0.0000123456789012345678), -1.23456789012346e-05);
}

TEST(NumberToText, NoInfinityOrNotANumber)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(numeric::NumberToText(inf), Fault);
    EXPECT_THROW(numeric::NumberToText(-inf), Fault);
    EXPECT_THROW(numeric::NumberToText(nan), Fault);
    EXPECT_THROW(numeric::SingleToText(std::numeric_limits<float>::infinity()), Fault);
    EXPECT_THROW(numeric::FormatFixed(inf, "0.00"), Fault);
    EXPECT_THROW(FormulaResult::OfNumber(nan), Fault);
    // The largest double's text is itself beyond the range when read back.
    EXPECT_THROW(numeric::ThroughText(std::numeric_limits<double>::max()), Fault);
}

// --- FormatFixed ---------------------------------------------------------------------------

struct FixedCase {
    double value;
    std::string pattern;
    std::string expected;
};

class FormatFixedTest : public testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixedTest, RoundsFifteenDigitDecimalHalfAway)
{
    const FixedCase& c = GetParam();
    EXPECT_EQ(numeric::FormatFixed(c.value, c.pattern), c.expected);
    EXPECT_EQ(numeric::FormatFixed(FormulaResult::OfNumber(c.value), c.pattern), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    All, FormatFixedTest,
    testing::Values(FixedCase{2.675, "0.00", "2.68"}, FixedCase{1.005, "0.00", "1.01"},
                    FixedCase{0.125, "0.00", "0.13"}, FixedCase{2.5, "0", "3"},
                    FixedCase{-2.5, "0", "-3"}, FixedCase{1234567.891, "0.00", "1234567.89"},
                    FixedCase{0.00001, "0.000", "0.000"}, FixedCase{-0.0001, "0.000", "0.000"},
                    FixedCase{-0.0005, "0.000", "-0.001"}, FixedCase{-0.0, "0.0", "0.0"},
                    FixedCase{9.9996, "0.000", "10.000"}, FixedCase{0.5, "0", "1"},
                    FixedCase{0.49999999999999994, "0", "1"}, FixedCase{0.4999999, "0", "0"},
                    FixedCase{1e20, "0.0", "100000000000000000000.0"},
                    FixedCase{1.5e-10, "0.000000", "0.000000"},
                    FixedCase{-1e-10, "0.0000000", "0.0000000"},
                    FixedCase{0.00000005, "0.0000000", "0.0000001"},
                    FixedCase{123.4, "0.0000000", "123.4000000"},
                    FixedCase{7.02575, "0.000000", "7.025750"}, FixedCase{1.0 / 3, "0.00", "0.33"},
                    FixedCase{2.0 / 3, "0.00", "0.67"}, FixedCase{0, "0", "0"},
                    FixedCase{0, "0.000000", "0.000000"}, FixedCase{99.95, "0.0", "100.0"},
                    FixedCase{1.45, "0.0", "1.5"}, FixedCase{0.045, "0.00", "0.05"},
                    FixedCase{12345678901234567890.0, "0", "12345678901234600000"},
                    FixedCase{-999.9995, "0.000", "-1000.000"}, FixedCase{0.0004, "0.000", "0.000"},
                    FixedCase{1.5625, "0.000", "1.563"}, FixedCase{35.37364, "0.0000", "35.3736"},
                    FixedCase{-7.5, "0.0", "-7.5"}, FixedCase{5e-324, "0.0000000", "0.0000000"}));

struct FixedTextCase {
    FormulaResult value;
    std::string pattern;
    std::string expected;
};

class FormatFixedTextTest : public testing::TestWithParam<FixedTextCase> {};

TEST_P(FormatFixedTextTest, TextRoundsItsDigitsAsWritten)
{
    const FixedTextCase& c = GetParam();
    EXPECT_EQ(numeric::FormatFixed(c.value, c.pattern), c.expected) << numeric::ValueText(c.value);
}

FixedTextCase Text(std::string text, std::string pattern, std::string expected)
{
    return {FormulaResult::OfText(std::move(text)), std::move(pattern), std::move(expected)};
}

INSTANTIATE_TEST_SUITE_P(
    All, FormatFixedTextTest,
    testing::Values(
        Text("7.850", "0.0", "7.9"), Text("0.081", "0.000", "0.081"), Text("2.675", "0.00", "2.68"),
        Text("0.12345678901234567895", "0.000000", "0.123457"),
        Text("0.44999999999999999999", "0.0", "0.4"),  // as written, not rounded to 15 digits first
        Text("0.81mm", "0.0", "0.8"), Text("20# ", "0", "20"), Text("-0.0004", "0.000", "0.000"),
        Text("1.5E+3", "0.0", "1500.0"), Text("abc", "0.00", "0.00"), Text("&HFF", "0.0", "255.0"),
        Text("9.95", "0.0", "10.0"), Text("-9.95", "0.0", "-10.0"),
        Text(" 1 2.3 4 5", "0.00", "12.35"), Text("0.5", "0", "1"), Text("", "0.000", "0.000"),
        // Full-width digits as written (a Chinese input method's).
        Text(Utf8(u8"２．６７５"), "0.00", "2.68"), Text(Utf8(u8"－９．９５"), "0.0", "-10.0"),
        Text(Utf8(u8"１．５Ｅ＋３"), "0.0", "1500.0"),
        FixedTextCase{FormulaResult::Empty(), "0.000", ""},
        FixedTextCase{FormulaResult::Empty(), "0", ""}));

TEST(FormatFixedText, BeyondRangeIsFault)
{
    EXPECT_THROW(numeric::FormatFixed(FormulaResult::OfText("1E400"), "0.0"), Fault);
    EXPECT_THROW(numeric::FormatFixed(FormulaResult::OfText(std::string(500, '9')), "0"), Fault);
}

// --- RoundHalfEven / Truncate --------------------------------------------------------------

struct RoundCase {
    double value;
    int decimals;
    double expected;
};

class RoundHalfEvenTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenTest, TiesToEven)
{
    const RoundCase& c = GetParam();
    EXPECT_EQ(numeric::RoundHalfEven(c.value, c.decimals), c.expected)
        << c.value << " " << c.decimals;
}

// x * 10^n is rounded in doubles: 2.345 * 100 is 234.50000000000003, no tie.
INSTANTIATE_TEST_SUITE_P(
    All, RoundHalfEvenTest,
    testing::Values(RoundCase{2.5, 0, 2}, RoundCase{3.5, 0, 4}, RoundCase{-2.5, 0, -2},
                    RoundCase{20.047, 0, 20}, RoundCase{-0.31, 0, 0}, RoundCase{0.5, 0, 0},
                    RoundCase{1.5, 0, 2}, RoundCase{-3.5, 0, -4}, RoundCase{1.25, 1, 1.2},
                    RoundCase{1.35, 1, 1.4}, RoundCase{2.345, 2, 2.35}, RoundCase{2.675, 2, 2.68},
                    RoundCase{0.125, 2, 0.12}, RoundCase{35.37364, 4, 35.3736},
                    RoundCase{0.00005, 4, 0}, RoundCase{4503599627370497.0, 0, 4503599627370497.0},
                    RoundCase{1e300, 0, 1e300}, RoundCase{0.0, 4, 0}));

TEST(RoundHalfEven, NegativeZeroWritesZero)
{
    EXPECT_EQ(numeric::NumberToText(numeric::RoundHalfEven(-0.31, 0)), "0");
}

TEST(RoundHalfEven, OverflowIsFault) { EXPECT_THROW(numeric::RoundHalfEven(1e308, 4), Fault); }

TEST(Truncate, TowardZero)
{
    EXPECT_EQ(numeric::Truncate(2.9), 2);
    EXPECT_EQ(numeric::Truncate(-2.9), -2);
    EXPECT_EQ(numeric::Truncate(0.5), 0);
    EXPECT_EQ(numeric::Truncate(117.29), 117);
    EXPECT_EQ(numeric::Truncate(1e300), 1e300);
}

// --- Values, arithmetic, guard -------------------------------------------------------------

TEST(FormulaResult, ValueText)
{
    EXPECT_EQ(numeric::ValueText(FormulaResult::Empty()), "");
    EXPECT_EQ(numeric::ValueText(FormulaResult::OfText("abc")), "abc");
    EXPECT_EQ(numeric::ValueText(FormulaResult::OfNumber(0.81)), "0.81");
    EXPECT_EQ(numeric::ValueText(FormulaResult::OfNumber(1.0 / 3)), "0.333333333333333");
    EXPECT_EQ(numeric::ValueText(FormulaResult::OfNumber(0.00001)), "1E-05");
}

TEST(FormulaResult, Arithmetic)
{
    const numeric::Real ten = 10.0;
    EXPECT_EQ((FormulaResult::OfText("0.081").toReal() * ten).value(), 0.81);
    EXPECT_EQ((FormulaResult::Empty().toReal() * ten).value(), 0.0);
    EXPECT_EQ(numeric::FormatFixed((FormulaResult::Empty().toReal() * ten).value(), "0.000000"),
              "0.000000");
    EXPECT_EQ(FormulaResult::OfText("0.81mm").toReal().value(), 0.81);
    EXPECT_EQ(FormulaResult::OfNumber(-2.5).toReal().value(), -2.5);
    const auto product = FormulaResult::OfText("0.081").toReal() * ten;
    EXPECT_EQ(numeric::Join(FormulaResult::OfNumber(product.value()), "mm"), "0.81mm");
    EXPECT_EQ(numeric::Join(FormulaResult::OfNumber(20), "# "), "20# ");
    EXPECT_EQ(numeric::Join(FormulaResult::Empty(), "mm"), "mm");
}

TEST(Guard, ReadsThroughText)
{
    EXPECT_FALSE(numeric::PassesGuard(FormulaResult::Empty()));
    EXPECT_TRUE(numeric::PassesGuard(FormulaResult::OfText("0.81mm")));
    EXPECT_FALSE(numeric::PassesGuard(FormulaResult::OfText("abc")));
    EXPECT_FALSE(numeric::PassesGuard(FormulaResult::OfText("-1")));
    EXPECT_FALSE(numeric::PassesGuard(FormulaResult::OfNumber(0)));
    EXPECT_TRUE(numeric::PassesGuard(FormulaResult::OfNumber(1e-300)));
    EXPECT_FALSE(numeric::PassesGuard(0.0));
    EXPECT_FALSE(numeric::PassesGuard(-1e-300));
    EXPECT_TRUE(numeric::PassesGuard(1e-300));
    EXPECT_TRUE(numeric::PassesGuard(std::numeric_limits<double>::denorm_min()));
    EXPECT_FALSE(numeric::PassesGuard(0.0f));
    EXPECT_FALSE(numeric::PassesGuard(-0.5f));
    EXPECT_TRUE(numeric::PassesGuard(std::numeric_limits<float>::denorm_min()));
}

}  // namespace
