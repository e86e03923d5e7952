// The yardstick for the program's start-up: the least a Qt Widgets program with a menu bar does to put a
// window on the screen. It quits as soon as the window has been shown and the event loop has run once,
// exactly as `kestrel --quit-when-shown` does, so the two can be timed side by side.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Bare window");
    QMenu* game = window.menuBar()->addMenu("&Game");
    game->addAction("E&xit", QKeySequence("Ctrl+X"), &window, &QWidget::close);
    window.menuBar()->addMenu("&Options")->addAction("Option");
    window.menuBar()->addMenu("&Help")->addAction("About");
    window.resize(630, 440);
    window.show();
    QTimer::singleShot(0, &app, [] { QApplication::quit(); });
    return QApplication::exec();
}
