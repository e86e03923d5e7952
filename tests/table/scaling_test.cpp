// The table scaled to its window, driven as a player drives it: at the classic size every pixel is the
// unscaled table's, with the toolbar or without; at twice the size every pile at twice its place, and a drag in pixels
// lands as the same drag in units; the window resized in the middle of a drag and of the deal's glides; a position kept
// at one size coming back at another.

#include <gtest/gtest.h>
#include <QAction>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "engine/consistency.h"
#include "engine/moves.h"
#include "persistence/keys.h"
#include "table/placement.h"
#include "tests/support/enginefixture.h"
#include "tests/support/programfixture.h"
#include "ui/gameform.h"

namespace {

struct Scaling : ::testing::Test {
    ProgramFixture F;
    Table& T = F.Prog.Game;
    CardLib& Pic = F.Prog.Window->Picture;

    GameForm& Form() { return *F.Prog.Form; }
    CardTableView& View() { return *Form().Table; }

    // The pixel of a table point.
    QPoint Pixel(int x, int y) { return View().ToPixels(QRect(x, y, 1, 1)).center(); }
    QPoint Pixel(enginetest::Point p) { return Pixel(p.X, p.Y); }

    // Makes the table area the given size by resizing the window round it.
    void ResizeTable(int width, int height)
    {
        const QSize chrome = Form().size() - View().size();
        Form().resize(QSize(width, height) + chrome);
        QCoreApplication::processEvents();
        ASSERT_EQ(View().size(), QSize(width, height));
        // The piles are laid out for the new size at once: the table in units, scaled, fills the widget
        // across or down and fits inside it both ways.
        const double f = View().TableFactor();
        EXPECT_LE(T.ClientWidth * f, width + 1e-6);
        EXPECT_LE(T.ClientHeight * f, height + 1e-6);
        EXPECT_TRUE(width - T.ClientWidth * f < f || height - T.ClientHeight * f < f)
            << T.ClientWidth << " x " << T.ClientHeight << " at " << f << " in " << width << " x " << height;
        EXPECT_EQ(T.Piles[T.LastTableau].Bottom, T.ClientHeight);
    }

    // A tableau top card that another tableau pile's top card takes, in a seeded deal.
    bool DealWithMove(int& from, int& to)
    {
        for (int seed = 1; seed < 200; ++seed) {
            F.Prog.Window->FirstDeal = static_cast<uint32_t>(seed);
            Form().mnuNew->trigger();
            if (enginetest::FindTableauMove(T, from, to)) return true;
        }
        return false;
    }

