// The table view: at the classic scale it paints exactly what an unscaled table shows; scaled, every card
// lies at its table place times the factor and is its sharp picture of the scaled size; the mouse reaches the
// table in table units; a change repaints only its pixels; a table painted before its pictures are made
// shows no blank card.

#include "cardlib/qt/tableview.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>

#include <map>
#include <vector>

#include "cardlib/qt/cardart.h"

namespace {

const QColor Green(0, 128, 0);

// A small table with everything a table shows: the three symbols and a back as marks, a covered stock, a
// fanned pile of face-down and face-up cards, a card on a mark and one stopped in the middle of a glide (at
// a fraction of a unit).
struct SmallTable {
    CardLib Lib;
    SmallTable()
    {
        SetCurrentBack(Lib, 5);
        DrawSymbol(Lib, 1, 10, 3);
        DrawSymbol(Lib, 2, 90, 3);
        DrawSymbol(Lib, 3, 170, 3);
        DrawBack(Lib, 2, 250, 3);
        for (const int card : {60, 61, 62}) DealCard(Lib, card, 170, 3);
        const int fan[] = {5, 18, 31, 44, 57};
        for (int i = 0; i < 5; ++i) {
            SetCardStatus(Lib, fan[i], i >= 2);
            DealCard(Lib, fan[i], 10, 110 + 20 * i);
        }
        SetCardStatus(Lib, 40, true);
        DealCard(Lib, 40, 90, 3);
        SetCardStatus(Lib, 104, true);
        DealCard(Lib, 104, 90, 110);
        Lib.GlideMs = 100;
        ReturnDrag(Lib, 104, 260, 170);
        AdvanceGlides(Lib, 37);
    }
};

// What a table painted before it could be scaled: every picture made at 71 x 96 and drawn where its
// picture lies, the bottom first.
QImage PaintUnscaled(const CardLib& lib, QSize size, qreal dpr)
{
    std::map<std::pair<int, int>, QPixmap> made;
    auto art = [&](CardArtKind kind, int number) -> const QPixmap& {
        QPixmap& pm = made[{static_cast<int>(kind), number}];
        if (pm.isNull()) {
            pm = QPixmap(qRound(CardWidth * dpr), qRound(CardHeight * dpr));
            pm.setDevicePixelRatio(dpr);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            PaintCardArt(p, kind, number, QRectF(0, 0, CardWidth, CardHeight));
        }
        return pm;
    };
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    QPainter p(&image);
    p.fillRect(QRect(QPoint(0, 0), size), Green);
    for (const TableMark& m : lib.Marks)
        p.drawPixmap(QPoint(m.X, m.Y), art(m.IsBack ? CardArtKind::Back : CardArtKind::Symbol, m.Number));
    for (const int card : CardsInPaintOrder(lib)) {
        const CardRecord& r = lib.Cards[card];
        p.drawPixmap(QPointF(r.PicX, r.PicY),
                     r.FaceUp ? art(CardArtKind::Face, card) : art(CardArtKind::Back, lib.CurrentBack));
    }
    return image;
}

QImage PaintView(const CardTableView& view, QSize size, qreal dpr, const QRegion& area = QRegion())
{
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::black);
    QPainter p(&image);
    view.PaintPicture(p, dpr, area.isEmpty() ? QRegion(0, 0, size.width(), size.height()) : area);
    return image;
}

// Runs the event loop until every picture asked for on the workers has arrived.
bool WaitForCardArt(QObject* receiver)
{
    bool arrived = false;
    WhenCardArtArrives(receiver, [&] { arrived = true; });
    return QTest::qWaitFor([&] { return arrived; }, 10000);
}

// The greatest difference of a colour channel between two images of one size.
int MaxDifference(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}
QImage Plain(const QImage& image)
{
    QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    plain.setDevicePixelRatio(1);
    return plain;
}

