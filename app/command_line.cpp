// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include "physics/materials.h"
#include "physics/wire_sweep.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

namespace {

// Qt's options for every GUI program (QGuiApplication and QApplication take them out of the
// arguments, and the X11 platform its own): accepted here so that "-platform wayland" or
// "-style fusion" keep working, and hidden from the help. Those with a value, then those
// without.
constexpr const char* kQtValueOptions[] = {
    "platform",      "platformpluginpath",
    "platformtheme", "plugin",
    "qmljsdebugger", "qwindowgeometry",
    "qwindowicon",   "qwindowtitle",
    "session",       "style",
    "stylesheet",    "display",
    "geometry",      "title",
    "name",          "fn",
    "font",          "bg",
    "background",    "fg",
    "foreground",    "btn",
    "button",        "im",
    "inputstyle",    "visual",
    "ncols",         "cmap",
};
constexpr const char* kQtFlagOptions[] = {
    "reverse", "widgetcount", "nograb", "dograb", "sync", "testability",
};

constexpr const char kHelp[] =
    "Usage: magcalc [options]\n"
    "       magcalc wire --diameter MM [wire options] (--frequency HZ | --from HZ --to HZ)\n"
    "       magcalc awg [--material NAME] [--temperature C]\n"
    "\n"
    "A calculator for designers of magnetic components: leakage inductance of an E-core\n"
    "transformer, air gaps, drum-core and rod-core inductors, wire, AWG, skin depth, litz\n"
    "and foil equivalents. Its interface is in Chinese; it opens its main window and keeps\n"
    "no file.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n"
    "\n"
    "Qt's own options (-platform NAME, -style NAME, -reverse, ...) are taken as well.\n"
    "See magcalc(1) for the environment variables the program reads.\n"
    "\n"
    "magcalc wire prints a round wire across frequency as CSV, without a window: skin depth,\n"
    "DC resistance, the exact AC-to-DC ratio of the isolated wire beside the conductor\n"
    "window's own depth and ring model, and the AC resistance; optionally Dowell's factor in\n"
    "layers, a litz bundle and a foil.\n"
    "  --diameter MM            wire diameter (required)\n"
    "  --material NAME          copper (default), aluminium, cca10, cca15, or a material\n"
    "                           text of the conductor window (铜线, 铝线, ...)\n"
    "  --resistivity OHM_MM2_PER_M  resistivity at 20 C instead of the material's\n"
    "  --alpha PER_K            temperature coefficient at 20 C instead of the material's\n"
    "  --temperature C          conductor temperature (default 20)\n"
    "  --length M               length (default 1)\n"
    "  --frequency HZ           one frequency; k and M are taken (100k, 1M)\n"
    "  --from HZ --to HZ        a sweep, log-spaced, both ends included\n"
    "  --points N               points of the sweep (default 61, at most 100000)\n"
    "  --layers M               Dowell's factor of the wire in M layers (1 to 50)\n"
    "  --porosity ETA           the layers' porosity (0 < ETA <= 1, default 1)\n"
    "  --strands N              a litz bundle of N strands ...\n"
    "  --strand-diameter MM     ... of this diameter (required with --strands)\n"
    "  --bunching K1            the bundle's take-up factors (default 1)\n"
    "  --cabling K2\n"
    "  --bundle-diameter MM     the bundle's diameter over its strands (default: as if\n"
    "                           half its section were copper)\n"
    "  --foil-thickness MM      Dowell's factor of a foil (in --layers layers, else one)\n"
    "\n"
    "magcalc awg prints the wire gauges 0000 to 56 as CSV: diameter, section, resistance\n"
    "per km of the material at the temperature, and the conductor window's approximate\n"
    "diameter.\n"
    "\n"
    "Numbers are written with 9 significant digits and a decimal point. A faulty option\n"
    "ends either command with one message and exit status 2.\n";

// The argument as it was typed that names the option, for the message.
QString typedArgument(const QStringList& args, const QString& name)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (!args[i].startsWith(u'-'))
            continue;
        const QString typed = args[i].section(u'=', 0, 0);
        QString bare = typed;
        while (bare.startsWith(u'-'))
            bare.remove(0, 1);
        if (bare == name)
            return typed;
    }
    return name;
}

