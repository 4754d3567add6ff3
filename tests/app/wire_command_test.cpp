// SPDX-License-Identifier: GPL-3.0-or-later
// magcalc wire and magcalc awg as a user runs them: the program started with no display at
// all (a platform plugin that does not exist, no X or Wayland server named), its CSV on
// standard output, one line on standard error and exit status 2 for a faulty option. The
// test runs under the comma-decimal locale too: the CSV keeps its points.
#include <gtest/gtest.h>

#include "conductor/wire_materials.h"
#include "physics/materials.h"
#include "physics/wire_sweep.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/environment_locale.h"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

Outcome magcalc(const QStringList& arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MAGCALC_PROGRAM), arguments);
    Outcome r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Windows' C library writes its text streams with CRLF.
    r.out = p.readAllStandardOutput().replace("\r\n", "\n").toStdString();
    r.err = p.readAllStandardError().replace("\r\n", "\n").toStdString();
    return r;
}

QStringList words(const char* line)
{
    return QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> out(1);
    for (const char c : text) {
        if (c == separator)
            out.emplace_back();
        else
            out.back() += c;
    }
    if (separator == '\n' && out.back().empty())
        out.pop_back();
    return out;
}

// Every cell is empty or a number in the C locale's form, read back whole.
void expectCells(const std::vector<std::string>& lines, std::size_t columns)
{
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> cells = split(lines[i], ',');
        ASSERT_EQ(cells.size(), columns) << lines[i];
        for (const std::string& c : cells) {
            if (c.empty())
                continue;
            double v = 0.0;
            const auto [end, ec] = std::from_chars(c.data(), c.data() + c.size(), v);
            EXPECT_TRUE(ec == std::errc() && end == c.data() + c.size() && std::isfinite(v))
                << "cell '" << c << "' of " << lines[i];
        }
    }
}