TEST(TableView, AtTheClassicScaleThePictureIsExactlyTheUnscaledOne)
{
    SmallTable t;
    CardTableView view(t.Lib);
    view.SetTableColor(Green);
    ASSERT_NE(t.Lib.Cards[104].PicX, std::floor(t.Lib.Cards[104].PicX)) << "the glide stops between units";
    const QSize size(340, 300);
    for (const qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(dpr);
        if (dpr == 2.0) FinishGlides(t.Lib);  // at ratio 2 the old path resampled a card between pixels
        PrepareCardArt(dpr);                  // no picture of another size stands in
        EXPECT_EQ(Plain(PaintView(view, size, dpr)), Plain(PaintUnscaled(t.Lib, size, dpr)));
        // A part of the table painted alone is the same part of the whole.
        const QRect part(40, 120, 100, 90);
        const QImage alone = Plain(PaintView(view, size, dpr, part));
        const QRect inPixels(part.topLeft() * dpr, part.size() * dpr);
        EXPECT_EQ(alone.copy(inPixels), Plain(PaintUnscaled(t.Lib, size, dpr)).copy(inPixels));
    }
}

// Stacks of like cards, as a stock holds them (painted as one picture each), come out as every card of
// them painted in turn: on the bare table, on an empty place's symbol, with a card lying across the top of
// one and a face on another, and the next height of the same stack after a card has left it.
TEST(TableView, AStackOfLikeCardsIsEveryCardOfItPaintedInTurn)
{
    CardLib lib;
    SetCurrentBack(lib, 3);
    DrawSymbol(lib, 1, 100, 3);
    for (int card = 1; card <= 40; ++card) DealCard(lib, card, 10, 3);    // on the table
    for (int card = 41; card <= 64; ++card) DealCard(lib, card, 100, 3);  // on a symbol
    SetCardStatus(lib, 65, true);
    DealCard(lib, 65, 40, 60);  // across the first stack's foot
    for (const int card : {66, 67}) {
        SetCardStatus(lib, card, true);
        DealCard(lib, card, 100, 3);  // faces on the second
    }
    CardTableView view(lib);
    view.SetTableColor(Green);
    const QSize size(220, 200);
    for (const qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(dpr);
        PrepareCardArt(dpr);
        EXPECT_EQ(Plain(PaintView(view, size, dpr)), Plain(PaintUnscaled(lib, size, dpr)));
        DealCard(lib, 40, 10, 110);  // one card less on the first stack
        EXPECT_EQ(Plain(PaintView(view, size, dpr)), Plain(PaintUnscaled(lib, size, dpr)));
        DealCard(lib, 40, 10, 3);
    }
}

// At factor 2 and an offset, a card of the table at (x, y) covers the pixels from offset + 2 (x, y), 142 x 192
// of them, with the picture painted at that size (the same as the classic picture at ratio 2), not the
// classic picture stretched.
TEST(TableView, ScaledCardsLieAtTheirPlaceTimesTheFactorAndArePaintedForTheirSize)
{
    CardLib lib;
    SetCardStatus(lib, 23, true);
    DealCard(lib, 23, 100, 50);
    DealCard(lib, 70, 300, 50);  // face down
    CardTableView view(lib);
    view.SetTableColor(Green);
    view.SetTableScale(2.0, QPointF(10, 6));
    PrepareCardArt(2.0);
    PaintView(view, QSize(840, 400), 1.0);  // asks for the pictures of the size; others may stand in meanwhile
    ASSERT_TRUE(WaitForCardArt(&view));
    const QImage image = Plain(PaintView(view, QSize(840, 400), 1.0));
    struct Case {
        int X, Y;
        CardArtKind Kind;
        int Number;
    };
    for (const Case c : {Case{210, 106, CardArtKind::Face, 23}, Case{610, 106, CardArtKind::Back, 3}}) {
        SCOPED_TRACE(c.X);
        QImage onGreen(142, 192, QImage::Format_ARGB32_Premultiplied);
        onGreen.setDevicePixelRatio(2.0);
        onGreen.fill(Green);
        QPainter(&onGreen).drawPixmap(QPoint(0, 0), CardPixmap(c.Kind, c.Number, 2.0));
        EXPECT_EQ(image.copy(c.X, c.Y, 142, 192), Plain(onGreen));
        EXPECT_EQ(QColor(image.pixel(c.X - 1, c.Y + 96)), Green);
        EXPECT_EQ(QColor(image.pixel(c.X + 142, c.Y + 96)), Green);
        EXPECT_EQ(QColor(image.pixel(c.X + 71, c.Y - 1)), Green);
        EXPECT_EQ(QColor(image.pixel(c.X + 71, c.Y + 192)), Green);
    }
}

