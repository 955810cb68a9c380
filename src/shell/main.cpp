// corvane: the hex-terrain map editor.

#include <QCommandLineParser>

#include "res/images.h"
#include "res/string_table.h"
#include "shell/corvane_app.h"
#include "shell/corvane_application.h"

int main(int argc, char** argv)
{
    CCorvaneApplication application(argc, argv);
    QApplication::setApplicationName(AppTitle());
    QApplication::setApplicationVersion("1.1");
    QApplication::setWindowIcon(AppIcon());

    QCommandLineParser parser;
    parser.setApplicationDescription("Editor for the hex-terrain maps of a multi-user text game server.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("map", "The map file to open.", "[map]");
    parser.process(application);

    CCorvaneApp app;
    if (!app.InitInstance(parser.positionalArguments()))
        return 1;
    return application.exec();
}
