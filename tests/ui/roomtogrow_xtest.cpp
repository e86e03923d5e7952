// A window's picture kept with room to grow, on a real X display: it takes more room only now and then as
// the window grows step by step, and the display shows at every size what the window paints.
#include <gtest/gtest.h>

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include <functional>
#include <utility>

#include "tests/ui/onscreen.h"
#include "ui/roomtogrow.h"

namespace {

TEST(RoomToGrow, TakesAQuarterMoreOnlyWhenOutgrownAndGivesItBackBelowHalf)
{
    const QSize screen(1920, 1080);
    struct Case {
        QSize size, room, expected;
        const char* why;
    } cases[] = {
        {{800, 600}, {}, {1000, 750}, "the first size: a quarter more each way"},
        {{808, 608}, {1000, 750}, {1000, 750}, "a step that fits keeps the room"},
        {{1001, 600}, {1000, 750}, {1000, 750}, "wider but smaller in all still fits the memory"},
        {{1000, 760}, {1000, 750}, {1250, 950}, "outgrown: a quarter more again"},
        {{1800, 1000}, {1000, 750}, {1920, 1080}, "never more than the screen"},
        {{2000, 1100}, {1920, 1080}, {2000, 1100}, "but never less than the window"},
        {{750, 550}, {1000, 750}, {1000, 750}, "smaller, yet more than half of it"},
        {{600, 400}, {1000, 750}, {600, 400}, "half or less: Qt makes it anew at the size itself"},
        {{0, 0}, {1000, 750}, {1000, 750}, "no size yet"},
    };
    for (const Case& c : cases) EXPECT_EQ(RoomFor(c.size, c.room, screen), c.expected) << c.why;
}

// A field whose picture shows its own size: lines along its right and bottom edges and a pattern that a
// picture of another size, or one placed elsewhere, would not show alike.
class Pattern : public QWidget {
public:
    std::function<void()> BeforePaint;  // run once at the next paint, before it paints

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (BeforePaint) std::exchange(BeforePaint, nullptr)();
        QPainter p(this);
        p.fillRect(rect(), QColor(0x80, 0x80, 0x40));
        for (int x = 0; x < width(); x += 7) p.fillRect(x, (x * 3) % height(), 3, 5, Qt::white);
        p.fillRect(width() - 2, 0, 2, height(), Qt::red);
        p.fillRect(0, height() - 2, width(), 2, Qt::blue);
    }
};

class Window : public QMainWindow {
public:
    RoomToGrow Room;
    int Asked = 0;  // resizes after which the picture had the room, not the window's size

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QMainWindow::resizeEvent(event);
        Room.Resized(*this);
        if (backingStore()->size() == Room.Room() && Room.Room() != size()) ++Asked;
    }
};

TEST(RoomToGrow, AWindowGrownStepByStepShowsWhatItPaints)
{
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
    Window window;
    window.menuBar()->addMenu("&Game");
    window.statusBar()->showMessage("Deal 7");
    window.setCentralWidget(new Pattern);
    window.resize(500, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int steps = 24;
    for (int i = 1; i <= steps; ++i) {
        window.resize(500 + 8 * i, 400 + 8 * i);
        QImage shown, painted;
        for (int t = 0; t < 50; ++t) {
            QTest::qWait(10);
            painted = Grabbed(&window);
            shown = OnScreen(&window);
            if (window.size() == QSize(500 + 8 * i, 400 + 8 * i) && shown == painted) break;
        }
        ASSERT_EQ(window.backingStore()->size(), window.size()) << "the picture is the window's size, step " << i;
        ASSERT_EQ(shown, painted) << "step " << i;
    }
    EXPECT_GE(window.Room.Room().width(), window.width());
    EXPECT_GE(window.Room.Room().height(), window.height());
    EXPECT_GT(window.Asked, 0) << "the picture was given room to grow";
    EXPECT_LE(window.Asked, steps / 4) << "only now and then";
}

TEST(RoomToGrow, AWindowResizedFromWithinItsPaintPaintsOn)
{
    // As the table fits its window to the screen from within its paint: the window's picture is in use then.
    Window window;
    window.statusBar()->showMessage("Deal 7");
    auto* pattern = new Pattern;
    window.setCentralWidget(pattern);
    window.resize(500, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    bool resized = false;
    pattern->BeforePaint = [&] {
        window.resize(500, 360);
        resized = true;
    };
    pattern->update();
    QImage shown, painted;
    for (int t = 0; t < 50; ++t) {
        QTest::qWait(10);
        painted = Grabbed(&window);
        shown = OnScreen(&window);
        if (resized && shown == painted) break;
    }
    ASSERT_TRUE(resized);
    EXPECT_EQ(window.size(), QSize(500, 360));
    EXPECT_EQ(shown, painted);
}

}  // namespace