// The table window learns of every new size and fits the table to it in one call.
TEST(TableView, AResizeIsPassedOnAndTheTableFitsTheWidget)
{
    CardLib lib;
    SetCardStatus(lib, 23, true);
    DealCard(lib, 23, 100, 50);
    CardTableView view(lib);
    std::vector<TableFit> fits;
    view.OnResize = [&] { fits.push_back(view.FitToWidget(840, 615)); };
    view.resize(1680, 1230);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.resize(1920, 1000);
    QCoreApplication::processEvents();
    ASSERT_GE(fits.size(), 2u);
    EXPECT_EQ(fits.front().Factor, 2.0);
    EXPECT_DOUBLE_EQ(fits.back().Factor, 1000.0 / 615);
    EXPECT_EQ(fits.back().Width, 1180);
    EXPECT_DOUBLE_EQ(view.TableFactor(), 1000.0 / 615);
    EXPECT_EQ(view.ToTable(QPointF(100 * 1000.0 / 615 + 1, 50 * 1000.0 / 615 + 1)), QPoint(100, 50));
}

// The mouse reaches the table in table units: a pixel belongs to the unit it lies in.
TEST(TableView, TheMouseIsPassedOnInTableUnits)
{
    CardLib lib;
    CardTableView view(lib);
    view.resize(900, 700);
    std::vector<QPoint> presses, moves, releases;
    view.OnMousePress = [&](Qt::MouseButton, int x, int y) { presses.emplace_back(x, y); };
    view.OnMouseMove = [&](int x, int y) { moves.emplace_back(x, y); };
    view.OnMouseRelease = [&](Qt::MouseButton, int x, int y) { releases.emplace_back(x, y); };
    struct Case {
        double Factor;
        QPointF Offset;
        QPoint Pixel, Unit;
    };
    const Case cases[] = {
        {1.0, {0, 0}, {130, 200}, {130, 200}}, {2.0, {10, 6}, {270, 136}, {130, 65}},
        {2.0, {10, 6}, {271, 137}, {130, 65}}, {2.0, {10, 6}, {209, 105}, {99, 49}},
        {1.6, {4, 0}, {100, 100}, {60, 62}},   {3.0, {0, 0}, {2, 1}, {0, 0}},
        {1.5, {20, 20}, {10, 10}, {-7, -7}},
    };
    for (const Case& c : cases) {
        view.SetTableScale(c.Factor, c.Offset);
        presses.clear(), moves.clear(), releases.clear();
        QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, c.Pixel);
        QTest::mouseMove(&view, c.Pixel);
        QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, c.Pixel);
        SCOPED_TRACE(testing::Message() << c.Factor << " at " << c.Pixel.x() << "," << c.Pixel.y());
        EXPECT_EQ(presses, std::vector<QPoint>{c.Unit});
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves.back(), c.Unit);
        EXPECT_EQ(releases, std::vector<QPoint>{c.Unit});
        EXPECT_EQ(view.ToTable(c.Pixel), c.Unit);
    }
}

// A drag in pixels at twice the scale picks up and drops on the same cards as the same drag in units at the
// classic scale.
TEST(TableView, ADragInPixelsAtTwiceTheScaleLandsAsInUnits)
{
    CardLib lib;
    DealCard(lib, 7, 100, 100);
    DealCard(lib, 8, 100, 122);
    DealCard(lib, 20, 300, 100);
    CardTableView view(lib);
    view.resize(1400, 900);
    view.SetTableScale(2.0, QPointF(30, 0));
    int picked = -1, dropped = -1;
    view.OnMousePress = [&](Qt::MouseButton, int x, int y) { picked = InitDrag(lib, x, y); };
    view.OnMouseMove = [&](int x, int y) { DoDrag(lib, x, y); };
    view.OnMouseRelease = [&](Qt::MouseButton, int x, int y) {
        dropped = EndDrag(lib, x, y, [](int card) { return card != 7; });
    };
    // The strip of card 8 at (130, 160) in units; card 20's middle at (335, 150).
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(30 + 260, 320));
    QTest::mouseMove(&view, QPoint(30 + 670, 300));
    EXPECT_EQ(picked, 8);
    EXPECT_EQ(lib.Cards[8].PicX, 335 - 30) << "the card keeps the unit the pointer grabbed it by";
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(30 + 670, 300));
    EXPECT_EQ(dropped, 20);
}

// Records the region of every paint the view gets.
struct PaintRegions : QObject {
    std::vector<QRegion> Seen;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) Seen.push_back(static_cast<QPaintEvent*>(e)->region());
        return false;
    }
};