    // Every card of the table lies inside the table area, and the table inside the widget.
    void ExpectEveryPileInside()
    {
        for (int p = 1; p <= T.NumPiles; ++p) {
            const Pile& pile = T.Piles[p];
            EXPECT_LE(pile.Right, T.ClientWidth) << "pile " << p;
            EXPECT_LE(pile.Top + CardHeight, T.ClientHeight) << "pile " << p;
            EXPECT_TRUE(View().rect().contains(
                View().ToPixels(QRect(pile.Left, pile.Top, CardWidth, CardHeight)).adjusted(1, 1, -1, -1)))
                << "pile " << p;
        }
    }
};

// The piles where the written layout puts them for the table's present size.
std::vector<Pile> LaidOut(const Table& t)
{
    Position fresh = t;
    SetUpPiles(fresh);
    return fresh.Piles;
}

TEST_F(Scaling, AtTheClassicSizeThePictureIsTheUnscaledTablesPixelForPixel)
{
    F.Open(1);
    F.EndPaintHold();
    QCoreApplication::processEvents();
    const QSize classic(840, 640 - Form().menuBar()->sizeHint().height());
    ASSERT_EQ(View().size(), classic);
    EXPECT_EQ(View().TableFactor(), 1.0);
    EXPECT_EQ(View().TableOffset(), QPointF(0, 0));
    EXPECT_EQ(QSize(T.ClientWidth, T.ClientHeight), classic);
    const QImage scaled = View().grab().toImage();

    Form().mnuScaleCards->trigger();
    ASSERT_FALSE(Form().mnuScaleCards->isChecked());
    EXPECT_EQ(QSize(T.ClientWidth, T.ClientHeight), classic);
    EXPECT_EQ(View().grab().toImage(), scaled);
    EXPECT_EQ(CheckTable(T), "");

    // Without the toolbar the table is the same, scaled or not.
    for (QAction* option : {Form().mnuToolbar, Form().mnuScaleCards}) {
        option->trigger();
        QCoreApplication::processEvents();
        ASSERT_EQ(View().size(), classic);
        EXPECT_EQ(View().TableFactor(), 1.0);
        EXPECT_EQ(View().grab().toImage(), scaled);
    }
    ASSERT_FALSE(Form().Toolbar->isVisible());
}

// The window is made as small as half the classic table: the cards shrink to half their size and every pile
// stays where the classic layout has it, in units; smaller than that the window does not go.
TEST_F(Scaling, TheWindowShrinksToHalfTheClassicSizeAndTheCardsWithIt)
{
    F.Open(1);
    F.EndPaintHold();
    const QSize classic = View().size();
    ASSERT_EQ(View().TableFactor(), 1.0);
    const QSize half((classic.width() + 1) / 2, (classic.height() + 1) / 2);
    EXPECT_EQ(View().minimumSize(), half);
    ResizeTable(half.width(), half.height());
    EXPECT_NEAR(View().TableFactor(), 0.5, 0.002);
    EXPECT_EQ(T.ClientWidth, classic.width());
    EXPECT_NEAR(T.ClientHeight, classic.height(), 1);
    ExpectEveryPileInside();
    const int card = TopCard(T, T.FirstTableau);
    const QRect shown = View().ToPixels(QRect(GetCardX(Pic, card), GetCardY(Pic, card), CardWidth, CardHeight));
    EXPECT_NEAR(shown.width(), CardWidth / 2.0, 3);
    EXPECT_NEAR(shown.height(), CardHeight / 2.0, 3);
    // The status bar shows what it has room for whole, the stock and the foundations first and the time
    // always: no number cut short.
    QCoreApplication::processEvents();
    for (QLabel* field : std::initializer_list<QLabel*>{Form().lblStock, Form().lblFoundations, Form().lblMoves,
                                                        Form().lblTime, Form().lblDeal, Form().lblWinnable}) {
        SCOPED_TRACE(field->text().toStdString());
        const bool shown = field->isVisible() && field->width() > 0;
        const bool first =
            field == Form().lblStock || field == Form().lblFoundations || field == static_cast<QLabel*>(Form().lblTime);
        EXPECT_TRUE(shown || !first);
        EXPECT_TRUE(!shown || field->width() >= field->sizeHint().width());
    }

    const QSize chrome = Form().size() - View().size();
    Form().resize(QSize(half.width() / 2, half.height() / 2) + chrome);
    QCoreApplication::processEvents();
    EXPECT_EQ(View().size(), half);
    EXPECT_EQ(CheckTable(T), "");
}

// A long pile in a small window keeps every card's index inside the table: scaled at half the classic size,
// and unscaled on a screen shorter than the classic window.
TEST_F(Scaling, ALongPileInASmallWindowKeepsEveryIndexInsideTheTable)
{
    struct Case {
        const char* Name;
        bool Scaled;
        ScreenSize Screen;
        int Cards;
    };
    for (const Case c :
         {Case{"scaled to half the size", true, {1280, 800}, 30}, Case{"unscaled and short", false, {1280, 480}, 16}}) {
        SCOPED_TRACE(c.Name);
        F.ScreenNow = c.Screen;
        ASSERT_TRUE(WriteIni(F.Prog.Files, "Global", "ScaleCards", c.Scaled ? "-1" : "0"));
        F.Open(1);
        ASSERT_NE(F.Prog.Form, nullptr);
        F.EndPaintHold();
        if (c.Scaled) {
            const QSize classic = View().size();
            ResizeTable(classic.width() / 2 + 1, classic.height() / 2 + 1);
        } else {
            ASSERT_LT(T.ClientHeight, 500);
        }
        std::vector<int> run;
        for (int card = 1; card <= c.Cards; ++card) run.push_back(card);
        enginetest::Rig(T, {{T.FirstTableau, run}});
        QCoreApplication::processEvents();
        EXPECT_EQ(CheckTable(T), "");
        const Pile& pile = T.Piles[T.FirstTableau];
        for (int n = 1; n <= pile.CardCount; ++n) {
            const QRect index =
                View().ToPixels(QRect(CardPositionX(T, pile, n), CardPositionY(T, pile, n), CardWidth, IndexStep));
            EXPECT_TRUE(View().rect().contains(index)) << "card " << n << " at " << index.y();
            if (n < pile.CardCount) {
                EXPECT_GE(CardPositionY(T, pile, n + 1) - CardPositionY(T, pile, n), IndexStep) << "card " << n;
            }
        }
        Form().close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// At twice the classic size the table in units is the classic one, each pile at twice its place; a drag in
// pixels there ends as the same drag in units does at the classic size.
TEST_F(Scaling, AtTwiceTheSizePilesLieAtTwiceTheirPlacesAndADragLandsAsAtTheClassicSize)
{
    F.Open(1);
    int from = 0, to = 0;
    ASSERT_TRUE(DealWithMove(from, to));
    const int card = TopCard(T, from), onto = TopCard(T, to);
    const enginetest::Point grab = enginetest::GrabPoint(T, card), drop = enginetest::DropPoint(T, to);
    enginetest::ShownTable atOne(T);  // the same deal, played in units at the classic size
    enginetest::DragTo(atOne, grab, drop);

    const QSize classic = View().size();
    ResizeTable(classic.width() * 2, classic.height() * 2);
    EXPECT_EQ(View().TableFactor(), 2.0);
    EXPECT_EQ(QSize(T.ClientWidth, T.ClientHeight), classic);
    for (const int c : {card, onto, TopCard(T, T.StockPile), TopCard(T, T.WastePile)}) {
        const QRect pixels = View().ToPixels(QRect(GetCardX(Pic, c), GetCardY(Pic, c), CardWidth, CardHeight));
        EXPECT_EQ(pixels.adjusted(1, 1, -1, -1),
                  QRect(2 * GetCardX(Pic, c), 2 * GetCardY(Pic, c), 2 * CardWidth, 2 * CardHeight))
            << "card " << c;
    }
    const QPoint a(2 * grab.X + 1, 2 * grab.Y + 1), b(2 * drop.X + 1, 2 * drop.Y + 1);
    QTest::mousePress(&View(), Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseMove(&View(), (a + b) / 2);
    QTest::mouseMove(&View(), b);
    QTest::mouseRelease(&View(), Qt::LeftButton, Qt::NoModifier, b);
    EXPECT_EQ(TopCard(T, to), card);
    EXPECT_EQ(enginetest::Snapshot(T), enginetest::Snapshot(atOne));
    EXPECT_EQ(T.UndoList, atOne.UndoList);
    EXPECT_EQ(CheckTable(T), "");
}

// The window grows and shrinks while a card is held: the card stays under the pointer, by the point it was
// grabbed at, and lands where the same drop lands on the new layout; a card let go over the bare table goes
// home to its pile's new place.
TEST_F(Scaling, AResizeInTheMiddleOfADragKeepsTheCardUnderThePointer)
{
    F.Open(1);
    int from = 0, to = 0;
    ASSERT_TRUE(DealWithMove(from, to));
    const int card = TopCard(T, from), other = TopCard(T, to);
    const QSize classic = View().size();
    struct Round {
        QSize Table;
        bool Lands;
    };
    for (const Round r : {Round{{1500, 900}, false}, Round{{classic.width() + 40, classic.height() + 300}, true}}) {
        SCOPED_TRACE(r.Table.width());
        const enginetest::Point grab = enginetest::GrabPoint(T, card);
        const QPoint by(grab.X - GetCardX(Pic, card), grab.Y - GetCardY(Pic, card));
        const QPoint pressed = Pixel(grab), held = pressed + QPoint(40, 90);
        QTest::mousePress(&View(), Qt::LeftButton, Qt::NoModifier, pressed);
        QTest::mouseMove(&View(), held);
        ASSERT_TRUE(Holding(T));
        ResizeTable(r.Table.width(), r.Table.height());
        EXPECT_EQ(View().ToTable(held) - QPoint(int(Pic.Cards[card].PicX), int(Pic.Cards[card].PicY)), by)
            << "the card is held by the point it was grabbed at";
        EXPECT_EQ(T.Piles[from].Left, LaidOut(T)[from].Left);
        const QPoint release = r.Lands ? Pixel(enginetest::DropPoint(T, to)) : QPoint(2, View().height() - 2);
        QTest::mouseMove(&View(), release);
        QTest::mouseRelease(&View(), Qt::LeftButton, Qt::NoModifier, release);
        EXPECT_EQ(PileOfCard(T, card), r.Lands ? to : from);
        EXPECT_EQ(GetCardX(Pic, card), r.Lands ? GetCardX(Pic, other) : T.Piles[from].Left);
        EXPECT_EQ(CheckTable(T), "");
    }
}

// Resized while the deal glides onto the table: the glides go on to the piles' new places, and the table ends
// as the layout of its new size with every card once.
TEST_F(Scaling, AResizeWhileTheDealGlidesLandsEveryCardOnItsPilesNewPlace)
{
    F.Prog.Window->GlideMs = 110;
    F.Prog.Window->GlideStaggerMs = 14;
    F.Open(3);
    Form().mnuNew->trigger();
    AdvanceGlides(Pic, 200);
    ASSERT_TRUE(GlidesRunning(Pic));
    ResizeTable(1400, 820);
    EXPECT_EQ(CheckTable(T, false), "");
    while (GlidesRunning(Pic)) AdvanceGlides(Pic, 15);
    EXPECT_EQ(CheckTable(T), "");
    const std::vector<Pile> want = LaidOut(T);
    for (int p = 1; p <= T.NumPiles; ++p) {
        EXPECT_EQ(std::tie(T.Piles[p].Left, T.Piles[p].Top), std::tie(want[p].Left, want[p].Top)) << "pile " << p;
        for (int n = 1; n <= T.Piles[p].CardCount; ++n)
            EXPECT_EQ(GetCardY(Pic, T.Piles[p].Cards[n]), CardPositionY(T, T.Piles[p], n));
    }
    ExpectEveryPileInside();
}

// A position kept in a large window comes back in a classic one with the same cards on the same piles in the
// same order and the same history, laid out for the size it comes back at; and one kept at the classic size
// comes back in a maximised window.
TEST_F(Scaling, APositionKeptAtOneSizeComesBackExactlyAtAnother)
{
    F.ScreenNow = {800, 800};  // the offscreen platform's screen, which a maximised window fills
    Players& r = F.Prog.Roster;
    r.NumPlayers = 1;
    r.PlayerNames = {"", "Ann"};
    r.PlayerSaving = {0, -1};
    r.PlayerStats = {0, 0};
    struct Case {
        QSize SavedAt;  // empty: the classic size
        bool BackMaximised;
    };
    for (const Case c : {Case{QSize(1700, 950), false}, Case{QSize(), true}}) {
        SCOPED_TRACE(c.BackMaximised);
        F.Open(1);
        ASSERT_NE(F.Prog.Form, nullptr);
        int from = 0, to = 0;
        ASSERT_TRUE(DealWithMove(from, to));
        if (!c.SavedAt.isEmpty()) ResizeTable(c.SavedAt.width(), c.SavedAt.height());
        enginetest::DragCardToPile(T, TopCard(T, from), to);
        const QSize savedAt(T.ClientWidth, T.ClientHeight);
        const std::vector<HistoryEntry> undo = T.UndoList;
        std::vector<std::vector<int>> piles;
        std::vector<int> faces;
        for (int p = 1; p <= T.NumPiles; ++p) piles.push_back(enginetest::PileCards(T, p));
        for (int card = 1; card <= 104; ++card) faces.push_back(IsFaceUp(T, card));
        Form().close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(WriteIni(F.Prog.Files, "Global", "State", c.BackMaximised ? "2" : "0"));
        // The size it was left at forgotten: the table opens as a first one does.
        ASSERT_TRUE(DeleteKey(F.Prog.Files, Keys::Width));
        ASSERT_TRUE(DeleteKey(F.Prog.Files, Keys::Height));

        F.Open(1);
        ASSERT_NE(F.Prog.Form, nullptr);
        QCoreApplication::processEvents();
        EXPECT_EQ(Form().isMaximized(), c.BackMaximised);
        EXPECT_NE(QSize(T.ClientWidth, T.ClientHeight), savedAt);
        for (int p = 1; p <= T.NumPiles; ++p) EXPECT_EQ(enginetest::PileCards(T, p), piles[p - 1]) << "pile " << p;
        for (int card = 1; card <= 104; ++card) EXPECT_EQ(IsFaceUp(T, card), faces[card - 1]) << card;
        EXPECT_EQ(T.UndoList, undo);
        const std::vector<Pile> want = LaidOut(T);
        for (int p = 1; p <= T.NumPiles; ++p)
            EXPECT_EQ(std::tie(T.Piles[p].Left, T.Piles[p].Top), std::tie(want[p].Left, want[p].Top)) << "pile " << p;
        EXPECT_EQ(CheckTable(T), "");
        ExpectEveryPileInside();
        Form().close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(WriteIni(F.Prog.Files, "Global", "State", "0"));
    }
}

}  // namespace

namespace {

// The window rules over a table of screens and states: the window opens inside the screen's available
// area, scaled up to about three quarters of its height on a large screen, scaled down where the classic
// size does not fit (to half of it before a game the screen check knows is refused), at the size the player
// left it at (no smaller than an unscaled table's cards need), maximised when it was, and every pile inside
// it.
TEST(TableWindow, OpensInsideTheScreenScaledToFitWithEveryPileInside)
{
    struct Case {
        const char* Name;
        ScreenSize Screen;
        int Game;
        GameRules Rules;
        std::vector<std::pair<const char*, const char*>> Stored;  // keys of Global
        bool Opens;
        double LeastFactor, MostFactor;
        bool Maximised;
        QSize Size;  // the window's, where the test knows it
    };
    const int twips = 15;
    const std::string small = std::to_string(640 * twips), smallH = std::to_string(480 * twips);
    const std::string large = std::to_string(1000 * twips), largeH = std::to_string(700 * twips);
    const Case cases[] = {
        {"1920 x 1080", {1920, 1080, {0, 0, 1920, 1050}}, 1, {}, {}, true, 1.1, 1.2, false, {}},
        {"a stored size on 1920 x 1080",
         {1920, 1080, {0, 0, 1920, 1050}},
         1,
         {},
         {{"Width", large.c_str()}, {"Height", largeH.c_str()}},
         true,
         1,
         1.1,
         false,
         {1000, 700}},
        {"2x on 1920 x 1080", {960, 540, {0, 24, 960, 516}}, 1, {}, {}, true, 0.7, 0.75, false, {}},
        {"13 piles in the small window left",
         {1280, 1024},
         0,
         {13, 4, 0, 0, 0},
         {{"Width", small.c_str()}, {"Height", smallH.c_str()}},
         true,
         0.6,
         0.62,
         false,
         {640, 480}},
        {"13 piles unscaled after a small window",
         {1280, 1024},
         0,
         {13, 4, 0, 0, 0},
         {{"Width", small.c_str()}, {"Height", smallH.c_str()}, {"ScaleCards", "0"}},
         true,
         1,
         1,
         false,
         {}},
        {"13 piles unscaled on 1024 x 768 after a small window",
         {1024, 768},
         0,
         {13, 4, 0, 0, 0},
         {{"Width", small.c_str()}, {"Height", smallH.c_str()}, {"ScaleCards", "0"}},
         true,
         1,
         1,
         false,
         {}},
        {"10 piles on 640 x 480", {640, 480}, 1, {}, {}, true, 0.74, 0.78, false, {}},
        {"10 piles on 640 x 480 unscaled", {640, 480}, 1, {}, {{"ScaleCards", "0"}}, false, 0, 0, false, {}},
        {"10 piles on 600 x 400", {600, 400}, 1, {}, {}, true, 0.6, 0.65, false, {}},
        {"10 piles on 400 x 300", {400, 300}, 1, {}, {}, true, 0.42, 0.45, false, {}},
        {"10 piles on 380 x 280", {380, 280}, 1, {}, {}, false, 0, 0, false, {}},
        {"12 piles on 1000 x 800", {1000, 800}, 7, {}, {}, true, 1, 1, false, {}},
        {"maximised on reopening", {800, 800}, 1, {}, {{"State", "2"}}, true, 1, 1.5, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ProgramFixture f;
        f.ScreenNow = c.Screen;
        for (const auto& [key, value] : c.Stored) ASSERT_TRUE(WriteIni(f.Prog.Files, "Global", key, value));
        f.Prog.Game.Rules = c.Rules;
        f.Open(c.Game);
        ASSERT_EQ(f.Prog.Form != nullptr, c.Opens);
        if (!c.Opens) {
            ASSERT_EQ(f.Boxes.Asked.size(), 1u);
            EXPECT_EQ(f.Boxes.Asked[0].Title, "Sorry!");
            EXPECT_TRUE(
                f.Boxes.Asked[0].Text.startsWith("Forty Thieves requires a screen resolution of at least 800 x 600."));
            continue;
        }
        QCoreApplication::processEvents();
        GameForm& form = *f.Prog.Form;
        const Table& t = f.Prog.Game;
        CardTableView& view = *form.Table;
        EXPECT_EQ(form.isMaximized(), c.Maximised);
        const ScreenArea room = AvailableArea(c.Screen);
        if (!c.Maximised) {
            EXPECT_LE(form.width(), room.Width);
            EXPECT_LE(form.height(), room.Height);
            EXPECT_GE(form.x(), room.Left);
            EXPECT_GE(form.y(), room.Top);
        }
        EXPECT_GE(view.TableFactor(), c.LeastFactor);
        EXPECT_LE(view.TableFactor(), c.MostFactor);
        if (c.Size.width() > 0) {
            EXPECT_EQ(form.width(), c.Size.width());
        }
        if (c.Size.height() > 0) {
            EXPECT_EQ(form.height(), c.Size.height());
        }
        // A first table scaled up takes about three quarters of the available height.
        if (c.Stored.empty() && view.TableFactor() > 1) {
            EXPECT_NEAR(form.height(), 0.75 * room.Height, 2);
        }
        EXPECT_LE(view.minimumWidth(), view.width());
        EXPECT_LE(view.minimumHeight(), view.height());
        // The first deal is for the size the window has, maximised or not.
        EXPECT_EQ(t.ClientWidth, static_cast<int>(std::floor(view.width() / view.TableFactor() + 1e-9)));
        EXPECT_EQ(t.ClientHeight, static_cast<int>(std::floor(view.height() / view.TableFactor() + 1e-9)));
        if (t.Rules.NumTableaus == 13) {
            EXPECT_GE(t.ClientWidth, 14 * (CardWidth + 4) * 0.97);
            EXPECT_GE(t.ClientHeight, ThirteenPileHeight - form.menuBar()->sizeHint().height() - 1);
        }
        const auto everyPileInside = [&] {
            for (int p = 1; p <= t.NumPiles; ++p) {
                const Pile& pile = t.Piles[p];
                const QRect at =
                    view.ToPixels(QRect(pile.Left, pile.Top, CardWidth, CardHeight)).adjusted(1, 1, -1, -1);
                EXPECT_TRUE(view.rect().contains(at)) << "pile " << p;
            }
            EXPECT_EQ(CheckTable(t), "");
        };
        everyPileInside();
        if (c.Maximised) {
            // Restored, the window takes its classic size, and the piles come along.
            form.showNormal();
            QCoreApplication::processEvents();
            EXPECT_FALSE(form.isMaximized());
            EXPECT_EQ(form.width(), 790);
            everyPileInside();
        }
    }
}

}  // namespace
