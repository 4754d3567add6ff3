// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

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
    "See magcalc(1) for the environment variables the program reads.\n";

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

}  // namespace

const char* version() { return MAGCALC_VERSION; }

std::optional<int> handle(int argc, char** argv)
{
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
