// The card library's records and picture: card numbering, hit-testing on a fanned pile, dragging and
// glides.

#include <gtest/gtest.h>

#include "cardlib/cardlib.h"
#include "engine/consistency.h"
#include "tests/support/enginefixture.h"

using namespace enginetest;

TEST(CardLib, CardNumbering)
{
    struct Case {
        int Card, Rank, Suit, Color;
    };
    const Case cases[] = {
        {1, 1, 0, 0},   {13, 13, 0, 0}, {14, 1, 1, 1},  {33, 7, 2, 1}, {40, 1, 3, 0},
        {52, 13, 3, 0}, {53, 1, 0, 0},  {86, 8, 2, 1},  {104, 13, 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetCardValue(c.Card), c.Rank) << "card " << c.Card;
        EXPECT_EQ(GetCardSuit(c.Card), c.Suit) << "card " << c.Card;
        EXPECT_EQ(GetCardColor(c.Card), c.Color) << "card " << c.Card;
    }
}

namespace {

// A pile fanned 22 pixels apart at (100, 100): a, b covered, c on top.
struct FannedPile : testing::Test {
    CardLib Lib;
    const int A = 5, B = 18, C = 31;
    void SetUp() override
    {
        DealCard(Lib, A, 100, 100);
        DealCard(Lib, B, 100, 122);
        DealCard(Lib, C, 100, 144);
        AdjustCardBlocked(Lib, A, true);
        AdjustCardBlocked(Lib, B, true);
    }
};

}  // namespace

TEST_F(FannedPile, APressReportsTheCardWhoseVisiblePartIsUnderThePoint)
{
    struct Case {
        int X, Y, Card;
    };
    const Case cases[] = {
        {130, 200, C},  // the top card
        {130, 239, C},  // its last row of pixels
        {170, 144, C},  // its top-right corner
        {130, 105, A},  // the visible strip of a covered card
        {130, 143, B},
        {130, 240, 0},  // below the pile
        {171, 150, 0},  // right of it
        {99, 150, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InitDrag(Lib, c.X, c.Y), c.Card) << c.X << "," << c.Y;
        AbortDrag(Lib);
    }
}

TEST_F(FannedPile, ADisabledCardIsNeverPickedUp)
{
    SetCardDisabled(Lib, C, true);
    EXPECT_EQ(InitDrag(Lib, 130, 200), 0);
    EXPECT_EQ(InitDrag(Lib, 130, 105), A) << "the cards beneath stay enabled";
    AbortDrag(Lib);
    SetCardDisabled(Lib, C, false);
    EXPECT_EQ(InitDrag(Lib, 130, 200), C);
}

TEST_F(FannedPile, DoDragKeepsTheGrabOffsetAndLeavesTheRecord)
{
    ASSERT_EQ(InitDrag(Lib, 130, 160), C);  // grabbed 30 right and 16 below its corner
    DoDrag(Lib, 400, 300);
    EXPECT_EQ(Lib.Cards[C].PicX, 370);
    EXPECT_EQ(Lib.Cards[C].PicY, 284);
    EXPECT_EQ(GetCardX(Lib, C), 100);
    EXPECT_EQ(GetCardY(Lib, C), 144);
    EXPECT_TRUE(CardInMotion(Lib, C));
    EXPECT_EQ(CardsInPaintOrder(Lib).back(), C) << "the dragged card is painted on top";

    // A group keeps its fan while it follows the pointer, the grabbed card first.
    ASSERT_EQ(InitDrag(Lib, 110, 130), B);
    const int group[] = {B, C};
    BlockDrag(Lib, group, 2, 500, 50);
    EXPECT_EQ(Lib.Cards[B].PicX, 490);
    EXPECT_EQ(Lib.Cards[B].PicY, 42);
    EXPECT_EQ(Lib.Cards[C].PicX, 490);
    EXPECT_EQ(Lib.Cards[C].PicY, 64);
    EXPECT_EQ(CardsInPaintOrder(Lib), (std::vector<int>{A, B, C}));
}

