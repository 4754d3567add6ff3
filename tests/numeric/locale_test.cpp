// SPDX-License-Identifier: GPL-3.0-or-later
// The comma-decimal run must really run with a comma: otherwise it would test nothing new.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "numeric/numtext.h"

namespace {

std::string EnvironmentLocale()
{
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v)
            return v;
    }
    return {};
}

// The comma-decimal runs' locale by its Linux and its Windows name.
bool IsCommaLocaleName(const std::string& name)
{
    return name.rfind("de_DE", 0) == 0 || name.rfind("German_Germany", 0) == 0;
}

TEST(LocaleInForce, CommaLocaleWritesCommaInPrintf)
{
    const std::string wanted = EnvironmentLocale();
    if (!IsCommaLocaleName(wanted))
        GTEST_SKIP() << "not the comma-decimal run";
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    if (!current || !IsCommaLocaleName(current))
        GTEST_SKIP() << "locale " << wanted << " is not installed";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
    EXPECT_STREQ(buffer, "1,5");
}

TEST(LocaleInForce, RulesIgnoreTheLocale)
{
    EXPECT_EQ(numeric::ParseNumber("1.5"), 1.5);
    EXPECT_EQ(numeric::ParseNumber("1,5"), 1.0);
    EXPECT_EQ(numeric::NumberToText(1.5), "1.5");
    EXPECT_EQ(numeric::FormatFixed(1234567.891, "0.00"), "1234567.89");
}

}  // namespace
