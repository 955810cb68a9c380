// corvane: the hex-terrain map editor.

#include <QCommandLineParser>
#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <optional>

#include "res/app_icon.h"
#include "res/images.h"
#include "res/string_table.h"
#include "shell/corvane_app.h"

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
    if (!app.InitInstance(parser.positionalArguments(), hex))
        return 1;
    return QApplication::exec();
}
