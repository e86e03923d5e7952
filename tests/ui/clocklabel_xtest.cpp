// The status bar's clock on a real X display: it draws itself there, and what the display shows, and what
// a grab of it holds, is what an ordinary label of its size shows of the same text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "tests/ui/onscreen.h"
#include "ui/clocklabel.h"

namespace {

TEST(ClockOnX, DrawsOnTheDisplayWhatALabelPaints)
{
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
    // As in the table window: the clock a permanent field of a main window's status bar.
    QMainWindow window;
    window.menuBar()->addMenu("&Game");
    window.setCentralWidget(new QWidget);
    window.centralWidget()->setMinimumSize(400, 200);
    QStatusBar* bar = window.statusBar();
    // The clock, and its twin: an ordinary label of the same size and text.
    auto* twin = new QLabel(&window);
    auto* clock = new ClockLabel(&window);
    for (QLabel* label : {twin, static_cast<QLabel*>(clock)}) {
        label->setContentsMargins(6, 0, 18, 0);
        label->setText("Time: 10:00:00");
        label->setFixedSize(label->sizeHint() + QSize(20, 4));
        bar->addPermanentWidget(label);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(clock->DrawsOnDisplay()) << "a window of its own only once it shows a time on the screen";
    EXPECT_EQ(clock->internalWinId(), 0u);
    clock->ShowTime("Time: 0:00");
    EXPECT_TRUE(clock->DrawsOnDisplay());
    EXPECT_NE(clock->internalWinId(), 0u);
    EXPECT_EQ(twin->internalWinId(), 0u) << "its neighbours stay in the window's picture";
    EXPECT_EQ(bar->internalWinId(), 0u) << "and so does its bar";

    for (const char* text : {"Time: 0:01", "Time: 12:59", "Time: 1:00:00"}) {
        clock->ShowTime(text);
        twin->setText(text);
        QImage shown;
        // The display has the new picture once the event loop has painted it.
        for (int i = 0; i < 50; ++i) {
            QTest::qWait(20);
            shown = OnScreen(clock);
            if (shown == OnScreen(twin)) break;
        }
        EXPECT_EQ(shown, OnScreen(twin)) << text;
        EXPECT_EQ(Grabbed(clock), OnScreen(twin)) << text << ": grabbed";
    }
    // Both are the text on the field's background, not a blank window.
    const QImage grabbed = Grabbed(clock);
    int inked = 0;
    for (int y = 0; y < grabbed.height(); ++y)
        for (int x = 0; x < grabbed.width(); ++x) inked += grabbed.pixel(x, y) != grabbed.pixel(0, 0);
    EXPECT_GT(inked, 20);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
