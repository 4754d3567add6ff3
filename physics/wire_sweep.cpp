// SPDX-License-Identifier: GPL-3.0-or-later
#include "physics/wire_sweep.h"

#include "physics/wire_models.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace physics {

namespace {

constexpr int kMaxLayers = 50;

bool positive(double v) { return std::isfinite(v) && v > 0.0; }

std::optional<InputProblem> problem(const char* option, const char* reason)
{
    return InputProblem{option, reason};
}

double resistivityOf(const WireInputs& in)
{
    const MaterialData& m = materialData(in.material);
    return resistivityAt(in.resistivity20.value_or(m.resistivity20), in.alpha20.value_or(m.alpha20),
                         in.temperatureC);
}

void appendCell(std::string& line, const std::optional<double>& value)
{
    if (value)
        line += csvNumber(*value);
}

}  // namespace

std::optional<InputProblem> checkInputs(const WireInputs& in)
{
    if (!positive(in.diameterMm))
        return problem("--diameter", "must be a size above zero");
    if (in.resistivity20 && !positive(*in.resistivity20))
        return problem("--resistivity", "must be above zero");
    if (in.alpha20 && !std::isfinite(*in.alpha20))
        return problem("--alpha", "must be a number");
    if (!std::isfinite(in.temperatureC))
        return problem("--temperature", "must be a number");
    if (!positive(resistivityOf(in)))
        return problem("--temperature", "takes the resistivity to zero or below");
    if (!positive(in.lengthM))
        return problem("--length", "must be a length above zero");
    if (in.layers && (*in.layers < 1 || *in.layers > kMaxLayers))
        return problem("--layers", "must be a whole number from 1 to 50");
    if (!(in.porosity > 0.0 && in.porosity <= 1.0))
        return problem("--porosity", "must be above 0 and at most 1");
    if (in.strands) {
        if (*in.strands < 1)
            return problem("--strands", "must be a whole number above zero");
        if (!positive(in.strandDiameterMm))
            return problem("--strand-diameter", "must be a size above zero");
        if (!positive(in.bunching))
            return problem("--bunching", "must be above zero");
        if (!positive(in.cabling))
            return problem("--cabling", "must be above zero");
        if (in.bundleDiameterMm) {
            if (!positive(*in.bundleDiameterMm))
                return problem("--bundle-diameter", "must be a size above zero");
            // The bundle's section holds at least the strands' own.
            const double d = *in.bundleDiameterMm;
            if (d * d < *in.strands * in.strandDiameterMm * in.strandDiameterMm)
                return problem("--bundle-diameter", "is too small for its strands");
        }
    }
    if (in.foilThicknessMm && !positive(*in.foilThicknessMm))
        return problem("--foil-thickness", "must be a size above zero");
    return std::nullopt;
}

std::optional<InputProblem> checkSweep(double fromHz, double toHz, long long points)
{
    if (!positive(fromHz))
        return problem("--from", "must be a frequency above zero");
    if (!positive(toHz))
        return problem("--to", "must be a frequency above zero");
    if (toHz < fromHz)
        return problem("--to", "is below --from");
    if (points < 1 || points > kMaxPoints)
        return problem("--points", "must be a whole number from 1 to 100000");
    if (points == 1 && toHz != fromHz)
        return problem("--points", "one point cannot hold two different ends");
    return std::nullopt;
}

std::optional<double> parseFrequency(std::string_view text)
{
    double scale = 1.0;
    if (!text.empty() && (text.back() == 'k' || text.back() == 'M')) {
        scale = text.back() == 'k' ? 1e3 : 1e6;
        text.remove_suffix(1);
    }
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value * scale))
        return std::nullopt;
    return value * scale;
}

std::vector<double> logSpacedFrequencies(double fromHz, double toHz, int points)
{
    std::vector<double> f;
    if (points < 1)
        return f;
    f.reserve(std::size_t(points));
    f.push_back(fromHz);
    if (points == 1)
        return f;
    const double a = std::log(fromHz);
    const double step = (std::log(toHz) - a) / (points - 1);
    for (int i = 1; i < points - 1; ++i)
        f.push_back(std::exp(a + i * step));
    f.push_back(toHz);
    return f;
}

