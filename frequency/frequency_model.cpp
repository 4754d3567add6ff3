// SPDX-License-Identifier: GPL-3.0-or-later
#include "frequency/frequency_model.h"

#include <algorithm>
#include <cmath>

#include "numeric/numtext.h"
#include "physics/materials.h"

namespace frequency {

namespace {

constexpr double kFromHz = 10.0;
constexpr double kToHz = 1e7;
constexpr int kMaxLayers = 50;

double workingHz(const Inputs& in) { return in.workingKHz > 0 ? in.workingKHz * 1000 : 0.0; }

// The field a problem of the command's inputs names.
const char* fieldOf(const std::string& option)
{
    struct Name {
        const char* option;
        const char* field;
    };
    static constexpr Name names[] = {
        {"--diameter", "线径"},
        {"--temperature", "温度"},
        {"--length", "长度"},
        {"--layers", "层数"},
        {"--porosity", "孔隙率"},
        {"--strands", "股数"},
        {"--strand-diameter", "单支线径"},
        {"--foil-thickness", "铜皮厚度"},
    };
    for (const Name& n : names)
        if (option == n.option)
            return n.field;
    return "输入";
}

}  // namespace

Range plotRange(const Inputs& in)
{
    Range r{kFromHz, kToHz};
    const double f = workingHz(in);
    if (f > 0 && std::isfinite(f)) {
        // The decade below a working frequency under 10 Hz, or above one over 10 MHz.
        if (f < r.fromHz)
            r.fromHz = std::pow(10.0, std::floor(std::log10(f)));
        if (f > r.toHz)
            r.toHz = std::pow(10.0, std::ceil(std::log10(f)));
    }
    return r;
}

std::vector<double> decades(const Range& range)
{
    std::vector<double> out;
    const int first = int(std::lround(std::log10(range.fromHz)));
    const int last = int(std::lround(std::log10(range.toHz)));
    for (int e = first; e <= last; ++e)
        out.push_back(std::pow(10.0, e));
    return out;
}

std::string frequencyText(double hz)
{
    struct Unit {
        double scale;
        const char* name;
    };
    static constexpr Unit units[] = {{1e6, " MHz"}, {1e3, " kHz"}, {1.0, " Hz"}};
    for (const Unit& u : units)
        if (hz >= u.scale || u.scale == 1.0) {
            // Three decimals at most, trailing zeros left out: "2.5 kHz", "100 kHz".
            return numeric::NumberToText(numeric::RoundHalfEven(hz / u.scale, 3)) + u.name;
        }
    return {};
}

std::vector<std::string> materialNames()
{
    std::vector<std::string> names;
    for (const physics::MaterialData& m : physics::materials())
        names.emplace_back(m.comboText);
    return names;
}

std::optional<std::string> problem(const Inputs& in)
{
    // The window's own words for what a user most often meets, the library's check for the
    // rest.
    if (!(in.diameterMm > 0))
        return "请输入线径（大于 0 的毫米数）";
    if (!(in.lengthM > 0))
        return "长度须大于 0";
    if (!(in.layers >= 0.5) || in.layers >= 50.5)
        return "层数须在 1 到 50 之间";
    if (!(in.porosity > 0) || in.porosity > 1)
        return "孔隙率须大于 0，且不大于 1";
    if (in.workingKHz > 0 && !std::isfinite(in.workingKHz * 1000))
        return "工作频率过大";
    if (const std::optional<physics::InputProblem> p = physics::checkInputs(wireInputs(in)))
        return std::string(fieldOf(p->option)) + "的数值无法计算（" + p->option + " " + p->reason
               + "）";
    return std::nullopt;
}

physics::WireInputs wireInputs(const Inputs& in)
{
    physics::WireInputs w;
    w.diameterMm = in.diameterMm;
    w.material = physics::materials().at(in.material).material;
    w.temperatureC = in.temperatureC;
    w.lengthM = in.lengthM;
    w.layers = int(std::lround(std::clamp(in.layers, 0.0, 1000.0)));
    w.porosity = in.porosity;
    if (hasLitz(in)) {
        w.strands = int(std::lround(std::min(in.strands, 1e9)));
        w.strandDiameterMm = in.strandDiameterMm;
    }
    if (hasFoil(in))
        w.foilThicknessMm = in.foilThicknessMm;
    return w;
}

std::vector<Values> sweep(const Inputs& in, const std::vector<double>& hz)
{
    return physics::computeWireRows(wireInputs(in), hz);
}

std::vector<double> curveFrequencies(const Range& range)
{
    return physics::logSpacedFrequencies(range.fromHz, range.toHz, kCurvePoints);
}

std::string csv(const Inputs& in)
{
    const physics::WireInputs w = wireInputs(in);
    return physics::wireCsv(w, physics::computeWireRows(w, curveFrequencies(plotRange(in))));
}

bool hasLitz(const Inputs& in) { return in.strands >= 1 && in.strandDiameterMm > 0; }
bool hasFoil(const Inputs& in) { return in.foilThicknessMm > 0; }

std::optional<double> frequencyWhereRatio(const Inputs& in, const Range& range, double ratio)
{
    auto at = [&](double hz) { return sweep(in, {hz}).front().racRdc; };
    double lo = range.fromHz, hi = range.toHz;
    if (at(lo) >= ratio || at(hi) < ratio)
        return std::nullopt;
    // Bisection on the logarithmic scale, to a relative width of 1e-12.
    for (int i = 0; i < 200 && hi / lo > 1 + 1e-12; ++i) {
        const double mid = std::sqrt(lo * hi);
        (at(mid) < ratio ? lo : hi) = mid;
    }
    return hi;
}

std::vector<TableRow> tableRows(const Inputs& in)
{
    const Range range = plotRange(in);
    std::vector<std::pair<double, std::string>> wanted;
    for (double hz : decades(range))
        wanted.emplace_back(hz, frequencyText(hz));
    if (const double f = workingHz(in); f > 0)
        wanted.emplace_back(f, "工作频率");
    for (const auto& [ratio, name] :
         {std::pair{1.1, "Rac/Rdc = 1.1"}, std::pair{2.0, "Rac/Rdc = 2"}})
        if (const std::optional<double> f = frequencyWhereRatio(in, range, ratio))
            wanted.emplace_back(*f, name);
    std::stable_sort(wanted.begin(), wanted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<double> hz;
    for (const auto& w : wanted)
        hz.push_back(w.first);
    const std::vector<Values> values = sweep(in, hz);
    std::vector<TableRow> rows;
    for (std::size_t i = 0; i < wanted.size(); ++i)
        rows.push_back({wanted[i].second, values[i]});
    return rows;
}

std::vector<Column> columns(const Inputs& in)
{
    struct Header {
        const char* name;
        const char* header;
    };
    static constexpr Header headers[] = {
        {"frequency_hz", "频率 (Hz)"},
        {"skin_depth_mm", "趋肤深度 (mm)"},
        {"skin_depth_spec_mm", "趋肤深度 66.1/√f (mm)"},
        {"rdc_ohm", "Rdc (Ω)"},
        {"rac_rdc", "Rac/Rdc 精确"},
        {"rac_rdc_spec", "Rac/Rdc 环形近似"},
        {"rac_ohm", "Rac (Ω)"},
        {"rac_rdc_dowell", "Rac/Rdc Dowell"},
        {"rac_rdc_litz", "Rac/Rdc 多股线"},
        {"rdc_litz_ohm", "Rdc 多股线 (Ω)"},
        {"rac_rdc_foil", "Rac/Rdc 铜皮"},
    };
    std::vector<Column> cols;
    for (const std::string& name : physics::wireColumns(wireInputs(in))) {
        std::string header = name;
        for (const Header& h : headers)
            if (name == h.name)
                header = h.header;
        cols.push_back({name, header});
    }
    return cols;
}

std::vector<std::string> cells(const Inputs& in, const Values& v)
{
    return physics::wireCells(wireInputs(in), v);
}

std::vector<std::string> commandLine(const Inputs& in)
{
    const Range range = plotRange(in);
    auto n = [](double x) { return numeric::NumberToText(x); };
    std::vector<std::string> args = {
        "wire",
        "--diameter",
        n(in.diameterMm),
        "--material",
        physics::materials().at(in.material).name,
        "--temperature",
        n(in.temperatureC),
        "--length",
        n(in.lengthM),
        "--from",
        n(range.fromHz),
        "--to",
        n(range.toHz),
        "--points",
        std::to_string(kCurvePoints),
        "--layers",
        n(std::round(in.layers)),
        "--porosity",
        n(in.porosity),
    };
    if (hasLitz(in))
        args.insert(args.end(), {"--strands", n(std::round(in.strands)), "--strand-diameter",
                                 n(in.strandDiameterMm)});
    if (hasFoil(in))
        args.insert(args.end(), {"--foil-thickness", n(in.foilThicknessMm)});
    return args;
}

std::string plotDescription(const Inputs& in)
{
    if (const std::optional<std::string> wrong = problem(in))
        return *wrong;
    const double f = workingHz(in);
    if (!(f > 0))
        return "未输入工作频率，曲线从 " + frequencyText(plotRange(in).fromHz) + " 到 "
               + frequencyText(plotRange(in).toHz);
    const Values v = sweep(in, {f}).front();
    return frequencyText(f) + " 时 Rac/Rdc " + numeric::FormatFixed(v.racRdc, "0.000")
           + "，趋肤深度 " + numeric::FormatFixed(v.skinDepthMm, "0.000") + " mm";
}

}  // namespace frequency
