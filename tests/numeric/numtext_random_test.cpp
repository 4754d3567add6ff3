// SPDX-License-Identifier: GPL-3.0-or-later
// Seeded random cross-checks of the 15-digit rules.
//
// data/number_cases.txt holds random doubles, singles and typed texts with the texts and
// values that an independent decimal computation (reference.py) gives them; the tests below
// compare every one. A second, generated check reads 15-digit decimals back and forth.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/numtext.h"

namespace {

using numeric::Fault;

// Python's float.hex form: [-]0x<hex>p<exp>.
double FromHex(const std::string& s)
{
    std::string_view v = s;
    bool negative = false;
    if (!v.empty() && v.front() == '-') {
        negative = true;
        v.remove_prefix(1);
    }
    if (v.substr(0, 2) == "0x")
        v.remove_prefix(2);
    double x = 0.0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), x, std::chars_format::hex);
    if (r.ec != std::errc() || r.ptr != v.data() + v.size())
        ADD_FAILURE() << "bad hex float in the data: " << s;
    return negative ? -x : x;
}

std::string FromHexBytes(const std::string& s)
{
    if (s == "-")
        return {};
    std::string out;
    for (std::size_t i = 0; i + 1 < s.size(); i += 2)
        out += static_cast<char>(std::stoi(s.substr(i, 2), nullptr, 16));
    return out;
}

std::string Pattern(int decimals)
{
    return decimals == 0 ? "0" : "0." + std::string(decimals, '0');
}

// What a parse gives, as text for messages: the value in hex, or FAULT.
std::string Outcome(const std::string& text)
{
    try {
        char buffer[64];
        const double v = numeric::ParseNumber(text);
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::hex);
        return std::string(buffer, r.ptr);
    } catch (const Fault&) {
        return "FAULT";
    }
}

struct Counts {
    int checked = 0;
    int failed = 0;
};

class ReferenceCases : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::ifstream in(MAGCALC_NUMBER_CASES);
        ASSERT_TRUE(in) << "cannot open " << MAGCALC_NUMBER_CASES;
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#')
                lines().push_back(line);
    }
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> all;
        return all;
    }
    template <typename Check> static Counts ForEach(char kind, Check check)
    {
        Counts counts;
        for (const std::string& line : lines()) {
            if (line[0] != kind)
                continue;
            std::istringstream fields(line.substr(2));
            ++counts.checked;
            if (!check(fields) && ++counts.failed >= 20)
                break;
        }
        return counts;
    }
};

TEST_F(ReferenceCases, NumberToTextAndBack)
{
    const Counts c = ForEach('N', [](std::istringstream& f) {
        std::string hex, text, back;
        f >> hex >> text >> back;
        const double x = FromHex(hex);
        const std::string got = numeric::NumberToText(x);
        EXPECT_EQ(got, text) << "NumberToText(" << hex << ")";
        if (back == "FAULT")
            EXPECT_THROW(numeric::ParseNumber(text), Fault) << text;
        else
            EXPECT_EQ(numeric::ParseNumber(text), FromHex(back)) << "ParseNumber(" << text << ")";
        return got == text;
    });
    EXPECT_GT(c.checked, 1000);
    EXPECT_EQ(c.failed, 0);
}

TEST_F(ReferenceCases, FormatFixedOfNumbers)
{
    const Counts c = ForEach('F', [](std::istringstream& f) {
        std::string hex, expected;
        int decimals = 0;
        f >> hex >> decimals >> expected;
        const std::string got = numeric::FormatFixed(FromHex(hex), Pattern(decimals));
        EXPECT_EQ(got, expected) << "FormatFixed(" << hex << ", " << Pattern(decimals) << ")";
        return got == expected;
    });
    EXPECT_GT(c.checked, 1000);
    EXPECT_EQ(c.failed, 0);
}

TEST_F(ReferenceCases, SingleToTextAndBack)
{
    const Counts c = ForEach('S', [](std::istringstream& f) {
        std::string hex, text, back;
        f >> hex >> text >> back;
        const auto s = static_cast<float>(FromHex(hex));  // exact: the data holds singles
        const std::string got = numeric::SingleToText(s);
        EXPECT_EQ(got, text) << "SingleToText(" << hex << ")";
        EXPECT_EQ(numeric::ThroughText(s), FromHex(back)) << text;
        return got == text;
    });
    EXPECT_GT(c.checked, 300);
    EXPECT_EQ(c.failed, 0);
}