// Qt's X11 and Wayland plugins abort the program when their server is missing, with a hint to
// reinstall it. Where the platform in effect can only be one of those two (Qt's default, or a
// -platform or QT_QPA_PLATFORM that names only them) and no server of theirs is named, the
// one line that says what is missing; nothing where a display is named or another platform
// (offscreen, vnc, ...) is asked for, whose failures are Qt's to report.
std::optional<QString> missingDisplay(const QCommandLineParser& parser)
{
#ifdef _WIN32
    Q_UNUSED(parser);
    return std::nullopt;
#else
    QString platforms = parser.value(QStringLiteral("platform"));
    if (platforms.isEmpty())
        platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
    bool wantsX11 = platforms.isEmpty();
    bool wantsWayland = platforms.isEmpty();
    for (const QString& entry : platforms.split(u';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(u':', 0, 0).trimmed();
        if (name == u"xcb")
            wantsX11 = true;
        else if (name.startsWith(u"wayland"))
            wantsWayland = true;
        else
            return std::nullopt;
    }
    const bool hasX11 =
        !qEnvironmentVariableIsEmpty("DISPLAY") || parser.isSet(QStringLiteral("display"));
    // Wayland's client library falls back to the socket wayland-0 of the session's runtime
    // folder when WAYLAND_DISPLAY is not set.
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const bool hasWayland =
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET")
        || (!runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/wayland-0")));
    if ((wantsX11 && hasX11) || (wantsWayland && hasWayland))
        return std::nullopt;
    QStringList unset;
    if (wantsX11)
        unset << QStringLiteral("DISPLAY (X11)");
    if (wantsWayland)
        unset << QStringLiteral("WAYLAND_DISPLAY (Wayland)");
    const QString asked =
        platforms.isEmpty() ? QString() : QStringLiteral(" for the platform '%1'").arg(platforms);
    return QStringLiteral("no display to open the windows on: %1 %2 not set%3; start it in a "
                          "desktop session, or choose Qt's platform with QT_QPA_PLATFORM "
                          "(QT_QPA_PLATFORM=offscreen runs it without a screen)")
        .arg(unset.join(QStringLiteral(" and ")),
             unset.size() > 1 ? QStringLiteral("are") : QStringLiteral("is"), asked);
#endif
}

int usageError(const QString& message)
{
    std::fprintf(stderr, "magcalc: %s\nTry 'magcalc --help' for more information.\n",
                 message.toLocal8Bit().constData());
    return 2;
}

// --- magcalc wire and magcalc awg ---------------------------------------------------------

// A faulty option of a subcommand: the one line the command prints before it ends with 2.
struct OptionError {
    std::string message;
};

[[noreturn]] void fail(const std::string& option, const std::string& reason)
{
    throw OptionError{option + ": " + reason};
}

// The options of a subcommand as typed: --name VALUE or --name=VALUE, each at most once.
class SubcommandOptions {
public:
    SubcommandOptions(int argc, char** argv, std::vector<std::string_view> known)
    {
        for (int i = 2; i < argc; ++i) {
            const std::string_view arg = argv[i];
            if (arg == "-h" || arg == "--help") {
                help_ = true;
                continue;
            }
            if (!arg.starts_with("--"))
                throw OptionError{"unexpected argument '" + std::string(arg) + "'"};
            std::string_view name = arg;
            std::optional<std::string> value;
            if (const auto eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                value = std::string(arg.substr(eq + 1));
            }
            if (std::find(known.begin(), known.end(), name) == known.end())
                throw OptionError{"unknown option '" + std::string(name) + "'"};
            // A value is the next argument unless that is an option; "-40" is a value.
            if (!value) {
                if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--"))
                    fail(std::string(name), "needs a value");
                value = argv[++i];
            }
            if (!values_.emplace(std::string(name), *value).second)
                fail(std::string(name), "is given more than once");
        }
    }

    bool help() const { return help_; }
    bool has(const char* name) const { return values_.count(name) != 0; }

    const std::string* text(const char* name) const
    {
        const auto it = values_.find(name);
        return it == values_.end() ? nullptr : &it->second;
    }

    // A decimal number in the C locale's form, whatever the user's locale.
    std::optional<double> number(const char* name) const
    {
        const std::string* t = text(name);
        if (!t)
            return std::nullopt;
        double v = 0.0;
        const char* end = t->data() + t->size();
        const auto [ptr, ec] = std::from_chars(t->data(), end, v);
        if (t->empty() || ec != std::errc() || ptr != end || !std::isfinite(v))
            fail(name, "'" + *t + "' is not a number");
        return v;
    }

    std::optional<long long> whole(const char* name) const
    {
        const std::string* t = text(name);
        if (!t)
            return std::nullopt;
        long long v = 0;
        const char* end = t->data() + t->size();
        const auto [ptr, ec] = std::from_chars(t->data(), end, v);
        if (t->empty() || ec != std::errc() || ptr != end)
            fail(name, "'" + *t + "' is not a whole number");
        return v;
    }

    std::optional<double> frequency(const char* name) const
    {
        const std::string* t = text(name);
        if (!t)
            return std::nullopt;
        const std::optional<double> f = physics::parseFrequency(*t);
        if (!f)
            fail(name, "'" + *t + "' is not a frequency (Hz, or with k or M: 100k, 1M)");
        if (!(*f > 0.0))
            fail(name, "must be a frequency above zero");
        return f;
    }

    // Options that only mean something beside another one.
    void needsAlong(const char* name, const char* other) const
    {
        if (has(name) && !has(other))
            fail(name, std::string("needs ") + other);
    }

private:
    std::map<std::string, std::string, std::less<>> values_;
    bool help_ = false;
};

physics::Material materialOption(const SubcommandOptions& options)
{
    const std::string* t = options.text("--material");
    if (!t)
        return physics::Material::Copper;
    // The argument in the user's encoding, compared as UTF-8 with the window's texts.
    const std::string utf8 = QString::fromLocal8Bit(t->c_str()).toStdString();
    if (const std::optional<physics::Material> m = physics::findMaterial(utf8))
        return *m;
    fail("--material", "unknown material '" + *t + "' (copper, aluminium, cca10, cca15)");
}

int wireCommand(const SubcommandOptions& o)
{
    physics::WireInputs in;
    if (!o.has("--diameter"))
        fail("--diameter", "is required");
    in.diameterMm = *o.number("--diameter");
    in.material = materialOption(o);
    in.resistivity20 = o.number("--resistivity");
    in.alpha20 = o.number("--alpha");
    in.temperatureC = o.number("--temperature").value_or(20.0);
    in.lengthM = o.number("--length").value_or(1.0);

    o.needsAlong("--porosity", "--layers");
    for (const char* name : {"--strand-diameter", "--bunching", "--cabling", "--bundle-diameter"})
        o.needsAlong(name, "--strands");
    if (const std::optional<long long> m = o.whole("--layers")) {
        if (*m < 1 || *m > 50)
            fail("--layers", "must be a whole number from 1 to 50");
        in.layers = int(*m);
    }
    in.porosity = o.number("--porosity").value_or(1.0);
    if (const std::optional<long long> n = o.whole("--strands")) {
        if (*n < 1 || *n > 1000000000)
            fail("--strands", "must be a whole number above zero");
        in.strands = int(*n);
        if (!o.has("--strand-diameter"))
            fail("--strand-diameter", "is required with --strands");
        in.strandDiameterMm = *o.number("--strand-diameter");
        in.bunching = o.number("--bunching").value_or(1.0);
        in.cabling = o.number("--cabling").value_or(1.0);
        in.bundleDiameterMm = o.number("--bundle-diameter");
    }
    in.foilThicknessMm = o.number("--foil-thickness");
    if (const std::optional<physics::InputProblem> p = physics::checkInputs(in))
        fail(p->option, p->reason);

    std::vector<double> frequencies;
    if (o.has("--frequency")) {
        for (const char* name : {"--from", "--to", "--points"})
            if (o.has(name))
                fail(name, "does not go with --frequency");
        frequencies.push_back(*o.frequency("--frequency"));
    } else {
        if (!o.has("--from") && !o.has("--to"))
            fail("--frequency", "is required (or --from and --to)");
        if (!o.has("--from"))
            fail("--from", "is required with --to");
        if (!o.has("--to"))
            fail("--to", "is required with --from");
        const double from = *o.frequency("--from");
        const double to = *o.frequency("--to");
        const long long points = o.whole("--points").value_or(physics::kDefaultPoints);
        if (const std::optional<physics::InputProblem> p = physics::checkSweep(from, to, points))
            fail(p->option, p->reason);
        frequencies = physics::logSpacedFrequencies(from, to, int(points));
    }

    const std::vector<physics::WireRow> rows = physics::computeWireRows(in, frequencies);
    if (const std::optional<physics::InputProblem> p = physics::checkRows(in, rows))
        fail(p->option, p->reason);
    const std::string csv = physics::wireCsv(in, rows);
    std::fwrite(csv.data(), 1, csv.size(), stdout);
    return 0;
}

int awgCommand(const SubcommandOptions& o)
{
    const physics::MaterialData& m = physics::materialData(materialOption(o));
    const double t = o.number("--temperature").value_or(20.0);
    const double rho = physics::resistivityAt(m.resistivity20, m.alpha20, t);
    if (!(rho > 0.0))
        fail("--temperature", "takes the resistivity to zero or below");
    const std::vector<physics::AwgRow> rows = physics::computeAwgRows(rho);
    const std::string csv = physics::awgCsv(rows);
    std::fwrite(csv.data(), 1, csv.size(), stdout);
    return 0;
}

// `magcalc wire ...` or `magcalc awg ...`: the exit status, nothing for any other line.
std::optional<int> subcommand(int argc, char** argv)
{
    if (argc < 2)
        return std::nullopt;
    const std::string_view name = argv[1];
    if (name != "wire" && name != "awg")
        return std::nullopt;
    try {
        const SubcommandOptions options =
            name == "wire" ? SubcommandOptions(
                argc, argv,
                {"--diameter", "--material", "--resistivity", "--alpha", "--temperature",
                 "--length", "--frequency", "--from", "--to", "--points", "--layers", "--porosity",
                 "--strands", "--strand-diameter", "--bunching", "--cabling", "--bundle-diameter",
                 "--foil-thickness"})
                           : SubcommandOptions(argc, argv, {"--material", "--temperature"});
        if (options.help()) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        return name == "wire" ? wireCommand(options) : awgCommand(options);
    } catch (const OptionError& e) {
        std::fprintf(stderr, "magcalc %s: %s\n", argv[1], e.message.c_str());
        return 2;
    }
}

}  // namespace

const char* version() { return MAGCALC_VERSION; }

std::optional<int> handle(int argc, char** argv)
{
    if (const std::optional<int> status = subcommand(argc, argv))
        return status;
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.isEmpty())
        args << QStringLiteral("magcalc");

    QCommandLineParser parser;
    // Qt's options are single words after one dash ("-platform"): every option is read so.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption showVersion(
        QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(showVersion);
    for (const char* name : kQtValueOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kQtFlagOptions) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    if (!parser.parse(args)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return usageError(QStringLiteral("unknown option '%1'")
                                  .arg(typedArgument(args, unknown.constFirst())));
        return usageError(parser.errorText());
    }
    // Help and version before anything else, whatever else the line holds.
    if (parser.isSet(help)) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (parser.isSet(showVersion)) {
        std::printf("magcalc %s\n", version());
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("unexpected argument '%1': the program opens no file")
                              .arg(parser.positionalArguments().constFirst()));
    if (const std::optional<QString> missing = missingDisplay(parser)) {
        std::fprintf(stderr, "magcalc: %s\n", missing->toLocal8Bit().constData());
        return 1;
    }
    return std::nullopt;
}

}  // namespace cli
