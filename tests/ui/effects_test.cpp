// The two drawing effects: the blue gradient behind the small dialogs and the zoom that opens a window.

#include "ui/gradient.h"
#include "ui/twips.h"
#include "ui/zoom.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace {

TEST(TwipsTest, RoundsToTheNearestPixel)
{
    EXPECT_EQ(Twips(0), 0);
    EXPECT_EQ(Twips(15), 1);
    EXPECT_EQ(Twips(7), 0);
    EXPECT_EQ(Twips(8), 1);
    EXPECT_EQ(Twips(255), 17);
    EXPECT_EQ(Twips(8355), 557);
    EXPECT_EQ(Twips(-8), -1);
    EXPECT_EQ(TwipsRect(240, 3480, 7695, 975), QRect(16, 232, 513, 65));
}

TEST(GradientTest, A640PixelWindowGetsBandsOfTenWithoutGaps)
{
    const auto Bands = GradientBands(300, 640);
    ASSERT_EQ(Bands.size(), 65u);
    int NextTop = 0;
    for (int i = 0; i < 64; ++i) {
        const auto& [Area, Colour] = Bands[i];
        EXPECT_EQ(Area, QRect(0, NextTop, 300, 10)) << "band " << i;
        EXPECT_EQ(Colour, QColor(0, 0, 255 - 4 * i)) << "band " << i;
        NextTop = Area.bottom() + 1;
    }
    EXPECT_EQ(NextTop, 640);
    EXPECT_EQ(Bands[63].second, QColor(0, 0, 3));
    EXPECT_EQ(Bands[64].first, QRect(0, 640, 300, 64));
    EXPECT_EQ(Bands[64].second, QColor(Qt::black));
}

TEST(GradientTest, RoundingOfTheBandNeverLeavesTheBottomUnpainted)
{
    // 305 / 64 = 4.77 rounds up, 350 / 64 = 5.47 rounds down, 20 / 64 rounds to nothing.
    for (const int Height : {305, 350, 200, 20}) {
        QWidget Window;
        Window.resize(120, Height);
        QImage Picture(120, Height, QImage::Format_RGB32);
        Picture.fill(Qt::red);
        QPainter Painter(&Picture);
        GradientBackground(&Window, Painter);
        Painter.end();
        for (int Y = 0; Y < Height; ++Y) {
            ASSERT_EQ(QColor(Picture.pixel(60, Y)).red(), 0) << "height " << Height << " row " << Y;
        }
        if (Height >= 64) {
            EXPECT_EQ(QColor(Picture.pixel(0, 0)), QColor(0, 0, 255)) << "height " << Height;
        }
    }
}

TEST(GradientTest, BandHeightIsTheClientHeightOverSixtyFourRoundedToNearest)
{
    const std::pair<int, int> Cases[] = {{640, 10}, {305, 5}, {350, 5}, {287, 4}, {20, 0}};
    for (const auto& [Height, Band] : Cases)
        EXPECT_EQ(GradientBands(10, Height)[0].first.height(), Band) << "height " << Height;
}

TEST(ZoomTest, GrowsFromTheCentreToTheWholeWindow)
{
    const auto Rects = ZoomRects(790, 550);
    ASSERT_EQ(Rects.size(), 80u);
    EXPECT_EQ(Rects.front().size(), QSize(10, 7));
    EXPECT_NEAR(Rects.front().center().x(), 395, 1);
    EXPECT_NEAR(Rects.front().center().y(), 275, 1);
    EXPECT_EQ(Rects.back(), QRect(0, 0, 790, 550));
    for (size_t i = 1; i < Rects.size(); ++i) EXPECT_TRUE(Rects[i].contains(Rects[i - 1])) << "rectangle " << i + 1;
}

TEST(ZoomTest, TheClockDecidesWhichStepIsShown)
{
    EXPECT_EQ(ZoomStepAt(0), 1);
    EXPECT_EQ(ZoomStepAt(-5), 1);
    EXPECT_GT(ZoomStepAt(125), 35);
    EXPECT_LT(ZoomStepAt(125), 45);
    EXPECT_EQ(ZoomStepAt(ZoomDurationMs), ZoomSteps);
    EXPECT_EQ(ZoomStepAt(10 * ZoomDurationMs), ZoomSteps);
}

TEST(ZoomTest, IsSkippedWhenAnimationsAreOff)
{
    QWidget Window;
    Window.resize(200, 100);
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    EXPECT_FALSE(AnimationsEnabled(&Window));
    ZoomOpen(&Window, Qt::green);
    EXPECT_TRUE(Window.findChildren<QWidget*>().isEmpty());

    qputenv("KESTREL_NO_ANIMATIONS", "1");
    EXPECT_FALSE(AnimationsEnabled(&Window));
    qunsetenv("KESTREL_NO_ANIMATIONS");
}

TEST(ZoomTest, OverlayCoversTheWindowLetsClicksThroughAndRemovesItself)
{
    QWidget Window;
    Window.resize(240, 160);
    // The effect's clock is the test's: it stands still until the test moves it, however slow the machine.
    long long Now = 0;
    QPointer<QWidget> Overlay = StartZoomOverlay(&Window, QColor(0, 128, 0), [&Now] { return Now; });
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    ASSERT_TRUE(Overlay);
    EXPECT_EQ(Overlay->geometry(), Window.rect());
    EXPECT_TRUE(Overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(Overlay->isVisible());
    Now = ZoomDurationMs;
    EXPECT_TRUE(QTest::qWaitFor([&] { return Overlay.isNull(); }, 5000));
}

TEST(ZoomTest, OverlayFillsTheGrowingRectangleWithTheColourInsideADarkOutline)
{
    QWidget Window;
    Window.resize(240, 160);
    // Part-way: the rectangle has grown but is not the whole window yet.
    const long long Now = ZoomDurationMs / 3;
    QPointer<QWidget> Overlay = StartZoomOverlay(&Window, QColor(0, 128, 0), [Now] { return Now; });
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ZoomOverlayStep(Overlay) == ZoomStepAt(Now); }, 5000));
    ASSERT_TRUE(Overlay);
    const QImage Picture = Overlay->grab().toImage().scaled(240, 160);
    EXPECT_EQ(QColor(Picture.pixel(120, 80)), QColor(0, 128, 0));
    // Walking left from the centre, the fill ends at a one-pixel outline darker than the fill.
    int X = 120;
    while (X > 0 && QColor(Picture.pixel(X - 1, 80)) == QColor(0, 128, 0)) --X;
    ASSERT_GT(X, 0);
    const QColor Edge(Picture.pixel(X - 1, 80));
    EXPECT_LT(Edge.green(), 128);
    EXPECT_EQ(Edge.red(), 0);
}

}  // namespace
