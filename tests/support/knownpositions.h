#pragma once
// Positions rigged by hand whose answers are known, for the tests of whatever asks the solver (the table
// window, the command line): one move from a win, one that is lost, and one that AutoPlay loses and careful
// play wins. No test framework in here.

#include <array>
#include <vector>

#include "tests/support/enginefixture.h"

namespace knownpositions {

using enginetest::Card;
using enginetest::Layer;
using enginetest::Suit;

// Every suit home in both decks up to the given top ranks: clubs, diamonds, hearts, spades of the first
// deck, then of the second.
inline std::vector<Layer> Foundations(const Table& t, const std::array<int, 8>& tops)
{
    std::vector<Layer> layers;
    for (int f = 0; f < 8; ++f) {
        Layer home{t.FirstFoundation + f, {}, true};
        for (int rank = 1; rank <= tops[f]; ++rank) home.Cards.push_back(Card(rank, Suit(f % 4), f / 4));
        if (!home.Cards.empty()) layers.push_back(home);
    }
    return layers;
}

// Any game with at least three tableau piles: everything home but the King of spades of the first deck,
// which lies alone on tableau 3. The one winning move is that King to the fourth foundation.
inline void RigOneMoveFromAWin(Table& t)
{
    std::vector<Layer> layers = Foundations(t, {13, 13, 13, 12, 13, 13, 13, 13});
    layers.push_back({3, {Card(13, enginetest::Spades)}, true});
    enginetest::Rig(t, layers);
}

// Eight tableau piles built down by suit, no groups (rules 8,4,0,0,0). Hearts and spades of the first deck
// are home up to the 4; each 5 lies under its own 6, no top card fits on another and no pile can be emptied:
// lost, with AutoPlay on or off.
inline void RigLost(Table& t)
{
    std::vector<Layer> layers = Foundations(t, {13, 13, 4, 4, 13, 13, 13, 13});
    for (const Suit s : {enginetest::Hearts, enginetest::Spades}) {
        const int p = s == enginetest::Hearts ? 1 : 2;
        layers.push_back({p, {Card(5, s), Card(6, s)}, true});
        layers.push_back({p + 2, {Card(7, s), Card(9, s)}, true});
        layers.push_back({p + 4, {Card(8, s), Card(10, s), Card(11, s)}, true});
        layers.push_back({p + 6, {Card(12, s), Card(13, s)}, true});
    }
    enginetest::Rig(t, layers);
}

// Diplomat (game 11). The 5 of hearts of the second deck lies under its 6, whose only place is the 7 of
// spades still in the stock, once that 7 is on the 8 of hearts. AutoPlay sends the 7 home the moment it is
// turned up and the tableau is stuck; without AutoPlay the stock is turned, the 7 goes on the 8, and the game
// comes out.
inline void RigAutoPlayLoses(Table& t)
{
    using enginetest::Hearts;
    using enginetest::Spades;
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
    enginetest::Rig(t, layers);
}

}  // namespace knownpositions
