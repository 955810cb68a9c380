// corvane: the hex-terrain map editor.

#include <QCommandLineParser>
#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <optional>
#include <string_view>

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
        } else if (arg == "--goto") {
            ++i;
        }
    }
    return names.size() == parsed.size() ? names : parsed;
}

// The editor's options. Their texts are read as they are made, so the parser is made once the
// user's translators are installed.
struct CommandLine {
    CommandLine()
    {
        parser.setApplicationDescription(QCoreApplication::translate(
            "CommandLine", "Editor for the hex-terrain maps of a multi-user text game server."));
        parser.addPositionalArgument(
            QStringLiteral("map"),
            QCoreApplication::translate("CommandLine", "The map file to open."),
            QStringLiteral("[map]"));
        parser.addOption(goTo);
    }

    QCommandLineParser parser;
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption goTo{
        QStringLiteral("goto"),
        QCoreApplication::translate("CommandLine", "Put the cursor on hex X,Y of the map opened."),
        QStringLiteral("X,Y")};
};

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
    QCoreApplication::setApplicationVersion(CORVANE_VERSION);

    // --help and --version answer on standard output before any window system is needed, so
    // they work without a display. A line that does not parse yet may hold the window system's
    // own options (-platform, -style); the parse after they are taken out reports the rest.
    std::optional<Translators> translators;
    {
        const QCoreApplication probe(argc, argv);
        translators.emplace();
        translators->Install();
        CommandLine line;
        if (line.parser.parse(QCoreApplication::arguments())) {
            if (line.parser.isSet(line.help))
                line.parser.showHelp(0);
            if (line.parser.isSet(line.version))
                line.parser.showVersion();
        }
    }

    QApplication application(argc, argv);
    translators->Install();
    // The picture and the name the desktop's menu shows, so that the window is matched to them.
    QApplication::setWindowIcon(AppIcon());
    QGuiApplication::setDesktopFileName(kAppId);
    CommandLine line;
    line.parser.process(application);
    std::optional<QPoint> hex;
    if (line.parser.isSet(line.goTo)) {
        hex = CorvaneApp::ParseHexOption(line.parser.value(line.goTo));
        if (!hex) {
            std::fprintf(
                stderr, "%s\n",
                qPrintable(QCoreApplication::translate(
                    "CommandLine", "corvane: --goto takes X,Y: two whole numbers from 0.")));
            return 1;
        }
    }

    CorvaneApp app;
    // Before the map named is loaded, so that a signal during the load cancels it too.
    app.EndOnSignals();
    QObject::connect(&app, &CorvaneApp::ended, &application,
                     [](int status) { QCoreApplication::exit(status); });
    if (!app.InitInstance(PositionalNames(argc, argv, line.parser.positionalArguments()), hex))
        return 1;
    return QApplication::exec();
}