// A release reports the uncovered card under the point, never the card being dragged nor a covered one.
TEST_F(FannedPile, EndDragReportsTheUncoveredCardUnderThePoint)
{
    // Another pile to the right whose top card is dragged onto this one.
    const int d = 44;
    DealCard(Lib, d, 300, 100);
    ASSERT_EQ(InitDrag(Lib, 330, 150), d);
    DoDrag(Lib, 130, 105);
    EXPECT_EQ(EndDrag(Lib, 130, 105), 0) << "over the covered strip of a only";
    ASSERT_EQ(InitDrag(Lib, 330, 150), d);
    DoDrag(Lib, 130, 200);
    EXPECT_EQ(EndDrag(Lib, 130, 200), C) << "over the top card, beneath the dragged picture";
    ASSERT_EQ(InitDrag(Lib, 330, 150), d);
    EXPECT_EQ(EndDrag(Lib, 330, 150), 0) << "the dragged card is never reported";

    // A covered card pictured above an uncovered one of another pile: the uncovered one is reported.
    const int u = 60, k = 70, k2 = 71;
    DealCard(Lib, u, 500, 100);
    DealCard(Lib, k, 500, 150);
    DealCard(Lib, k2, 500, 172);
    AdjustCardBlocked(Lib, k, true);
    EXPECT_EQ(CardAtPoint(Lib, 510, 160), k);
    ASSERT_EQ(InitDrag(Lib, 330, 150), d);
    EXPECT_EQ(EndDrag(Lib, 510, 160), u);
}

TEST(CardLib, GlidesChangeTheRecordAtOnceAndThePictureFollows)
{
    CardLib lib;
    lib.GlideMs = 100;
    DealCard(lib, 7, 10, 20);
    DealCard(lib, 8, 10, 20);
    ReturnDrag(lib, 7, 210, 320);
    ReturnDrag(lib, 8, 410, 20);
    EXPECT_EQ(GetCardX(lib, 7), 210);
    EXPECT_EQ(GetCardY(lib, 7), 320);
    EXPECT_EQ(lib.Cards[7].PicX, 10) << "the picture has not moved yet";
    EXPECT_TRUE(GlidesRunning(lib));
    EXPECT_TRUE(CardInMotion(lib, 7));

    AdvanceGlides(lib, 50);
    EXPECT_GT(lib.Cards[7].PicX, 10);
    EXPECT_LT(lib.Cards[7].PicX, 210);
    EXPECT_GT(lib.Cards[7].PicY, 20);
    EXPECT_LT(lib.Cards[7].PicY, 320);

    // A second move of a gliding card: FinishGlides settles every picture at its last recorded place.
    ReturnDrag(lib, 7, 5, 5);
    FinishGlides(lib);
    EXPECT_FALSE(GlidesRunning(lib));
    EXPECT_EQ(lib.Cards[7].PicX, 5);
    EXPECT_EQ(lib.Cards[7].PicY, 5);
    EXPECT_EQ(lib.Cards[8].PicX, 410);
    EXPECT_EQ(lib.Cards[8].PicY, 20);

    // Run to its end, a glide lands exactly.
    ReturnDrag(lib, 8, 100, 100);
    AdvanceGlides(lib, 60);
    AdvanceGlides(lib, 60);
    EXPECT_FALSE(GlidesRunning(lib));
    EXPECT_EQ(lib.Cards[8].PicX, 100);
    EXPECT_EQ(lib.Cards[8].PicY, 100);

    // Dealing a card that glides puts its picture at the new place at once.
    ReturnDrag(lib, 8, 300, 300);
    DealCard(lib, 8, 50, 60);
    EXPECT_FALSE(CardInMotion(lib, 8));
    EXPECT_EQ(lib.Cards[8].PicX, 50);
    EXPECT_EQ(lib.Cards[8].PicY, 60);
}

// With glides on, a deal and an auto-play chain are complete in the records at once; the pictures catch
// up, and finishing the glides leaves every picture on its record.
TEST(CardLib, GlidesInPlayAreVisualOnly)
{
    Table t;
    SetUpTable(t, 1);
    t.Lib.GlideMs = 120;
    t.Lib.GlideStaggerMs = 15;
    DealSeeded(t, 7);
    EXPECT_EQ(CheckTable(t, false), "");
    EXPECT_NE(CheckTable(t, true), "") << "the dealt cards are still on their way";
    EXPECT_EQ(PileCards(t, 1), (std::vector<int>{t.Deck[104], t.Deck[94], t.Deck[84], t.Deck[74]}));
    AdvanceGlides(t.Lib, 30);
    EXPECT_EQ(CheckTable(t, false), "");
    FinishGlides(t.Lib);
    EXPECT_EQ(CheckTable(t), "");

    const int blocker = Card(13, Clubs);
    Rig(t, {{1, {Card(1, Hearts), blocker}}, {2, {Card(2, Hearts)}}});
    t.AutoPlay = true;
    DragCardToPile(t, blocker, 5);
    EXPECT_EQ(PileCards(t, t.FirstFoundation), (std::vector<int>{Card(1, Hearts), Card(2, Hearts)}));
    EXPECT_TRUE(GlidesRunning(t.Lib));
    EXPECT_EQ(CheckTable(t, false), "");
    // The next press finishes them before it is handled.
    MouseDown(t, 5, 5);
    EXPECT_FALSE(GlidesRunning(t.Lib));
    EXPECT_EQ(CheckTable(t), "");
}
