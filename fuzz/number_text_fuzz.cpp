// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: arbitrary bytes as field texts, through the number-text rules and every formula.
//
// The whole input is one field text; split at '|' it is also up to six field texts, the
// arguments of the formulas in order (a missing one reads as the empty text). Checked for every
// text and every number met on the way:
//  - reading a text gives the value of an independent reading, or a fault exactly when that
//    reading is beyond the range of a double;
//  - the text of a number is the rule's text, and reading it gives the number back to 15
//    significant digits (a fault only when those digits exceed the largest double);
//  - FormatFixed writes exactly the pattern's decimals, rounded half away from zero on the
//    15-digit decimal (a text: on its digits as written);
//  - every formula gives what a plain step-by-step recomputation gives, and faults exactly
//    where one of its steps would be infinite or not a number;
//  - a text read with its digits, point, signs and exponent letters in their full-width forms
//    (a Chinese input method's) gives what the ASCII text gives: the same number, the same
//    fixed decimals, or a fault for both;
//  - numeric::Fault is the only exception that ever comes out; no text says inf or nan.
// A failed check prints the input and aborts.

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/formula_mirror.h"
#include "fuzz/reference.h"
#include "numeric/formulas.h"
#include "numeric/numtext.h"

namespace {

using numeric::Fault;
using numeric::FormulaResult;

std::string_view g_input;

std::string Escaped(std::string_view s, std::size_t limit = 400)
{
    std::string out;
    for (std::size_t i = 0; i < s.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (s.size() > limit)
        out += "...";
    return out;
}

std::string Hex(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", v);  // diagnostics only
    return buffer;
}

[[noreturn]] void Fail(int line, const char* condition, const std::string& detail)
{
    std::fprintf(stderr,
                 "number_text_fuzz.cpp:%d: check failed: %s\n  %s\n  input (%zu bytes): \"%s\"\n",
                 line, condition, detail.c_str(), g_input.size(), Escaped(g_input).c_str());
    std::abort();
}

#define CHECK(condition, detail)                  \
    do {                                          \
        if (!(condition))                         \
            Fail(__LINE__, #condition, (detail)); \
    } while (0)

struct Pattern {
    const char* text;
    int decimals;
};
constexpr std::array<Pattern, 7> kPatterns{{
    {"0", 0},
    {"0.0", 1},
    {"0.00", 2},
    {"0.000", 3},
    {"0.0000", 4},
    {"0.000000", 6},
    {"0.0000000", 7},
}};

void CheckClean(const std::string& produced, const char* what)
{
    CHECK(!reference::MentionsInfinityOrNan(produced),
          std::string(what) + " gave \"" + Escaped(produced) + "\"");
}

// What a caller passing a double as a single gets: the nearest single, or an overflow.
std::optional<float> NearestSingle(double x)
{
    const double limit = static_cast<double>(FLT_MAX) + 0x1p103;
    if (std::fabs(x) >= limit)
        return std::nullopt;
    if (x > FLT_MAX)
        return FLT_MAX;
    if (x < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(x);
}

void CheckSingle(float s)
{
    const std::string t = numeric::SingleToText(s);
    CheckClean(t, "SingleToText");
    CHECK(t == reference::NumberText(s, 7, 7), "SingleToText(" + Hex(s) + ") = \"" + t + "\"");
    const reference::Rounded r7 = reference::RoundToSignificant(s, 7);
    CHECK(numeric::ParseNumber(t) == r7.value, "reading \"" + t + "\"");
    CHECK(numeric::ThroughText(s) == r7.value, "ThroughText(single " + Hex(s) + ")");
    CHECK(numeric::PassesGuard(s) == (s > 0), "PassesGuard(single " + Hex(s) + ")");
}

// Every number a field can come to hold.
void CheckNumber(double x)
{
    CHECK(std::isfinite(x), "a number read from a text is " + Hex(x));
    const std::string t = numeric::NumberToText(x);
    CheckClean(t, "NumberToText");
    CHECK(t == reference::NumberText(x, 15, 15), "NumberToText(" + Hex(x) + ") = \"" + t + "\"");

    // The text gives the number back to 15 digits, and its own text again.
    const reference::Rounded r15 = reference::RoundToSignificant(x, 15);
    try {
        const double y = numeric::ParseNumber(t);
        CHECK(!r15.overflow, "reading \"" + t + "\" did not fault");
        CHECK(y == r15.value, "reading \"" + t + "\" gave " + Hex(y));
        CHECK(numeric::NumberToText(y) == t, "text of " + Hex(y) + " differs from \"" + t + "\"");
        CHECK(numeric::ThroughText(x) == y, "ThroughText(" + Hex(x) + ")");
        CHECK(numeric::PassesGuard(x) == (x > 0), "PassesGuard(" + Hex(x) + ")");
        CHECK(numeric::PassesGuard(FormulaResult::OfNumber(x)) == (x > 0),
              "PassesGuard(value " + Hex(x) + ")");
    } catch (const Fault&) {
        CHECK(r15.overflow, "reading \"" + t + "\" faulted");
    }

    for (const Pattern& p : kPatterns) {
        const std::string f = numeric::FormatFixed(x, p.text);
        CheckClean(f, "FormatFixed");
        CHECK(reference::HasFixedForm(f, p.decimals),
              "FormatFixed(" + Hex(x) + ", " + p.text + ") = \"" + f + "\"");
        CHECK(f == reference::FixedText(x, p.decimals),
              "FormatFixed(" + Hex(x) + ", " + p.text + ") = \"" + f + "\"");
        CHECK(numeric::FormatFixed(FormulaResult::OfNumber(x), p.text) == f,
              "FormatFixed of the value " + Hex(x));
        // The 15-digit text of the number rounds the same way; so does the rounded text itself.
        try {
            const std::string ft = numeric::FormatFixed(FormulaResult::OfText(t), p.text);
            CHECK(!r15.overflow, "FormatFixed(\"" + t + "\") did not fault");
            CHECK(ft == f,
                  "FormatFixed(\"" + t + "\", " + p.text + ") = \"" + ft + "\", not \"" + f + "\"");
            CHECK(numeric::FormatFixed(FormulaResult::OfText(f), p.text) == f,
                  "FormatFixed(\"" + f + "\") changed it");
        } catch (const Fault&) {
            CHECK(r15.overflow, "FormatFixed(\"" + t + "\", " + p.text + ") faulted");
        }
    }
    CHECK(numeric::FormatFixed(FormulaResult::Empty(), "0.000") == "",
          "FormatFixed of the empty value");

    for (int n : {0, 4}) {
        bool fault = false;
        const double expected = reference::RoundHalfEven(x, n, fault);
        try {
            const double got = numeric::RoundHalfEven(x, n);
            CHECK(!fault,
                  "RoundHalfEven(" + Hex(x) + ", " + (n == 0 ? "0" : "4") + ") did not fault");
            CHECK(got == expected,
                  "RoundHalfEven(" + Hex(x) + ", " + (n == 0 ? "0" : "4") + ") = " + Hex(got));
        } catch (const Fault&) {
            CHECK(fault, "RoundHalfEven(" + Hex(x) + ", " + (n == 0 ? "0" : "4") + ") faulted");
        }
    }
    CHECK(numeric::Truncate(x) == std::trunc(x), "Truncate(" + Hex(x) + ")");

    const std::optional<float> s = NearestSingle(x);
    try {
        const float got = numeric::ToSingle(x);
        CHECK(s.has_value(), "ToSingle(" + Hex(x) + ") did not fault");
        CHECK(got == *s, "ToSingle(" + Hex(x) + ") = " + Hex(got));
        CheckSingle(got);
    } catch (const Fault&) {
        CHECK(!s.has_value(), "ToSingle(" + Hex(x) + ") faulted");
    }
}

// A field text, as a handler reads it; the number, or nothing when reading it faults.
std::optional<double> CheckFieldText(std::string_view text)
{
    const reference::Reading ref = reference::Read(text);
    const std::string shown = "\"" + Escaped(text, 80) + "\"";
    double x = 0.0;
    try {
        x = numeric::ParseNumber(text);
    } catch (const Fault&) {
        CHECK(ref.overflow, "reading " + shown + " faulted");
        for (const Pattern& p : kPatterns) {
            bool faulted = false;
            try {
                numeric::FormatFixed(FormulaResult::OfText(std::string(text)), p.text);
            } catch (const Fault&) {
                faulted = true;
            }
            CHECK(faulted, "FormatFixed(" + shown + ") did not fault");
        }
        return std::nullopt;
    }
    CHECK(!ref.overflow, "reading " + shown + " did not fault");
    CHECK(x == ref.value, "reading " + shown + " gave " + Hex(x) + ", not " + Hex(ref.value));
    CHECK(numeric::FormulaResult::OfText(std::string(text)).toReal().value() == x,
          "value of the text " + shown);

    for (const Pattern& p : kPatterns) {
        const std::string f =
            numeric::FormatFixed(FormulaResult::OfText(std::string(text)), p.text);
        CheckClean(f, "FormatFixed of a text");
        CHECK(reference::HasFixedForm(f, p.decimals),
              "FormatFixed(" + shown + ", " + p.text + ") = \"" + f + "\"");
        const std::string expected =
            ref.based ? reference::FixedText(x, p.decimals)
                      : reference::FixedText(ref.negative, ref.digits, ref.exponent, p.decimals);
        CHECK(f == expected, "FormatFixed(" + shown + ", " + p.text + ") = \"" + f + "\", not \""
                                 + expected + "\"");
        // A text of at most 15 digits rounds like the number it reads as.
        const bool normal = x == 0.0 ? ref.digits.empty() : std::fabs(x) >= DBL_MIN;
        if (!ref.based && ref.digits.size() <= 15 && normal)
            CHECK(f == numeric::FormatFixed(x, p.text),
                  "FormatFixed(" + shown + ") differs from its number's");
    }
    CheckNumber(x);
    return x;
}

// What reading a text gives: its number, or nothing for a fault; the same for FormatFixed of
// the text with each pattern.
struct TextOutcome {
    std::optional<double> number;
    std::array<std::optional<std::string>, kPatterns.size()> fixed;
    friend bool operator==(const TextOutcome&, const TextOutcome&) = default;
};

TextOutcome OutcomeOf(const std::string& text)
{
    TextOutcome out;
    try {
        out.number = numeric::ParseNumber(text);
    } catch (const Fault&) {
    }
    for (std::size_t i = 0; i < kPatterns.size(); ++i) {
        try {
            out.fixed[i] = numeric::FormatFixed(FormulaResult::OfText(text), kPatterns[i].text);
        } catch (const Fault&) {
        }
    }
    return out;
}

// The full-width forms read as the ASCII characters they stand for, wherever they stand.
void CheckFullWidth(std::string_view text)
{
    const TextOutcome ascii = OutcomeOf(std::string(text));
    const std::string wide = reference::Widened(text);
    CHECK(OutcomeOf(wide) == ascii,
          "the full-width \"" + Escaped(wide, 240) + "\" reads otherwise than its ASCII text");
    const std::string narrow = reference::Narrowed(text);
    CHECK(OutcomeOf(narrow) == ascii,
          "the ASCII form \"" + Escaped(narrow, 80) + "\" reads otherwise than the text");
}

// One formula call against its recomputation.
void CheckFormula(const char* call, const std::function<FormulaResult()>& run,
                  const mirror::Outcome& expected, int decimals = -1)
{
    mirror::Outcome got;
    try {
        const FormulaResult r = run();
        switch (r.kind()) {
        case FormulaResult::Kind::Empty:
            got = {mirror::Outcome::Kind::Empty, "", 0.0};
            break;
        case FormulaResult::Kind::Text:
            got = {mirror::Outcome::Kind::Text, r.text(), 0.0};
            break;
        case FormulaResult::Kind::Number:
            got = {mirror::Outcome::Kind::Number, "", r.number()};
            break;
        }
        CheckClean(numeric::ValueText(r), call);
    } catch (const Fault&) {
        got = {};
    }
    auto describe = [](const mirror::Outcome& o) {
        switch (o.kind) {
        case mirror::Outcome::Kind::Fault:
            return std::string("a fault");
        case mirror::Outcome::Kind::Empty:
            return std::string("the empty result");
        case mirror::Outcome::Kind::Text:
            return "\"" + o.text + "\"";
        case mirror::Outcome::Kind::Number:
            return "the number " + Hex(o.number);
        }
        return std::string();
    };
    CHECK(got == expected,
          std::string(call) + " gave " + describe(got) + ", not " + describe(expected));
    if (got.kind == mirror::Outcome::Kind::Text) {
        if (decimals >= 0)
            CHECK(reference::HasFixedForm(got.text, decimals),
                  std::string(call) + " = \"" + got.text + "\"");
        CheckFieldText(got.text);  // the next handler reads it back
    } else if (got.kind == mirror::Outcome::Kind::Number) {
        CheckNumber(got.number);
    }
}

void CheckFormulas(const std::array<std::optional<double>, 6>& v, int interfaceCount)
{
    // A field whose reading faults stops its handler before any formula runs.
    auto have = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            if (!v[i])
                return false;
        return true;
    };
    const double a = v[0].value_or(0), b = v[1].value_or(0), c = v[2].value_or(0),
                 d = v[3].value_or(0), e = v[4].value_or(0);
    const std::optional<float> sa = have(1) ? NearestSingle(a) : std::nullopt;
    const std::optional<float> sb = have(2) ? NearestSingle(b) : std::nullopt;

    if (sa) {
        const float s = *sa;
        CheckFormula(
            "WireArea", [&] { return formulas::WireArea(s); }, mirror::WireArea(s), 3);
        CheckFormula(
            "AwgToDiameter", [&] { return formulas::AwgToDiameter(s); }, mirror::AwgToDiameter(s));
        CheckFormula(
            "DiameterToAwg", [&] { return formulas::DiameterToAwg(s); }, mirror::DiameterToAwg(s));
    }
    if (sa && sb) {
        const float s = *sa, t = *sb;
        CheckFormula(
            "WireDiameterForCurrent", [&] { return formulas::WireDiameterForCurrent(s, t); },
            mirror::WireDiameterForCurrent(s, t), 2);
    }
    if (have(2)) {
        CheckFormula(
            "StrandCount", [&] { return formulas::StrandCount(a, b); }, mirror::StrandCount(a, b),
            0);
        CheckFormula(
            "StrandDiameter", [&] { return formulas::StrandDiameter(a, b); },
            mirror::StrandDiameter(a, b), 2);
        CheckFormula(
            "FoilDimension", [&] { return formulas::FoilDimension(a, b); },
            mirror::FoilDimension(a, b), 3);
        CheckFormula(
            "CurrentDensity", [&] { return formulas::CurrentDensity(a, b); },
            mirror::CurrentDensity(a, b), 2);
        CheckFormula(
            "AcResistanceFactor", [&] { return formulas::AcResistanceFactor(a, b); },
            mirror::AcResistanceFactor(a, b), 3);
    }
    if (have(3)) {
        CheckFormula(
            "ConductorWeight", [&] { return formulas::ConductorWeight(a, b, c); },
            mirror::ConductorWeight(a, b, c), 3);
        CheckFormula(
            "ConductorResistance", [&] { return formulas::ConductorResistance(a, b, c); },
            mirror::ConductorResistance(a, b, c), 6);
        CheckFormula(
            "EffectivePermeability", [&] { return formulas::EffectivePermeability(a, b, c); },
            mirror::EffectivePermeability(a, b, c));
        CheckFormula(
            "GapLength", [&] { return formulas::GapLength(a, b, c); }, mirror::GapLength(a, b, c),
            3);
    }
    if (have(4)) {
        CheckFormula(
            "WireResistance", [&] { return formulas::WireResistance(a, b, c, d); },
            mirror::WireResistance(a, b, c, d), 6);
        CheckFormula(
            "WireWeight", [&] { return formulas::WireWeight(a, b, c, d); },
            mirror::WireWeight(a, b, c, d), 6);
    }
    if (have(5)) {
        CheckFormula(
            "LeakageInductance",
            [&] {
                return FormulaResult::OfNumber(
                    formulas::LeakageInductance(a, b, interfaceCount, c, d, e));
            },
            mirror::LeakageInductance(a, b, interfaceCount, c, d, e));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    g_input = input;
    CheckFieldText(input);
    CheckFullWidth(input);

    std::array<std::optional<double>, 6> values;
    std::size_t start = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::string_view field;
        if (start <= input.size()) {
            const std::size_t bar = input.find('|', start);
            const std::size_t end = bar == std::string_view::npos ? input.size() : bar;
            field = input.substr(start, end - start);
            start = bar == std::string_view::npos ? input.size() + 1 : bar + 1;
        }
        values[i] = CheckFieldText(field);
    }
    // The leakage estimator's winding options: ordinary (1) or sandwiched primary (2).
    CheckFormulas(values, 1 + static_cast<int>(size % 2));
    return 0;
}