// What a change repaints, in pixels at factor 2: the card's old and new places for a deal and for each glide
// frame, the whole table for a cleared one.
TEST(TableView, AChangeRepaintsOnlyItsPixels)
{
    CardLib lib;
    CardTableView view(lib);
    view.resize(1200, 800);
    view.SetTableScale(2.0, QPointF(10, 6));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    PaintRegions paints;
    view.installEventFilter(&paints);
    const auto repaint = [&] {
        paints.Seen.clear();
        QCoreApplication::processEvents();
        QRegion all;
        for (const QRegion& r : paints.Seen) all += r;
        return all;
    };
    repaint();
    const auto pixels = [](int x, int y) { return QRect(10 + 2 * x, 6 + 2 * y, 142, 192); };

    DealCard(lib, 9, 100, 100);
    QRegion painted = repaint();
    EXPECT_TRUE(painted.contains(pixels(100, 100)));
    EXPECT_LE(painted.boundingRect().width(), 142 + 8);
    EXPECT_LE(painted.boundingRect().height(), 192 + 8);

    DealCard(lib, 9, 400, 200);
    painted = repaint();
    EXPECT_EQ(QRegion(pixels(100, 100)) - painted, QRegion()) << "where it left";
    EXPECT_EQ(QRegion(pixels(400, 200)) - painted, QRegion()) << "where it is now";
    EXPECT_FALSE(painted.contains(QPoint(600, 150))) << "nothing between";

    lib.GlideMs = 100;
    ReturnDrag(lib, 9, 300, 200);
    repaint();
    const QRect before = pixels(400, 200);
    AdvanceGlides(lib, 30);
    const QRect after(10 + qRound(2 * lib.Cards[9].PicX), 6 + qRound(2 * lib.Cards[9].PicY), 142, 192);
    painted = repaint();
    EXPECT_EQ(QRegion(before) - painted, QRegion());
    EXPECT_EQ(QRegion(after) - painted, QRegion());
    EXPECT_LE(painted.boundingRect().width(), (before | after).width() + 8);
    FinishGlides(lib);

    ClearTable(lib);
    EXPECT_EQ(QRegion(view.rect()) - repaint(), QRegion());
}

// Pictures of a size nobody has asked for yet are being made on the workers when the table is painted: the
// paint shows every card all the same, and exactly the picture it shows once everything has arrived.
TEST(TableView, ATablePaintedBeforeItsPicturesAreMadeShowsNoBlankCard)
{
    SmallTable t;
    FinishGlides(t.Lib);
    CardTableView view(t.Lib);
    view.SetTableColor(Green);
    const qreal dpr = 1.25;  // a ratio no other test paints at, so nothing can stand in
    view.SetTableScale(1.5);
    MakeCardArtInBackground(CardArtSizeFor(1.5, dpr));
    const QSize size(520, 460);
    const QImage early = Plain(PaintView(view, size, dpr));
    for (const int card : CardsInPaintOrder(t.Lib)) {
        const CardRecord& r = t.Lib.Cards[card];
        const QPoint middleOfStrip = QPointF((r.PicX * 1.5 + 50) * dpr, (r.PicY * 1.5 + 8) * dpr).toPoint();
        EXPECT_NE(QColor(early.pixel(middleOfStrip)), Green) << "card " << card;
    }
    ASSERT_TRUE(WaitForCardArt(&view));
    EXPECT_EQ(Plain(PaintView(view, size, dpr)), early);
}