TEST_F(ReferenceCases, ParseTypedTexts)
{
    const Counts c = ForEach('P', [](std::istringstream& f) {
        std::string bytes, expected;
        f >> bytes >> expected;
        const std::string text = FromHexBytes(bytes);
        std::string want = expected;
        if (want != "FAULT") {
            char buffer[64];
            want.assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, FromHex(expected),
                                              std::chars_format::hex)
                                    .ptr);
        }
        const std::string got = Outcome(text);
        EXPECT_EQ(got, want) << "ParseNumber([" << text << "])";
        return got == want;
    });
    EXPECT_GT(c.checked, 1000);
    EXPECT_EQ(c.failed, 0);
}

// Every decimal of at most 15 significant digits is written back exactly as its canonical
// text, and that text reads as the double nearest to it.
TEST(GeneratedDecimals, FifteenDigitRoundTrip)
{
    std::mt19937_64 rng(7771);
    int failures = 0;
    for (int i = 0; i < 20000 && failures < 20; ++i) {
        const int count = 1 + static_cast<int>(rng() % 15);
        std::string digits;
        for (int k = 0; k < count; ++k)
            digits += static_cast<char>('0' + rng() % 10);
        digits[0] = static_cast<char>('1' + rng() % 9);
        if (count > 1)
            digits.back() = static_cast<char>('1' + rng() % 9);
        const int e = static_cast<int>(rng() % 70) - 35;  // power of ten of the first digit
        const bool negative = rng() % 2;
        std::string canonical = negative ? "-" : "";
        if (e > -5 && e < 15) {
            if (e < 0) {
                canonical += "0." + std::string(-e - 1, '0') + digits;
            } else {
                const std::string padded =
                    digits + std::string(e + 1 > count ? e + 1 - count : 0, '0');
                canonical += padded.substr(0, e + 1);
                if (count > e + 1)
                    canonical += "." + digits.substr(e + 1);
            }
        } else {
            canonical += digits.substr(0, 1);
            if (count > 1)
                canonical += "." + digits.substr(1);
            canonical += e < 0 ? "E-" : "E+";
            canonical += (std::abs(e) < 10 ? "0" : "") + std::to_string(std::abs(e));
        }
        double reference = 0.0;
        std::from_chars(canonical.data(), canonical.data() + canonical.size(), reference);
        const double parsed = numeric::ParseNumber(canonical);
        const std::string written = numeric::NumberToText(reference);
        // Blanks anywhere and a unit after the number change nothing.
        std::string typed = canonical;
        typed.insert(rng() % (typed.size() + 1), 1, " \t\n"[rng() % 3]);
        typed += "mm";
        const double typedValue = numeric::ParseNumber(typed);
        if (parsed != reference || written != canonical || typedValue != reference) {
            ++failures;
            ADD_FAILURE() << canonical << ": parsed " << parsed << ", written " << written
                          << ", typed [" << typed << "] " << typedValue;
        }
    }
    EXPECT_EQ(failures, 0);
}

// A pasted megabyte of digits reads like the short number it starts with.
TEST(GeneratedDecimals, MegabyteText)
{
    const std::string text = "1." + std::string(1 << 20, '1');
    EXPECT_EQ(numeric::ParseNumber(text), 1.1111111111111112);
    EXPECT_EQ(numeric::FormatFixed(numeric::FormulaResult::OfText(text), "0.000"), "1.111");
    const std::string blanks = std::string(1 << 20, ' ') + "-&H" + std::string(1 << 20, '0') + "10";
    EXPECT_EQ(numeric::ParseNumber(blanks), 0.0);  // a sign before '&H' is no number
    EXPECT_EQ(
        numeric::ParseNumber(std::string(1 << 20, '\t') + "&H" + std::string(1 << 20, '0') + "10"),
        16.0);
}

}  // namespace
