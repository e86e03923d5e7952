#pragma once
// Small positions for the tests: most cards already home, the few left spread at random over the tableau, the
// waste and the stock, some face down, the foundations in any order. Small enough for a plain exhaustive
// search, tight enough (a crowded tableau, cards buried in the waste) that many cannot be won.

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "tests/support/enginefixture.h"

namespace solvertest {

// Lays out an endgame with `left` cards not home on a table already set up for its rules; the first of them
// go one to each tableau pile.
inline void RigEndgame(Table& t, std::mt19937_64& rng, int left, bool autoPlay)
{
    using enginetest::Layer;
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    // Eight runs, one per suit and deck, all complete; then cards come off the tops at random, most of them
    // off two or three runs, so that long stretches of a suit are left to untangle.
    std::array<int, 8> height;
    height.fill(13);
    const int favoured[3] = {below(8), below(8), below(8)};
    for (int k = 0; k < left;) {
        const int run = below(10) < 8 ? favoured[below(3)] : below(8);
        if (height[run] == 0) continue;
        --height[run];
        ++k;
    }
    std::vector<int> loose;  // card numbers not home
    std::array<int, 8> order{0, 1, 2, 3, 4, 5, 6, 7};
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<Layer> layers;
    for (int f = 0; f < 8; ++f) {
        const int run = order[f], deck = run / 4, suit = run % 4;
        Layer home{t.FirstFoundation + f, {}, true};
        for (int rank = 1; rank <= 13; ++rank) {
            const int card = deck * 52 + suit * 13 + rank;
            (rank <= height[run] ? home.Cards : loose).push_back(card);
        }
        if (!home.Cards.empty()) layers.push_back(home);
    }
    std::shuffle(loose.begin(), loose.end(), rng);
    const int piles = t.LastTableau - t.FirstTableau + 1;
    std::vector<std::vector<int>> tableau(piles);
    Layer waste{t.WastePile, {}, true}, stock{t.StockPile, {}, false};
    // Every tableau pile gets a card first, so that no pile starts empty.
    for (size_t k = 0; k < loose.size(); ++k) {
        const int card = loose[k];
        if (k < static_cast<size_t>(piles)) {
            tableau[k].push_back(card);
            continue;
        }
        const int where = below(100);
        if (where < 45)
            waste.Cards.push_back(card);
        else if (where < 65)
            stock.Cards.push_back(card);
        else
            tableau[below(2)].push_back(card);  // two piles take the rest, stacked
    }
    // Mostly low cards under high ones: each card then lies on the cards that must go home before it.
    auto rank = [](int card) { return (card - 1) % 13; };
    auto climb = [&](std::vector<int>& cards) {
        if (below(10) < 7)
            std::stable_sort(cards.begin(), cards.end(), [&](int a, int b) { return rank(a) < rank(b); });
    };
    climb(waste.Cards);
    for (int i = 0; i < 2 && i < piles; ++i) climb(tableau[i]);
    if (!stock.Cards.empty()) layers.push_back(stock);
    if (!waste.Cards.empty()) layers.push_back(waste);
    for (int i = 0; i < piles; ++i) {
        const std::vector<int>& cards = tableau[i];
        if (cards.empty()) continue;
        // Face-down cards lie at the bottom, as dealt; now and then the top one too, waiting to be turned up.
        int down = 0;
        if (t.Rules.NumFace > 0) down = below(static_cast<int>(cards.size()) + (below(8) == 0 ? 1 : 0));
        if (down > 0) layers.push_back(Layer{t.FirstTableau + i, {cards.begin(), cards.begin() + down}, false});
        if (down < static_cast<int>(cards.size()))
            layers.push_back(Layer{t.FirstTableau + i, {cards.begin() + down, cards.end()}, true});
    }
    enginetest::Rig(t, layers);
    t.AutoPlay = autoPlay;
}

// Lays out a tangle: two suits of both decks home only to a middle rank, the rest of them shuffled over the
// tableau, two or three cards on every pile, a few on the waste and the stock; every other card home. The
// tableau is full, so a card can only move onto a card of its own two suits: often nothing can be untangled.
inline void RigTangle(Table& t, std::mt19937_64& rng, bool autoPlay)
{
    using enginetest::Layer;
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    const int first = below(4), second = (first + 1 + below(3)) % 4;
    std::vector<Layer> layers;
    std::vector<int> loose;
    for (int f = 0; f < 8; ++f) {
        const int deck = f / 4, suit = f % 4;
        const int height = suit == first || suit == second ? 4 + below(6) : 13;
        Layer home{t.FirstFoundation + f, {}, true};
        for (int rank = 1; rank <= 13; ++rank)
            (rank <= height ? home.Cards : loose).push_back(deck * 52 + suit * 13 + rank);
        if (!home.Cards.empty()) layers.push_back(home);
    }
    std::shuffle(loose.begin(), loose.end(), rng);
    const int piles = t.LastTableau - t.FirstTableau + 1;
    std::vector<std::vector<int>> tableau(piles);
    Layer waste{t.WastePile, {}, true}, stock{t.StockPile, {}, false};
    for (size_t k = 0; k < loose.size(); ++k) {
        const int card = loose[k];
        if (k < 2 * static_cast<size_t>(piles))
            tableau[k % piles].push_back(card);
        else if (below(3) == 0)
            (below(2) ? waste : stock).Cards.push_back(card);
        else
            tableau[below(piles)].push_back(card);
    }
    if (!stock.Cards.empty()) layers.push_back(stock);
    if (!waste.Cards.empty()) layers.push_back(waste);
    for (int i = 0; i < piles; ++i) {
        const std::vector<int>& cards = tableau[i];
        if (cards.empty()) continue;
        const int down = t.Rules.NumFace > 0 ? below(static_cast<int>(cards.size())) : 0;
        if (down > 0) layers.push_back(Layer{t.FirstTableau + i, {cards.begin(), cards.begin() + down}, false});
        layers.push_back(Layer{t.FirstTableau + i, {cards.begin() + down, cards.end()}, true});
    }
    enginetest::Rig(t, layers);
    t.AutoPlay = autoPlay;
}

}  // namespace solvertest
