#include "solver/evaluate.h"

#include <algorithm>

namespace {

inline int Rank(int value) { return value % 13 + 1; }
inline int Suit(int value) { return value / 13; }

}  // namespace

int Evaluate(const SolverContext& ctx, const SolverState& s)
{
    const SolverRules& r = ctx.Rules;
    int score = 1000 * s.OnFoundations;

    // The ranks each suit takes next: one foundation run per found Ace, and the Aces still to come.
    int next[4][2];
    int runs[4] = {0, 0, 0, 0};
    for (uint8_t top : s.Foundation)
        if (top != SolverNoCard && runs[Suit(top)] < 2) next[Suit(top)][runs[Suit(top)]++] = Rank(top) + 1;
    for (int suit = 0; suit < 4; ++suit)
        while (runs[suit] < 2) next[suit][runs[suit]++] = 1;
    // How deep the shallowest card of each wanted value lies: cards above it, wherever it is.
    int depth[52];
    std::fill(depth, depth + 52, 1000);
    for (int i = 0; i < r.NumFlatPiles; ++i) {
        const int end = s.Start[i + 1];
        for (int n = s.Start[i]; n < end; ++n) {
            const int v = CardValue(s.Cards[n]);
            depth[v] = std::min(depth[v], 2 * (end - 1 - n) + (i == r.NumTableaus ? 1 : 0));
        }
    }
    for (int n = 0; n < s.StockCount; ++n) {
        const int v = CardValue(r.Stock[n]);
        depth[v] = std::min(depth[v], 3 + (s.StockCount - 1 - n));
    }
    for (int suit = 0; suit < 4; ++suit)
        for (int k = 0; k < 2; ++k)
            if (next[suit][k] <= 13) score -= 12 * std::min(depth[suit * 13 + next[suit][k] - 1], 60);

    for (int i = 0; i < r.NumTableaus; ++i) {
        const int first = s.Start[i], end = s.Start[i + 1];
        if (first == end) {
            score += 150;
            continue;
        }
        for (int n = first; n < end; ++n) {
            if (!CardFaceUp(s.Cards[n])) {
                score -= 25;
                continue;
            }
            const bool onItsBase = n > first && CardFaceUp(s.Cards[n - 1]) &&
                                   Holds(ctx.FlatTakesSingle[i][CardValue(s.Cards[n - 1]) + 1], CardValue(s.Cards[n]));
            if (!onItsBase && n > first) score -= 15;
        }
    }
    score -= 3 * PileSize(s, r.NumTableaus);
    return score;
}