std::vector<WireRow> computeWireRows(const WireInputs& in, std::span<const double> frequenciesHz)
{
    const double rho = resistivityOf(in);
    const double d = in.diameterMm;
    const double rdc = rho * in.lengthM / (std::numbers::pi * d * d / 4.0);
    std::optional<double> rdcLitz;
    double bundle = 0.0;
    if (in.strands) {
        rdcLitz = litzDcResistance(rho, *in.strands, in.strandDiameterMm, in.lengthM, in.bunching,
                                   in.cabling);
        bundle =
            in.bundleDiameterMm.value_or(litzBundleDiameterMm(*in.strands, in.strandDiameterMm));
    }

    std::vector<WireRow> rows;
    rows.reserve(frequenciesHz.size());
    for (const double f : frequenciesHz) {
        WireRow r;
        r.frequencyHz = f;
        r.skinDepthMm = skinDepthMm(rho, f);
        r.specSkinDepthMm = specSkinDepthMm(f);
        r.rdcOhm = rdc;
        r.racRdc = roundWireAcFactor(d / 2.0 / r.skinDepthMm);
        r.racRdcSpec = ringAcFactor(d, r.specSkinDepthMm);
        r.racOhm = rdc * r.racRdc;
        if (in.layers)
            r.racRdcDowell = roundWireDowellFactor(d, r.skinDepthMm, *in.layers, in.porosity);
        if (in.strands) {
            r.racRdcLitz = litzAcFactor(*in.strands, in.strandDiameterMm, r.skinDepthMm, bundle);
            r.rdcLitzOhm = rdcLitz;
        }
        if (in.foilThicknessMm)
            r.racRdcFoil =
                foilDowellFactor(*in.foilThicknessMm, r.skinDepthMm, in.layers.value_or(1));
        rows.push_back(r);
    }
    return rows;
}

std::optional<InputProblem> checkRows(const WireInputs& in, std::span<const WireRow> rows)
{
    const auto finite = [](const std::optional<double>& v) { return !v || std::isfinite(*v); };
    for (const WireRow& r : rows) {
        if (!std::isfinite(r.rdcOhm))
            return problem(in.lengthM > 1.0 ? "--length" : "--diameter",
                           "gives a resistance beyond the range of numbers");
        if (!finite(r.rdcLitzOhm))
            return problem("--strand-diameter", "gives a resistance beyond the range of numbers");
        if (!std::isfinite(r.skinDepthMm) || !std::isfinite(r.racRdc) || !std::isfinite(r.racOhm)
            || !finite(r.racRdcSpec) || !finite(r.racRdcDowell) || !finite(r.racRdcLitz)
            || !finite(r.racRdcFoil))
            return problem("--frequency", "gives values beyond the range of numbers");
    }
    return std::nullopt;
}

std::vector<std::string> wireColumns(const WireInputs& in)
{
    std::vector<std::string> c{"frequency_hz", "skin_depth_mm", "skin_depth_spec_mm",
                               "rdc_ohm",      "rac_rdc",       "rac_rdc_spec",
                               "rac_ohm"};
    if (in.layers)
        c.emplace_back("rac_rdc_dowell");
    if (in.strands) {
        c.emplace_back("rac_rdc_litz");
        c.emplace_back("rdc_litz_ohm");
    }
    if (in.foilThicknessMm)
        c.emplace_back("rac_rdc_foil");
    return c;
}

std::vector<std::string> wireCells(const WireInputs& in, const WireRow& r)
{
    const auto cell = [](const std::optional<double>& v) {
        return v ? csvNumber(*v) : std::string();
    };
    std::vector<std::string> c{csvNumber(r.frequencyHz),     csvNumber(r.skinDepthMm),
                               csvNumber(r.specSkinDepthMm), csvNumber(r.rdcOhm),
                               csvNumber(r.racRdc),          cell(r.racRdcSpec),
                               csvNumber(r.racOhm)};
    if (in.layers)
        c.push_back(cell(r.racRdcDowell));
    if (in.strands) {
        c.push_back(cell(r.racRdcLitz));
        c.push_back(cell(r.rdcLitzOhm));
    }
    if (in.foilThicknessMm)
        c.push_back(cell(r.racRdcFoil));
    return c;
}

namespace {

void appendLine(std::string& out, const std::vector<std::string>& cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i)
            out += ',';
        out += cells[i];
    }
    out += '\n';
}

}  // namespace

std::string wireCsv(const WireInputs& in, std::span<const WireRow> rows)
{
    std::string out;
    appendLine(out, wireColumns(in));
    for (const WireRow& r : rows)
        appendLine(out, wireCells(in, r));
    return out;
}

std::string csvNumber(double value)
{
    char buf[64];
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 9);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::vector<AwgRow> computeAwgRows(double resistivity)
{
    std::vector<AwgRow> rows;
    for (int g = kFirstGauge; g <= kLastGauge; ++g) {
        AwgRow r;
        r.gauge = g;
        r.diameterMm = awgDiameterMm(g);
        r.areaMm2 = std::numbers::pi * r.diameterMm * r.diameterMm / 4.0;
        r.ohmPerKm = resistivity * 1000.0 / r.areaMm2;
        r.specDiameterMm = specAwgDiameterMm(g);
        rows.push_back(r);
    }
    return rows;
}

std::string awgCsv(std::span<const AwgRow> rows)
{
    std::string out = "gauge,diameter_mm,area_mm2,ohm_per_km,spec_diameter_mm\n";
    for (const AwgRow& r : rows) {
        std::string line = awgLabel(r.gauge) + ',' + csvNumber(r.diameterMm) + ','
                           + csvNumber(r.areaMm2) + ',' + csvNumber(r.ohmPerKm) + ',';
        appendCell(line, r.specDiameterMm);
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace physics