TEST(WireCommand, OneFrequencyIsTheLibrarysCsv)
{
    const Outcome r = magcalc(words("wire --diameter 1 --frequency 100k"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    physics::WireInputs in;
    in.diameterMm = 1.0;
    const std::vector<double> f{1e5};
    EXPECT_EQ(r.out, physics::wireCsv(in, physics::computeWireRows(in, f)));
    const std::vector<std::string> lines = split(r.out, '\n');
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "frequency_hz,skin_depth_mm,skin_depth_spec_mm,rdc_ohm,rac_rdc,rac_rdc_spec,rac_ohm");
    EXPECT_EQ(split(lines[1], ',')[0], "100000");
    // The window's own rule beside: 66.1 / sqrt(f) and the ring model's 1.512.
    EXPECT_EQ(split(lines[1], ',')[2], "0.209026553");
    EXPECT_EQ(split(lines[1], ',')[5].substr(0, 5), "1.512");
    expectCells(lines, 7);
}

TEST(WireCommand, SweepsWithEveryModel)
{
    struct Case {
        const char* arguments;
        std::size_t rows, columns;
        const char* first;
        const char* last;
        const char* lastColumn;
    };
    for (const Case& c : {
             Case{"wire --diameter 1 --from 1k --to 1M", 61, 7, "1000", "1000000", "rac_ohm"},
             Case{"wire --diameter 0.5 --from 10 --to 10 --points 1", 1, 7, "10", "10", "rac_ohm"},
             Case{"wire --diameter 0.5 --from 50 --to 2M --points 1000 --layers 4 --porosity 0.8",
                  1000, 8, "50", "2000000", "rac_rdc_dowell"},
             Case{
                 "wire --diameter 2 --frequency 1M --strands 300 --strand-diameter 0.05 --bunching "
                 "1.03 --cabling 1.025",
                 1, 9, "1000000", "1000000", "rdc_litz_ohm"},
             Case{"wire --diameter 1.2 --material aluminium --temperature 120 --length 3.5 --from "
                  "1k "
                  "--to 1M --points 7 --layers 3 --strands 100 --strand-diameter 0.1 "
                  "--bundle-diameter 1.5 --foil-thickness 0.1",
                  7, 11, "1000", "1000000", "rac_rdc_foil"},
             Case{"wire --diameter 1 --frequency=20k --foil-thickness=0.3 --temperature=-40", 1, 8,
                  "20000", "20000", "rac_rdc_foil"},
         }) {
        const Outcome r = magcalc(words(c.arguments));
        ASSERT_EQ(r.exitCode, 0) << c.arguments << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.arguments;
        const std::vector<std::string> lines = split(r.out, '\n');
        ASSERT_EQ(lines.size(), c.rows + 1) << c.arguments;
        const std::vector<std::string> header = split(lines[0], ',');
        EXPECT_EQ(header.size(), c.columns) << c.arguments;
        EXPECT_EQ(header.back(), c.lastColumn) << c.arguments;
        EXPECT_EQ(split(lines[1], ',')[0], c.first) << c.arguments;
        EXPECT_EQ(split(lines.back(), ',')[0], c.last) << c.arguments;
        expectCells(lines, c.columns);
    }
}

TEST(WireCommand, RingModelCellEmptyWhereTheWireIsThin)
{
    // 1 mm: the window's depth 66.1 / sqrt(f) is 0.5 mm at 17.5 kHz.
    const Outcome r = magcalc(words("wire --diameter 1 --from 10k --to 30k --points 3"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = split(r.out, '\n');
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(split(lines[1], ',')[5], "");
    EXPECT_NE(split(lines[3], ',')[5], "");
}

TEST(WireCommand, MaterialByComboTextOrName)
{
    for (const char* material : {"cca15", "CCA15"}) {
        const Outcome byName =
            magcalc({"wire", "--diameter", "1", "--frequency", "1M", "--material", material});
        const Outcome byText = magcalc({"wire", "--diameter", "1", "--frequency", "1M",
                                        "--material", QStringLiteral("铜包铝线 15A 15H")});
        ASSERT_EQ(byName.exitCode, 0) << byName.err;
        ASSERT_EQ(byText.exitCode, 0) << byText.err;
        EXPECT_EQ(byName.out, byText.out);
        EXPECT_NE(byName.out, magcalc(words("wire --diameter 1 --frequency 1M")).out);
    }
}

TEST(AwgCommand, GaugesFrom0000To56)
{
    const Outcome r = magcalc(words("awg"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = split(r.out, '\n');
    ASSERT_EQ(lines.size(), 61u);
    EXPECT_EQ(lines[0], "gauge,diameter_mm,area_mm2,ohm_per_km,spec_diameter_mm");
    EXPECT_EQ(lines[1].substr(0, 12), "0000,11.684,");
    EXPECT_EQ(lines[40].substr(0, 9), "36,0.127,");
    EXPECT_EQ(split(lines[60], ',')[0], "56");
    expectCells(lines, 5);
    // Aluminium at 75 C: more ohms per km, the same diameters.
    const Outcome hot = magcalc(words("awg --material aluminium --temperature 75"));
    ASSERT_EQ(hot.exitCode, 0) << hot.err;
    const std::vector<std::string> hotLines = split(hot.out, '\n');
    ASSERT_EQ(hotLines.size(), 61u);
    EXPECT_EQ(split(hotLines[40], ',')[1], "0.127");
    EXPECT_GT(std::stod(split(hotLines[40], ',')[3]), 2.0 * std::stod(split(lines[40], ',')[3]));
}

TEST(WireCommand, FaultyOptionsEndWithOneLineAndStatus2)
{
    struct Case {
        const char* arguments;
        const char* named;  // what the one line names
    };
    for (const Case& c : {
             Case{"wire", "--diameter"},
             Case{"wire --frequency 1k", "--diameter"},
             Case{"wire --diameter", "--diameter"},
             Case{"wire --diameter --frequency 1k", "--diameter"},
             Case{"wire --diameter 1", "--frequency"},
             Case{"wire --diameter 1 --frequency", "--frequency"},
             Case{"wire --diameter abc --frequency 1k", "--diameter"},
             Case{"wire --diameter 1,5 --frequency 1k", "--diameter"},
             Case{"wire --diameter 1mm --frequency 1k", "--diameter"},
             Case{"wire --diameter 0 --frequency 1k", "--diameter"},
             Case{"wire --diameter -1 --frequency 1k", "--diameter"},
             Case{"wire --diameter 1 --frequency 0", "--frequency"},
             Case{"wire --diameter 1 --frequency -5k", "--frequency"},
             Case{"wire --diameter 1 --frequency 1x", "--frequency"},
             Case{"wire --diameter 1 --frequency 1k --frequency 2k", "--frequency"},
             Case{"wire --diameter 1 --frequency 1k --from 1k --to 2k", "--from"},
             Case{"wire --diameter 1 --from 10k --to 1k", "--to"},
             Case{"wire --diameter 1 --from 1k", "--to"},
             Case{"wire --diameter 1 --to 1k", "--from"},
             Case{"wire --diameter 1 --from 1k --to 1M --points 100001", "--points"},
             Case{"wire --diameter 1 --from 1k --to 1M --points 0", "--points"},
             Case{"wire --diameter 1 --from 1k --to 1M --points ten", "--points"},
             Case{"wire --diameter 1 --frequency 1k --length 0", "--length"},
             Case{"wire --diameter 1 --frequency 1k --material gold", "--material"},
             Case{"wire --diameter 1 --frequency 1k --resistivity 0", "--resistivity"},
             Case{"wire --diameter 1 --frequency 1k --temperature -300", "--temperature"},
             Case{"wire --diameter 1 --frequency 1k --layers 0", "--layers"},
             Case{"wire --diameter 1 --frequency 1k --layers 51", "--layers"},
             Case{"wire --diameter 1 --frequency 1k --layers 2.5", "--layers"},
             Case{"wire --diameter 1 --frequency 1k --porosity 0.5", "--porosity"},
             Case{"wire --diameter 1 --frequency 1k --layers 2 --porosity 1.5", "--porosity"},
             Case{"wire --diameter 1 --frequency 1k --strands 10", "--strand-diameter"},
             Case{"wire --diameter 1 --frequency 1k --strand-diameter 0.1", "--strand-diameter"},
             Case{"wire --diameter 1 --frequency 1k --strands 0 --strand-diameter 0.1",
                  "--strands"},
             Case{"wire --diameter 1 --frequency 1k --strands 10 --strand-diameter -0.1",
                  "--strand-diameter"},
             Case{
                 "wire --diameter 1 --frequency 1k --strands 10 --strand-diameter 0.1 --bunching 0",
                 "--bunching"},
             Case{"wire --diameter 1 --frequency 1k --foil-thickness 0", "--foil-thickness"},
             Case{"wire --diameter 1 --frequency 1k --gauge 3", "--gauge"},
             // Values beyond a double's range: no 'inf' or 'nan' in a table.
             Case{"wire --diameter 1e-170 --frequency 1k", "--diameter"},
             Case{"wire --diameter 1e300 --frequency 1e300", "--frequency"},
             Case{"wire --diameter 1 --frequency 1k extra", "extra"},
             Case{"awg --diameter 1", "--diameter"},
             Case{"awg --material gold", "--material"},
             Case{"awg --temperature hot", "--temperature"},
         }) {
        const Outcome r = magcalc(words(c.arguments));
        EXPECT_EQ(r.exitCode, 2) << c.arguments;
        EXPECT_EQ(r.out, "") << c.arguments;
        const std::vector<std::string> lines = split(r.err, '\n');
        ASSERT_EQ(lines.size(), 1u) << c.arguments << ": " << r.err;
        EXPECT_NE(lines[0].find(c.named), std::string::npos) << c.arguments << ": " << lines[0];
        EXPECT_EQ(lines[0].rfind("magcalc ", 0), 0u) << lines[0];
    }
}

TEST(Materials, AreTheConductorWindowsOwn)
{
    // The same texts and resistivities as the window's combo, in its order.
    ASSERT_EQ(physics::materials().size(), conductor::WireMaterials.size());
    for (std::size_t i = 0; i < conductor::WireMaterials.size(); ++i) {
        EXPECT_STREQ(physics::materials()[i].comboText, conductor::WireMaterials[i].comboText);
        EXPECT_EQ(physics::materials()[i].resistivity20, conductor::WireMaterials[i].resistivity);
    }
}

TEST(WireCommand, HelpDescribesBothCommands)
{
    for (const char* arguments : {"--help", "wire --help", "awg --help"}) {
        const Outcome r = magcalc(words(arguments));
        EXPECT_EQ(r.exitCode, 0) << arguments;
        EXPECT_EQ(r.out.rfind("Usage: magcalc [options]", 0), 0u) << arguments;
        for (const char* text : {"magcalc wire --diameter MM", "magcalc awg", "--strand-diameter",
                                 "--foil-thickness", "--points"})
            EXPECT_NE(r.out.find(text), std::string::npos) << arguments << ": " << text;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    testing_support::useEnvironmentLocale();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
