// SPDX-License-Identifier: GPL-3.0-or-later
// The sweep of a wire across frequency and the CSV text that magcalc wire prints and the
// frequency window saves: columns, cells, frequencies, the checks of the inputs. Run under the
// comma-decimal locale too, where the C library would write 0,209.
#include <gtest/gtest.h>

#include "physics/wire_models.h"
#include "physics/wire_sweep.h"

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

std::vector<std::string> cells(const std::string& line)
{
    std::vector<std::string> out(1);
    for (const char c : line) {
        if (c == ',')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

TEST(CsvNumber, NineSignificantDigitsWithAPoint)
{
    struct Case {
        double value;
        const char* text;
    };
    for (const Case& c :
         {Case{100000.0, "100000"}, Case{0.209026553, "0.209026553"},
          Case{66.1 / std::sqrt(1e5), "0.209026553"}, Case{1.5, "1.5"}, Case{1.0, "1"},
          Case{1e-5, "1e-05"}, Case{0.0001234567891, "0.000123456789"},
          Case{123456789012.0, "1.23456789e+11"}, Case{1e9, "1e+09"},
          Case{2.0 / 3.0, "0.666666667"}, Case{999999999.6, "1e+09"}, Case{0.0, "0"}})
        EXPECT_EQ(physics::csvNumber(c.value), c.text) << c.value;
}

TEST(Frequencies, LogSpacedWithBothEndsExact)
{
    const std::vector<double> f = physics::logSpacedFrequencies(1e3, 1e6, 61);
    ASSERT_EQ(f.size(), 61u);
    EXPECT_EQ(f.front(), 1e3);
    EXPECT_EQ(f.back(), 1e6);
    EXPECT_NEAR(f[20], 1e4, 1e-8);
    EXPECT_NEAR(f[40], 1e5, 1e-7);
    for (std::size_t i = 1; i < f.size(); ++i)
        EXPECT_NEAR(f[i] / f[i - 1], std::pow(10.0, 0.05), 1e-12) << i;
    EXPECT_EQ(physics::logSpacedFrequencies(50.0, 50.0, 1), std::vector<double>{50.0});
    EXPECT_EQ(physics::logSpacedFrequencies(50.0, 60.0, 2), (std::vector<double>{50.0, 60.0}));
    EXPECT_EQ(physics::logSpacedFrequencies(1.0, 1e6, physics::kMaxPoints).size(), 100000u);
}

TEST(Frequencies, TextsWithKAndM)
{
    struct Case {
        const char* text;
        std::optional<double> hz;
    };
    for (const Case& c :
         {Case{"100k", 1e5}, Case{"1M", 1e6}, Case{"1.5M", 1.5e6}, Case{"50", 50.0},
          Case{"2e5", 2e5}, Case{"0.5k", 500.0}, Case{"1K", std::nullopt}, Case{"1m", std::nullopt},
          Case{"k", std::nullopt}, Case{"", std::nullopt}, Case{"1,5k", std::nullopt},
          Case{"abc", std::nullopt}, Case{" 1k", std::nullopt}, Case{"1kk", std::nullopt},
          Case{"inf", std::nullopt}, Case{"nan", std::nullopt}, Case{"1e308M", std::nullopt},
          Case{"-1k", -1e3}})
        EXPECT_EQ(physics::parseFrequency(c.text), c.hz) << c.text;
}

TEST(Frequencies, SweepChecks)
{
    struct Case {
        double from, to;
        long long points;
        const char* option;  // nullptr: accepted
    };
    for (const Case& c :
         {Case{1e3, 1e6, 61, nullptr}, Case{1e3, 1e3, 1, nullptr}, Case{1e3, 1e3, 5, nullptr},
          Case{1, 1e9, 100000, nullptr}, Case{0, 1e6, 61, "--from"}, Case{-5, 1e6, 61, "--from"},
          Case{1e3, 0, 61, "--to"}, Case{1e4, 1e3, 61, "--to"}, Case{1e3, 1e6, 0, "--points"},
          Case{1e3, 1e6, 100001, "--points"}, Case{1e3, 1e6, 1, "--points"}}) {
        const std::optional<physics::InputProblem> p = physics::checkSweep(c.from, c.to, c.points);
        const std::string option = p ? p->option : "";
        EXPECT_EQ(option, c.option ? c.option : "") << c.from << " " << c.to << " " << c.points;
    }
}

TEST(Inputs, ChecksNameTheOptionAtFault)
{
    struct Case {
        const char* what;
        void (*change)(physics::WireInputs&);
        const char* option;
    };
    const Case cases[] = {
        {"a plain wire", [](physics::WireInputs&) {}, nullptr},
        {"every model",
         [](physics::WireInputs& in) {
             in.layers = 50;
             in.porosity = 0.5;
             in.strands = 100;
             in.strandDiameterMm = 0.1;
             in.bunching = 1.03;
             in.cabling = 1.025;
             in.bundleDiameterMm = 1.2;
             in.foilThicknessMm = 0.1;
         },
         nullptr},
        {"diameter 0", [](physics::WireInputs& in) { in.diameterMm = 0; }, "--diameter"},
        {"diameter negative", [](physics::WireInputs& in) { in.diameterMm = -1; }, "--diameter"},
        {"resistivity 0", [](physics::WireInputs& in) { in.resistivity20 = 0.0; }, "--resistivity"},
        {"cold beyond the coefficient", [](physics::WireInputs& in) { in.temperatureC = -300; },
         "--temperature"},
        {"a coefficient that drops it",
         [](physics::WireInputs& in) {
             in.alpha20 = -0.1;
             in.temperatureC = 40;
         },
         "--temperature"},
        {"length 0", [](physics::WireInputs& in) { in.lengthM = 0; }, "--length"},
        {"0 layers", [](physics::WireInputs& in) { in.layers = 0; }, "--layers"},
        {"51 layers", [](physics::WireInputs& in) { in.layers = 51; }, "--layers"},
        {"porosity 0",
         [](physics::WireInputs& in) {
             in.layers = 2;
             in.porosity = 0;
         },
         "--porosity"},
        {"porosity above 1",
         [](physics::WireInputs& in) {
             in.layers = 2;
             in.porosity = 1.5;
         },
         "--porosity"},
        {"0 strands",
         [](physics::WireInputs& in) {
             in.strands = 0;
             in.strandDiameterMm = 0.1;
         },
         "--strands"},
        {"strand diameter 0", [](physics::WireInputs& in) { in.strands = 10; },
         "--strand-diameter"},
        {"bunching 0",
         [](physics::WireInputs& in) {
             in.strands = 10;
             in.strandDiameterMm = 0.1;
             in.bunching = 0;
         },
         "--bunching"},
        {"cabling negative",
         [](physics::WireInputs& in) {
             in.strands = 10;
             in.strandDiameterMm = 0.1;
             in.cabling = -1;
         },
         "--cabling"},
        {"a bundle thinner than its copper",
         [](physics::WireInputs& in) {
             in.strands = 100;
             in.strandDiameterMm = 0.1;
             in.bundleDiameterMm = 0.99;
         },
         "--bundle-diameter"},
        {"foil 0", [](physics::WireInputs& in) { in.foilThicknessMm = 0.0; }, "--foil-thickness"},
    };
    for (const Case& c : cases) {
        physics::WireInputs in;
        in.diameterMm = 1.0;
        c.change(in);
        const std::optional<physics::InputProblem> p = physics::checkInputs(in);
        const std::string option = p ? p->option : "";
        EXPECT_EQ(option, c.option ? c.option : "") << c.what << (p ? ": " + p->reason : "");
    }
}

TEST(Rows, ValuesBeyondTheRangeOfADoubleNameTheirOption)
{
    struct Case {
        double diameter, frequency;
        const char* option;
    };
    for (const Case& c : {Case{1.0, 1e5, ""}, Case{1e-170, 1e3, "--diameter"},
                          Case{1e300, 1e300, "--frequency"}, Case{1e-150, 1e300, ""}}) {
        physics::WireInputs in;
        in.diameterMm = c.diameter;
        in.layers = 50;
        in.foilThicknessMm = c.diameter;
        const std::vector<double> f{c.frequency};
        const std::optional<physics::InputProblem> p =
            physics::checkRows(in, physics::computeWireRows(in, f));
        EXPECT_EQ(p ? p->option : "", c.option) << c.diameter << " mm at " << c.frequency << " Hz";
    }
}

TEST(Rows, EveryColumnOfAWireAcrossFrequency)
{
    physics::WireInputs in;
    in.diameterMm = 1.0;
    in.material = physics::Material::Aluminium;
    in.temperatureC = 100.0;
    in.lengthM = 2.0;
    in.layers = 3;
    in.strands = 100;
    in.strandDiameterMm = 0.1;
    in.foilThicknessMm = 0.2;
    const std::vector<double> f{1e3, 1e5, 1e6};
    const std::vector<physics::WireRow> rows = physics::computeWireRows(in, f);
    ASSERT_EQ(rows.size(), 3u);
    const double rho = 0.029 * (1.0 + 0.00403 * 80.0);
    const double rdc = rho * 2.0 / (std::numbers::pi / 4.0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const physics::WireRow& r = rows[i];
        EXPECT_EQ(r.frequencyHz, f[i]);
        EXPECT_DOUBLE_EQ(r.skinDepthMm, physics::skinDepthMm(rho, f[i]));
        EXPECT_DOUBLE_EQ(r.specSkinDepthMm, 66.1 / std::sqrt(f[i]));
        EXPECT_NEAR(r.rdcOhm, rdc, 1e-15);
        EXPECT_DOUBLE_EQ(r.racRdc, physics::roundWireAcFactor(0.5 / r.skinDepthMm));
        EXPECT_DOUBLE_EQ(r.racOhm, r.rdcOhm * r.racRdc);
        EXPECT_EQ(r.racRdcSpec, physics::ringAcFactor(1.0, r.specSkinDepthMm));
        EXPECT_EQ(r.racRdcDowell, physics::roundWireDowellFactor(1.0, r.skinDepthMm, 3, 1.0));
        EXPECT_EQ(r.racRdcLitz,
                  physics::litzAcFactor(100, 0.1, r.skinDepthMm, 0.1 * std::sqrt(200.0)));
        EXPECT_NEAR(*r.rdcLitzOhm, rho * 2.0 / (100 * std::numbers::pi * 0.01 / 4.0), 1e-13);
        EXPECT_EQ(r.racRdcFoil, physics::foilDowellFactor(0.2, r.skinDepthMm, 3));
    }
    // 1 kHz: the window's depth is 2.09 mm, its ring model means nothing for a 1 mm wire.
    EXPECT_FALSE(rows[0].racRdcSpec);
    EXPECT_TRUE(rows[1].racRdcSpec);
}

TEST(Csv, HeaderAndCellsFollowTheOptionsGiven)
{
    physics::WireInputs in;
    in.diameterMm = 1.0;
    const std::vector<double> f{1e3, 1e5};
    const std::string base = physics::wireCsv(in, physics::computeWireRows(in, f));
    const std::vector<std::string> l = lines(base);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0],
              "frequency_hz,skin_depth_mm,skin_depth_spec_mm,rdc_ohm,rac_rdc,rac_rdc_spec,rac_ohm");
    // Copper 1 mm at 1 kHz: no ring value; at 100 kHz the window's 1.512.
    EXPECT_EQ(l[1], "1000,2.105422,2.09026553,0.022281692,1.00006626,,0.0222831684");
    EXPECT_EQ(l[2], "100000,0.2105422,0.209026553,0.022281692,1.44080198,1.51208653,0.0321035059");
    EXPECT_EQ(base.back(), '\n');

    in.foilThicknessMm = 0.1;
    EXPECT_EQ(physics::wireColumns(in).back(), "rac_rdc_foil");
    in.strands = 10;
    in.strandDiameterMm = 0.3;
    in.layers = 2;
    const std::vector<std::string> columns{"frequency_hz", "skin_depth_mm",  "skin_depth_spec_mm",
                                           "rdc_ohm",      "rac_rdc",        "rac_rdc_spec",
                                           "rac_ohm",      "rac_rdc_dowell", "rac_rdc_litz",
                                           "rdc_litz_ohm", "rac_rdc_foil"};
    EXPECT_EQ(physics::wireColumns(in), columns);
    const std::vector<physics::WireRow> rows = physics::computeWireRows(in, f);
    const std::vector<std::string> all = lines(physics::wireCsv(in, rows));
    ASSERT_EQ(all.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(cells(all[i + 1]), physics::wireCells(in, rows[i]));
        EXPECT_EQ(cells(all[i + 1]).size(), columns.size());
        EXPECT_EQ(all[i + 1].find(';'), std::string::npos);
    }
}

TEST(Csv, TheGaugeTable)
{
    const std::vector<std::string> l = lines(physics::awgCsv(physics::computeAwgRows(0.0175)));
    ASSERT_EQ(l.size(), 61u);  // header, 0000 to 0, 1 to 56
    EXPECT_EQ(l[0], "gauge,diameter_mm,area_mm2,ohm_per_km,spec_diameter_mm");
    EXPECT_EQ(l[1], "0000,11.684,107.219303,0.16321688,");
    EXPECT_EQ(cells(l[4])[0], "0");
    EXPECT_EQ(cells(l[4])[4], "");
    EXPECT_EQ(cells(l[24])[0], "20");
    EXPECT_EQ(cells(l[24])[4], "0.81");
    const std::vector<std::string> g36 = cells(l[40]);
    EXPECT_EQ(g36[0], "36");
    EXPECT_EQ(g36[1], "0.127");
    EXPECT_EQ(g36[3],
              physics::csvNumber(0.0175 * 1000.0 / (std::numbers::pi * 0.127 * 0.127 / 4.0)));
    EXPECT_EQ(cells(l[60])[0], "56");
}

}  // namespace
