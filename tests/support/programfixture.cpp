#include "tests/support/programfixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

#include "table/controller.h"
#include "table/tablewindow.h"
#include "ui/gameform.h"
#include "ui/icons.h"

QApplication& TestApplication()
{
    static int argc = 1;
    static char name[] = "kestrel_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("KESTREL_NO_ANIMATIONS", "1");
        // The benchmarks may have made the one application object already (bench/application.h).
        if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return existing;
        auto* made = new QApplication(argc, argv);
        UseProgramIconForEveryWindow();  // as the program does
        return made;
    }();
    return *app;
}

ProgramFixture::ProgramFixture()
{
    TestApplication();
    MakeTableWindow(Prog);
    Prog.Files = MakeSettings(Dir.path().toStdString());
    Prog.Files.OnWriteFailure = [this](const std::string&) { ++IniFailures; };
    Prog.Boxes = &Boxes;
    Prog.Screen = [this] { return ScreenNow; };
    Prog.Quit = [this](int code) { QuitCode = code; };
    Prog.Window->GlideMs = 0;
    Prog.Window->GlideStaggerMs = 0;
    // Deals a test can repeat: the same cards on every run.
    Prog.Window->FixedSeed = 20261220;
    LoadGameNames(Prog.Games);
    LoadDefaultColors(Prog.Games);
}

ProgramFixture::~ProgramFixture()
{
    if (Prog.Form) {
        Prog.Form->OnUnload = nullptr;
        delete Prog.Form;
        Prog.Form = nullptr;
    }
    // A table closed in the test (or refused) is deleted once the event loop runs again; its view reads the
    // card picture's state, which goes with this program: deleted now, while that state is still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Prog.Window->Picture.Surface = nullptr;
    Prog.Game.Picture = nullptr;
}

std::string ProgramFixture::Path(const std::string& file) const { return JoinPath(Prog.Files.ProgramDir, file); }

std::string ProgramFixture::IniText() const
{
    QFile f(QString::fromStdString(Prog.Files.IniPath));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

void ProgramFixture::Open(int game)
{
    Prog.Game.CurrentGame = game;
    OpenGameTable(Prog);
    if (Prog.Form) (void)QTest::qWaitForWindowExposed(Prog.Form);
}

void ProgramFixture::EndPaintHold()
{
    if (Prog.Form) Prog.Form->Timer1Tick();
}
