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

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(AppTitle());
    QCoreApplication::setApplicationVersion(CORVANE_VERSION);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Editor for the hex-terrain maps of a multi-user text game server.");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument("map", "The map file to open.", "[map]");
    const QCommandLineOption goTo("goto", "Put the cursor on hex X,Y of the map opened.", "X,Y");
    parser.addOption(goTo);

    // --help and --version answer on standard output before any window system is needed, so
    // they work without a display. A line that does not parse yet may hold the window system's
    // own options (-platform, -style); the parse after they are taken out reports the rest.
    {
        const QCoreApplication probe(argc, argv);
        if (parser.parse(QCoreApplication::arguments())) {
            if (parser.isSet(help))
                parser.showHelp(0);
            if (parser.isSet(version))
                parser.showVersion();
        }
    }

    QApplication application(argc, argv);
    // The user's language for the editor's texts and Qt's own, where a catalogue has it.
    const QLocale locale = QLocale::system();
    const std::unique_ptr<QTranslator> texts =
        LoadTranslator(locale, TranslationFolders(QCoreApplication::applicationDirPath()));
    const std::unique_ptr<QTranslator> qtTexts = LoadQtTranslator(locale);
    for (QTranslator* translator : {texts.get(), qtTexts.get()})
        if (translator)
            QCoreApplication::installTranslator(translator);
    // The picture and the name the desktop's menu shows, so that the window is matched to them.
    QApplication::setWindowIcon(AppIcon());
    QGuiApplication::setDesktopFileName(kAppId);
    parser.process(application);
    std::optional<QPoint> hex;
    if (parser.isSet(goTo)) {
        hex = CCorvaneApp::ParseHexOption(parser.value(goTo));
        if (!hex) {
            std::fprintf(stderr, "corvane: --goto takes X,Y: two whole numbers from 0.\n");
            return 1;
        }
    }

    CCorvaneApp app;
    // Before the map named is loaded, so that a signal during the load cancels it too.
    app.EndOnSignals();
    QObject::connect(&app, &CCorvaneApp::ended, &application,
                     [](int status) { QCoreApplication::exit(status); });
    if (!app.InitInstance(PositionalNames(argc, argv, parser.positionalArguments()), hex))
        return 1;
    return QApplication::exec();
}
