// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

#include "platform/nativepath.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {
void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// An answer on standard output: 0 once it is written, 1 when it cannot be.
int answer(const QString &text, bool stdoutOpen)
{
    if (!stdoutOpen)
        return 1;
    print(stdout, text);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

// QApplication takes these out of the arguments later; they must not count as unknown here.
void acceptQtOptions(QCommandLineParser &parser)
{
    static const char *const withValue[] = {"platform",
                                            "platformpluginpath",
                                            "platformtheme",
                                            "plugin",
                                            "qwindowgeometry",
                                            "geometry",
                                            "qwindowtitle",
                                            "title",
                                            "qwindowicon",
                                            "icon",
                                            "session",
                                            "display",
                                            "name",
                                            "style",
                                            "stylesheet",
                                            "qmljsdebugger"};
    static const char *const flags[] = {"reverse", "testability", "widgetcount", "nograb",
                                        "dograb"};
    for (const char *name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("x"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}
// Qt decodes arguments and the working directory as UTF-8 and loses bytes that are not: a
// settings file in such a folder must still be found.
QStringList nativeArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(zvpath::fromNative(argv[i]));
    return arguments;
}

QString absolutePath(const QString &name)
{
    if (name.startsWith(QLatin1Char('/')))
        return name;
    QByteArray cwd(4096, '\0');
    while (!::getcwd(cwd.data(), size_t(cwd.size()))) {
        if (errno != ERANGE || cwd.size() > (1 << 20))
            return QDir::current().absoluteFilePath(name);
        cwd.resize(cwd.size() * 2);
    }
    cwd.truncate(qsizetype(qstrlen(cwd.constData())));
    return QDir::cleanPath(zvpath::fromNative(cwd) + QLatin1Char('/') + name);
}
} // namespace

CommandLine parseCommandLine(int argc, char **argv, bool stdoutOpen)
{
    CommandLine result;
    if (argc <= 1)
        return result;

    // A core application needs no display; it lives only while the options are read, so the
    // parser's own texts (usage, errors) come in German from Qt's translations.
    int coreArgc = argc;
    QCoreApplication core(coreArgc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zvruler"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZV_VERSION));
    QTranslator qtGerman;
    if (qtGerman.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtGerman);

    QCommandLineParser parser;
    // Qt's options are written with one dash: -platform is one option, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Zelv-Lineal, ein Lineal für den Bildschirm in Zentimetern, Zoll, "
                       "Pixeln oder Picas."));
    // Qt's own help option would add --help-all, whose list of Qt's options this early parser
    // cannot know.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Zeigt diese Hilfe an."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption settings(
        QStringLiteral("settings"),
        QStringLiteral("Liest und schreibt die Einstellungen in <Datei> statt in zvruler.ini "
                       "am gewohnten Ort."),
        QStringLiteral("Datei"));
    parser.addOption(settings);
    acceptQtOptions(parser);

    const QString program = QCoreApplication::applicationName();
    if (!parser.parse(nativeArguments(argc, argv))) {
        print(stderr, program + QStringLiteral(": ") + parser.errorText() + QLatin1Char('\n'));
        result.exitCode = 2;
        return result;
    }
    if (parser.isSet(help)) {
        result.exitCode = answer(parser.helpText(), stdoutOpen);
    } else if (parser.isSet(version)) {
        result.exitCode = answer(program + QLatin1Char(' ') +
                                     QCoreApplication::applicationVersion() + QLatin1Char('\n'),
                                 stdoutOpen);
    } else if (!parser.positionalArguments().isEmpty()) {
        print(stderr, program + QStringLiteral(": Unerwartetes Argument '") +
                          parser.positionalArguments().constFirst() + QStringLiteral("'.\n"));
        result.exitCode = 2;
    } else if (parser.isSet(settings) && parser.value(settings).isEmpty()) {
        // An empty name would make the working directory the settings file.
        print(stderr, program + QStringLiteral(": Der Dateiname nach '--settings' ist leer.\n"));
        result.exitCode = 2;
    } else if (parser.isSet(settings)) {
        result.settingsFile = absolutePath(parser.value(settings));
    }
    return result;
}
