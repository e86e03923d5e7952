// Positions made by hand whose answers are known: one move from a win, lost because the cards that would free
// the piles lie under their own successors, and one that auto-play loses and careful play wins.

#include <gtest/gtest.h>

#include "solver/solve.h"
#include "tests/solver/plainsearch.h"
#include "tests/solver/replay.h"
#include "tests/support/enginefixture.h"

using namespace enginetest;
using namespace solvertest;

namespace {

// The cards of a foundation run from the Ace up to `top` in one suit and deck.
std::vector<int> RunUpTo(int top, Suit suit, int deck)
{
    std::vector<int> cards;
    for (int rank = 1; rank <= top; ++rank) cards.push_back(Card(rank, suit, deck));
    return cards;
}

// Every suit home in both decks, except what the caller leaves out: `tops` gives the top rank of each of the
// eight foundations in the order clubs, diamonds, hearts, spades of deck 0, then of deck 1.
std::vector<Layer> Foundations(const Table& t, const std::array<int, 8>& tops)
{
    std::vector<Layer> layers;
    for (int f = 0; f < 8; ++f)
        if (tops[f] > 0) layers.push_back({t.FirstFoundation + f, RunUpTo(tops[f], Suit(f % 4), f / 4), true});
    return layers;
}

SolveResult SolveTable(const Table& t)
{
    SolveBudget budget;
    budget.Seconds = 0;
    budget.Positions = 10'000'000;
    budget.TableBytes = 4 << 20;
    return Solve(PositionOf(t), budget);
}

TEST(KnownAnswers, OneMoveFromAWin)
{
    Table t;
    SetUpTable(t, 1);  // Forty Thieves
    std::vector<Layer> layers = Foundations(t, {13, 13, 13, 12, 13, 13, 13, 13});
    layers.push_back({3, {Card(13, Spades)}, true});
    Rig(t, layers);
    for (const bool autoPlay : {false, true}) {
        t.AutoPlay = autoPlay;
        const SolveResult r = SolveTable(t);
        ASSERT_EQ(r.Answer, Verdict::Winnable);
        // With auto-play on the table tidies up first: the King goes home by itself after the card is put back.
        const PlayerMove expected = autoPlay ? PlayerMove{3, 3, 1} : PlayerMove{3, t.FirstFoundation + 3, 1};
        EXPECT_EQ(r.Moves, std::vector<PlayerMove>(1, expected)) << "AutoPlay " << autoPlay;
        Table replay = t;
        EXPECT_EQ(PlayMoves(replay, r.Moves), "");
        EXPECT_TRUE(replay.GameOver);
    }
}

TEST(KnownAnswers, OneStockClickFromAWinWithAutoPlay)
{
    Table t;
    SetUpTable(t, 1);
    Rig(t, {});
    RigOneCardFromAWin(t);
    const SolveResult r = SolveTable(t);
    ASSERT_EQ(r.Answer, Verdict::Winnable);
    const std::vector<PlayerMove> click = {PlayerMove{t.StockPile, t.WastePile, 1}};
    EXPECT_EQ(r.Moves, click);
}

// Eight piles built down by suit, groups not moving. Hearts and spades of deck 0 are home up to the 4; each
// pile's top card needs a card that lies under another pile's top, or under itself: the 5 of hearts lies
// under the 6, the 5 of spades under the 6. No top card fits on another, no pile can be emptied.
void RigBuriedUnderSuccessors(Table& t)
{
    std::vector<Layer> layers = Foundations(t, {13, 13, 4, 4, 13, 13, 13, 13});
    for (const Suit s : {Hearts, Spades}) {
        const int p = s == Hearts ? 1 : 2;
        layers.push_back({p, {Card(5, s), Card(6, s)}, true});
        layers.push_back({p + 2, {Card(7, s), Card(9, s)}, true});
        layers.push_back({p + 4, {Card(8, s), Card(10, s), Card(11, s)}, true});
        layers.push_back({p + 6, {Card(12, s), Card(13, s)}, true});
    }
    Rig(t, layers);
}

TEST(KnownAnswers, LostWhenTheFreeingCardLiesUnderItsOwnSuccessor)
{
    Table t;
    SetUpTable(t, 0, GameRules{8, 4, 0, 0, 0});
    RigBuriedUnderSuccessors(t);
    for (const bool autoPlay : {false, true}) {
        t.AutoPlay = autoPlay;
        EXPECT_EQ(SolveTable(t).Answer, Verdict::NotWinnable) << "AutoPlay " << autoPlay;
        EXPECT_EQ(PlainSolve(t, 100000), PlainAnswer::NotWinnable);
    }
    // The same piles with the 6 of hearts under its 5: the 5 goes home, and everything follows.
    t.AutoPlay = false;
    RigBuriedUnderSuccessors(t);
    LiftCard(t, Card(6, Hearts), false);
    LiftCard(t, Card(5, Hearts), false);
    PlaceCard(t, Card(6, Hearts), 1, false);
    PlaceCard(t, Card(5, Hearts), 1, false);
    const SolveResult r = SolveTable(t);
    ASSERT_EQ(r.Answer, Verdict::Winnable);
    EXPECT_EQ(PlayMoves(t, r.Moves), "");
    EXPECT_TRUE(t.GameOver);
}

// Diplomat (eight piles built down regardless of suit, groups not moving). The 5 of hearts of deck 1 lies under
// its 6, and the only place that 6 could go is the 7 of spades still in the stock, which would have to be put
// on the 8 of hearts first. Auto-play sends that 7 home the moment it is turned up, and the tableau is stuck;
// without auto-play the 7 goes on the 8, the 6 on the 7, and the game comes out.
void RigAutoPlayLoses(Table& t)
{
    std::vector<Layer> layers = Foundations(t, {13, 13, 6, 6, 13, 13, 4, 13});
    layers.push_back({t.StockPile, {Card(7, Spades)}, false});
    layers.push_back({1, {Card(5, Hearts, 1), Card(6, Hearts, 1)}, true});
    layers.push_back({2, {Card(7, Hearts), Card(9, Hearts, 1), Card(8, Hearts)}, true});
    layers.push_back({3, {Card(7, Hearts, 1), Card(9, Hearts), Card(10, Hearts)}, true});
    layers.push_back({4, {Card(8, Hearts, 1), Card(11, Hearts), Card(10, Hearts, 1)}, true});
    layers.push_back({5, {Card(8, Spades), Card(9, Spades), Card(10, Spades)}, true});
    layers.push_back({6, {Card(11, Hearts, 1), Card(13, Hearts), Card(12, Hearts)}, true});
    layers.push_back({7, {Card(11, Spades), Card(13, Hearts, 1), Card(12, Hearts, 1)}, true});
    layers.push_back({8, {Card(13, Spades), Card(12, Spades)}, true});
    Rig(t, layers);
}

TEST(KnownAnswers, AutoPlayLosesWhatCarefulPlayWins)
{
    Table t;
    SetUpTable(t, 11);
    RigAutoPlayLoses(t);
    t.AutoPlay = true;
    EXPECT_EQ(SolveTable(t).Answer, Verdict::NotWinnable);
    EXPECT_EQ(PlainSolve(t, 200000), PlainAnswer::NotWinnable);

    t.AutoPlay = false;
    const SolveResult r = SolveTable(t);
    ASSERT_EQ(r.Answer, Verdict::Winnable);
    ASSERT_GE(r.Moves.size(), 2u);
    // The stock first, then its 7 onto the 8 of hearts.
    EXPECT_EQ(r.Moves[0], (PlayerMove{t.StockPile, t.WastePile, 1}));
    EXPECT_EQ(r.Moves[1], (PlayerMove{t.WastePile, 2, 1}));
    EXPECT_EQ(PlayMoves(t, r.Moves), "");
    EXPECT_TRUE(t.GameOver);
}

}  // namespace