// The first paint at a new scale shows the classic pictures stretched (no blank, no wait) and asks for the
// size's set for the table on the workers: once they are done every picture of it is there without the GUI
// thread having made one, and the paint is sharp again.
TEST(TableView, ANewScaleIsMadeOnTheWorkersAndThenPaintedSharp)
{
    SmallTable t;
    FinishGlides(t.Lib);
    CardTableView view(t.Lib);
    view.SetTableColor(Green);
    PrepareCardArt(1.0);
    view.SetTableScale(1.37);
    const CardArtSize size = CardArtSizeFor(1.37, 1.0);
    QImage image(600, 500, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    {
        QPainter p(&image);
        EXPECT_FALSE(view.PaintPicture(p, 1.0, QRect(0, 0, 600, 500))) << "stand-ins for the new size";
    }
    // Every pixel painted: what the stretched pictures were taken to hide is really hidden.
    int holes = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) holes += image.pixel(x, y) == QColor(Qt::magenta).rgba();
    EXPECT_EQ(holes, 0);
    for (const int card : CardsInPaintOrder(t.Lib)) {
        const CardRecord& r = t.Lib.Cards[card];
        EXPECT_NE(QColor(image.pixel(QPointF(r.PicX * 1.37 + 50, r.PicY * 1.37 + 8).toPoint())), Green) << card;
    }
    ASSERT_TRUE(WaitForCardArt(&view));
    for (int n = 1; n <= 52; ++n) EXPECT_FALSE(ReadyCardPixmap(CardArtKind::Face, n, size).isNull()) << n;
    // Of the backs, the table's (its cards' design 5, and design 2 as a mark): the other designs cost as much
    // as a dozen faces each and are not shown.
    for (int n = 1; n <= NumBackDesigns; ++n)
        EXPECT_EQ(KeptCardArt(CardArtKind::Back, n, size).Pixmap.isNull(), n != 5 && n != 2) << "back " << n;
    for (int n = 1; n <= NumSymbols; ++n) EXPECT_FALSE(ReadyCardPixmap(CardArtKind::Symbol, n, size).isNull());
    QPainter p(&image);
    EXPECT_TRUE(view.PaintPicture(p, 1.0, QRect(0, 0, 600, 500)));
}

// The steps of a resize show the pictures of the size before, scaled smoothly to the new size, and ask for
// nothing; once the size stays put its pictures are asked for and painted sharp. A step far from every size
// kept asks for its own at once.
TEST(TableView, AResizeShowsScaledStandInsAndAsksForPicturesOnceItStaysPut)
{
    SmallTable t;
    FinishGlides(t.Lib);
    CardTableView view(t.Lib);
    view.SetTableColor(Green);
    const qreal dpr = 1.5;  // a ratio of its own, so that only what this test makes is kept
    ASSERT_TRUE(PrepareCardArt(dpr));
    const QSize area(700, 600);
    view.SetTableScale(1.0);
    PaintView(view, area, dpr);
    for (const double factor : {1.04, 1.08, 1.12, 1.16}) {
        view.SetTableScale(factor);
        const QImage image = Plain(PaintView(view, area, dpr));
        const CardArtSize size = CardArtSizeFor(factor, dpr);
        SCOPED_TRACE(size.Width);
        EXPECT_TRUE(KeptCardArt(CardArtKind::Face, 40, size).Pixmap.isNull()) << "asked for while resizing";
        // The ace of spades at (90, 3), scaled as it is drawn, and back design 2 as a mark at (250, 3), scaled
        // once for the size: each from its classic picture scaled smoothly to the size.
        const struct {
            CardArtKind Kind;
            int Number, X, Y;
        } shown[] = {{CardArtKind::Face, 40, 90, 3}, {CardArtKind::Back, 2, 250, 3}};
        for (const auto& c : shown) {
            const QImage expected =
                CardPixmap(c.Kind, c.Number, dpr)
                    .toImage()
                    .scaled(size.Width, size.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32);
            const QPoint at = QPointF(c.X * factor * dpr, c.Y * factor * dpr).toPoint();
            const QRect middle(size.Width / 4, size.Height / 4, size.Width / 2, size.Height / 2);
            // Within a step of a channel: a stretch that is not smooth is off by a hundred at the lines.
            EXPECT_LE(MaxDifference(image.copy(middle.translated(at)), Plain(expected.copy(middle))), 2) << c.X;
        }
    }
    const CardArtSize settled = CardArtSizeFor(1.16, dpr);
    QTest::qWait(SizeSettleMs + 50);
    PaintView(view, area, dpr);
    ASSERT_TRUE(WaitForCardArt(&view));
    EXPECT_FALSE(KeptCardArt(CardArtKind::Face, 40, settled).Pixmap.isNull());
    EXPECT_TRUE(KeptCardArt(CardArtKind::Face, 40, CardArtSizeFor(1.08, dpr)).Pixmap.isNull());
    QImage sharp(area * dpr, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&sharp);
    EXPECT_TRUE(view.PaintPicture(p, dpr, QRect(QPoint(0, 0), area)));

    // A jump of a third within the settling time is a coarse step: the pictures it shows are asked for at
    // once, and the rest of the size's set once it stays put.
    view.SetTableScale(1.2);
    view.SetTableScale(1.6);
    PaintView(view, area, dpr);
    ASSERT_TRUE(WaitForCardArt(&view));
    const CardArtSize coarse = CardArtSizeFor(1.6, dpr);
    EXPECT_FALSE(KeptCardArt(CardArtKind::Face, 40, coarse).Pixmap.isNull());
    EXPECT_TRUE(KeptCardArt(CardArtKind::Face, 1, coarse).Pixmap.isNull()) << "not on the table";
    QTest::qWait(SizeSettleMs + 50);
    PaintView(view, area, dpr);
    ASSERT_TRUE(WaitForCardArt(&view));
    EXPECT_FALSE(KeptCardArt(CardArtKind::Face, 1, coarse).Pixmap.isNull());
}

