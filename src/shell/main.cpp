// SPDX-License-Identifier: MIT
// corvane: the hex-terrain map editor.

#include <QCommandLineParser>
#include <QApplication>
#include <QCoreApplication>

#include <stdio_ext.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "res/app_icon.h"
#include "res/images.h"
#include "res/string_table.h"
#include "platform/file_name.h"
#include "shell/corvane_app.h"
#include "shell/translations.h"

namespace {

// The positional arguments as the bytes the system gave, in the words file names are text in
// here (FileNameToText): Qt's own list decodes them as UTF-8 and turns a byte that is not into
// U+FFFD, a name no file has. `argv` is as QApplication left it, its own options taken out;
// the rest is read as the parser read it: "--" ends the options, "-" is a name, and --goto
// takes the next argument unless its value follows "=". Qt's list when the two disagree.
QStringList PositionalNames(int argc, char** argv, const QStringList& parsed)
{
    QStringList names;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            names << QString::fromStdU16String(FileNameToText(arg));
        } else if (arg == "--goto" || arg == "-goto") {
            ++i;
        }
    }
    return names.size() == parsed.size() ? names : parsed;
}

// The window system's own options, which QApplication takes out of the line. The parse before
// there is one must know them, to tell them from mistakes and to pass over their values.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"geometry", true},
    {"qwindowicon", true},     {"icon", true},
    {"qwindowtitle", true},    {"title", true},
    {"session", true},         {"style", true},
    {"stylesheet", true},      {"qmljsdebugger", true},
    {"display", true},         {"name", true},
    {"visual", true},          {"reverse", false},
    {"testability", false},    {"widgetcount", false},
    {"nograb", false},         {"dograb", false},
    {"sync", false},           {"qdevel", false},
    {"qdebug", false},
};

// The editor's options. Their texts are read as they are made, so the parser is made once the
// user's translators are installed. Single-dash words are options, as the window system's
// are (-platform, -style).
struct CommandLine {
    explicit CommandLine(bool withQtOptions)
    {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(QCoreApplication::translate(
            "CommandLine", "Editor for the hex-terrain maps of a multi-user text game server."));
        parser.addPositionalArgument(
            QStringLiteral("map"),
            QCoreApplication::translate("CommandLine", "The map file to open."),
            QStringLiteral("[map]"));
        parser.addOption(goTo);
        if (!withQtOptions)
            return;
        for (const QtOption& qt : kQtOptions) {
            QCommandLineOption option(QString::fromLatin1(qt.name));
            if (qt.takesValue)
                option.setValueName(QStringLiteral("value"));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
    }

    // Why the line cannot be followed, as the message to print; nothing when it can.
    std::optional<QString> Problem() const
    {
        const QStringList names = parser.positionalArguments();
        if (names.size() > 1)
            return QCoreApplication::translate(
                       "CommandLine",
                       "corvane: one map at a time: \"%1\" is one file name too many.")
                .arg(names[1]);
        if (parser.isSet(goTo) && !CorvaneApp::ParseHexOption(parser.value(goTo)))
            return QCoreApplication::translate(
                "CommandLine", "corvane: --goto takes X,Y: two whole numbers from 0.");
        return std::nullopt;
    }

    QCommandLineParser parser;
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption goTo{
        QStringLiteral("goto"),
        QCoreApplication::translate("CommandLine", "Put the cursor on hex X,Y of the map opened."),
        QStringLiteral("X,Y")};
};

int Refuse(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
}

// Whether a window system may be reachable: then its application takes out the options of its
// own that the first parse does not know, and the parse after reports the rest.
bool MayHaveDisplay()
{
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value)
            return true;
    return false;
}

// What a failed write to standard output is called, in the user's language; made while the
// translators are there, said at exit, after every static object has gone.
char g_writeError[512] = "corvane: cannot write to standard output";

// At exit: what --help or --version printed must have reached standard output whole. A full
// disk or a closed pipe is said on standard error and ends with status 1, never a silent 0.
// Nothing written to an output that was never open is no error.
void CloseStandardOutput()
{
    const bool pending = __fpending(stdout) != 0;
    const bool failed = std::ferror(stdout) != 0;
    errno = 0;
    const bool closeFailed = std::fclose(stdout) != 0;
    if (!failed && (!closeFailed || (!pending && errno == EBADF)))
        return;
    std::fprintf(stderr, "%s: %s\n", g_writeError, std::strerror(errno != 0 ? errno : EIO));
    std::_Exit(1);
}

// The user's language for the editor's texts and Qt's own, where a catalogue has it.
struct Translators {
    Translators()
    {
        const QLocale locale = QLocale::system();
        texts = LoadTranslator(locale, TranslationFolders(QCoreApplication::applicationDirPath()));
        qtTexts = LoadQtTranslator(locale);
    }
    // Into the application now running; each application keeps its own list.
    void Install() const
    {
        for (QTranslator* translator : {texts.get(), qtTexts.get()})
            if (translator)
                QCoreApplication::installTranslator(translator);
    }

    std::unique_ptr<QTranslator> texts;
    std::unique_ptr<QTranslator> qtTexts;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(AppTitle());
    QCoreApplication::setApplicationVersion(AppVersion());
    std::atexit(CloseStandardOutput);

    // The line is read before any window system is needed: --help, --version, an unknown
    // option and a second file answer without a display.
    std::optional<Translators> translators;
    bool helpAll = false;
    {
        const QCoreApplication probe(argc, argv);
        translators.emplace();
        translators->Install();
        std::snprintf(g_writeError, sizeof g_writeError, "%s",
                      qPrintable(QCoreApplication::translate(
                          "CommandLine", "corvane: cannot write to standard output")));
        CommandLine line(true);
        if (line.parser.parse(QCoreApplication::arguments())) {
            if (line.parser.isSet(line.help))
                line.parser.showHelp(0);
            if (line.parser.isSet(line.version))
                line.parser.showVersion();
            helpAll = line.parser.isSet(QStringLiteral("help-all"));
            if (const std::optional<QString> problem = line.Problem(); problem && !helpAll)
                return Refuse(*problem);
        } else if (!MayHaveDisplay()) {
            return Refuse(QCoreApplication::applicationName() + ": " + line.parser.errorText());
        }
    }

    // --help-all lists the window system's options as well, which only its application knows:
    // that one is made on a platform that needs no display, as it only prints.
    std::vector<char*> args(argv, argv + argc);
    static char platformOption[] = "-platform";
    static char noDisplay[] = "offscreen";
    if (helpAll)
        args.insert(args.end(), {platformOption, noDisplay});
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    QApplication application(count, args.data());
    translators->Install();
    // The picture and the name the desktop's menu shows, so that the window is matched to them.
    QApplication::setWindowIcon(AppIcon());
    QGuiApplication::setDesktopFileName(kAppId);
    CommandLine line(false);
    line.parser.process(application);
    if (const std::optional<QString> problem = line.Problem())
        return Refuse(*problem);
    std::optional<QPoint> hex;
    if (line.parser.isSet(line.goTo))
        hex = CorvaneApp::ParseHexOption(line.parser.value(line.goTo));

    CorvaneApp app;
    // Before the map named is loaded, so that a signal during the load cancels it too.
    app.EndOnSignals();
    QObject::connect(&app, &CorvaneApp::ended, &application,
                     [](int status) { QCoreApplication::exit(status); });
    if (!app.InitInstance(PositionalNames(count, args.data(), line.parser.positionalArguments()),
                          hex))
        return 1;
    return QApplication::exec();
}
