// Kestrel Solitaire: builds the program-wide state, the application object and the first window.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <cstdlib>

#include "engine/rules.h"
#include "table/controller.h"
#include "table/program.h"
#include "ui/dialogs.h"
#include "ui/gameform.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kestrel Solitaire");
    QApplication::setApplicationVersion("1.0");

    QCommandLineParser args;
    args.setApplicationDescription("Kestrel Solitaire: two-deck patience games.");
    args.addHelpOption();
    args.addVersionOption();
    QCommandLineOption dirOption("dir", "Keep the settings file and saved games in <folder>.", "folder");
    QCommandLineOption gameOption("game", "Open the table of game <number> (1 to 11) at once.", "number");
    args.addOption(dirOption);
    args.addOption(gameOption);
    args.process(app);

    Program prog;
    const std::string exeDir = QCoreApplication::applicationDirPath().toStdString();
    prog.Files = MakeSettings(ChooseProgramDir(exeDir, args.value(dirOption).toStdString()));
    // The help file ships beside the executable, wherever the settings go.
    const std::string shippedHelp = JoinPath(exeDir, "Kestri.hlp");
    if (QFileInfo::exists(QString::fromStdString(shippedHelp))) prog.Files.HelpPath = shippedHelp;
    prog.Boxes = &QtDialogs();
    prog.Files.OnWriteFailure = [&prog] {
        prog.Boxes->Message(nullptr, {"Ini File error", "Error", BoxIcon::Stop, BoxButtons::Ok});
        std::exit(1);
    };
    prog.Screen = [] {
        const QRect g = QGuiApplication::primaryScreen()->geometry();
        return ScreenSize{g.width(), g.height()};
    };
    prog.Quit = [](int code) { std::exit(code); };
    LoadGameNames(prog.Games);
    LoadDefaultColors(prog.Games);

    int game = args.isSet(gameOption) ? args.value(gameOption).toInt() : 1;
    if (game < 1 || game > NumNamedGames) game = 1;
    prog.Game.CurrentGame = game;
    OpenGameTable(prog);
    if (!prog.Form) return 0;
    QObject::connect(prog.Form, &QObject::destroyed, &app, [] { QApplication::quit(); });
    return QApplication::exec();
}