// The small table shown in a view of 400 x 300 that fits the table to itself, its pictures made.
bool ShowFitted(CardTableView& view)
{
    view.SetTableColor(Green);
    view.OnResize = [&view] { view.FitToWidget(400, 300, 0.5, 3.0); };
    view.resize(400, 300);
    view.show();
    return QTest::qWaitForWindowExposed(&view) &&
           PrepareCardArt(CardArtSizeFor(view.TableFactor(), view.devicePixelRatioF()));
}

// The player resizes a shown table a little: even its first step asks for nothing, the table shows the
// stand-ins, and once the size stays put the pictures are made and painted without a paint of stand-ins
// between.
TEST(TableView, TheFirstStepOfAResizeWaitsUntilTheSizeStaysPut)
{
    SmallTable t;
    FinishGlides(t.Lib);
    CardTableView view(t.Lib);
    ASSERT_TRUE(ShowFitted(view));
    const qreal dpr = view.devicePixelRatioF();
    int paints = 0;
    view.OnPaint = [&] { ++paints; };
    view.repaint();
    view.resize(440, 330);
    const CardArtSize size = CardArtSizeFor(1.1, dpr);
    ASSERT_EQ(CardArtSizeFor(view.TableFactor(), dpr), size);
    view.repaint();
    ASSERT_TRUE(WaitForCardArt(&view));
    EXPECT_TRUE(KeptCardArt(CardArtKind::Face, 40, size).Pixmap.isNull()) << "asked for while resizing";
    const int before = paints;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !KeptCardArt(CardArtKind::Face, 40, size).Pixmap.isNull(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints > before; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, before + 1) << "painted once, with the pictures of the size";
    QImage image(view.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    EXPECT_TRUE(view.PaintPicture(p, dpr, view.rect()));
}

// A shown table resized far from every size kept (a window maximised) is painted sharp as soon as the
// pictures it shows are made, not only once the size has stayed put.
TEST(TableView, AJumpFarFromEverySizeKeptIsPaintedSharpAsItsPicturesCome)
{
    SmallTable t;
    FinishGlides(t.Lib);
    CardTableView view(t.Lib);
    ASSERT_TRUE(ShowFitted(view));
    const qreal dpr = view.devicePixelRatioF();
    view.repaint();
    std::vector<qint64> paints;
    QElapsedTimer since;
    view.OnPaint = [&] { paints.push_back(since.elapsed()); };
    since.start();
    view.resize(920, 690);
    const CardArtSize size = CardArtSizeFor(2.3, dpr);
    ASSERT_EQ(CardArtSizeFor(view.TableFactor(), dpr), size);
    view.repaint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !KeptCardArt(CardArtKind::Face, 40, size).Pixmap.isNull(); }, 5000));
    if (since.elapsed() >= SizeSettleMs) GTEST_SKIP() << "the pictures came too late to tell";
    const size_t before = paints.size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.size() > before; }, 5000));
    EXPECT_LT(paints.back(), SizeSettleMs) << "painted again only once the size stayed put";
}

TEST(TableView, InitializeDeckStartsThePicturesOfTheScreen)
{
    QWidget window;
    ASSERT_EQ(InitializeDeck(&window), 1);
    ASSERT_TRUE(WaitForCardArt(&window));
    const CardArtSize classic = CardArtSizeFor(1.0, window.devicePixelRatioF());
    EXPECT_FALSE(ReadyCardPixmap(CardArtKind::Face, 40, classic).isNull());
    EXPECT_FALSE(CanMakeCardArt(CardArtSize{0, 96, 1.0}));
}

}  // namespace
