// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzz target's checks in the ordinary build: every seed and every saved finding of
// fuzz/corpus and fuzz/regressions, and texts far longer than the fuzzer makes (100 000-digit
// numbers, a 1 MB paste), go through the same entry point. A failed check aborts with the input.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void RunOne(const std::string& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

std::vector<std::filesystem::path> FilesIn(const char* folder)
{
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    return files;
}

TEST(FuzzReplay, SeedsAndFindings)
{
    std::vector<std::filesystem::path> files = FilesIn(MAGCALC_FUZZ_CORPUS);
    const std::vector<std::filesystem::path> findings = FilesIn(MAGCALC_FUZZ_REGRESSIONS);
    files.insert(files.end(), findings.begin(), findings.end());
    ASSERT_GE(files.size(), 50u) << "the seed corpus is missing";
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string input((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        SCOPED_TRACE(file.filename().string());
        RunOne(input);
    }
}

struct LongText {
    const char* name;
    std::string text;
};

std::string Repeat(const std::string& piece, std::size_t count)
{
    std::string out;
    out.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        out += piece;
    return out;
}

class FuzzReplayLong : public testing::TestWithParam<LongText> {};

TEST_P(FuzzReplayLong, Text) { RunOne(GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Texts, FuzzReplayLong,
    testing::Values(
        LongText{"OneAnd100000Zeros", "1" + std::string(100000, '0')},
        LongText{"Nines100000", std::string(100000, '9')},
        LongText{"TinyFraction", "0." + std::string(100000, '0') + "1"},
        LongText{"LongFractionThenExponent", "1." + std::string(100000, '3') + "E-300"},
        LongText{"ZerosThenBigExponent", "0." + std::string(100000, '0') + "1E+100310"},
        LongText{"DigitsAndBlanks", Repeat("12 \t\n", 250000)},
        LongText{"HalfwayDigits", "0.12" + std::string(99990, '0') + "5|" + std::string(5000, '7')},
        LongText{"MegabyteOfLetters", std::string(1 << 20, 'x')},
        LongText{"MegabyteNumberThenText", "4." + std::string((1 << 20) - 10, '5') + "mm"},
        LongText{"ManyFields", Repeat("1e308|", 20000)},
        LongText{"HexRun", "&H" + std::string(100000, '0') + "FFFF"}),
    [](const testing::TestParamInfo<LongText>& info) { return std::string(info.param.name); });

}  // namespace
