#pragma once
// What the foundations hold and take, read off their top cards: a state keeps nothing else of them.

#include "solver/context.h"

inline int Rank(int value) { return value % 13 + 1; }
inline int Suit(int value) { return value / 13; }

// The cards some foundation takes now.
inline CardSet HomeTakes(const SolverContext& ctx, const SolverState& s)
{
    CardSet takes = 0;
    for (int f = 0; f < SolverFoundations; ++f) takes |= ctx.FoundationTakesSingle[f][TopIndex(s.Foundation[f])];
    return takes;
}

// The first foundation, in pile order, that takes a card of this value (as auto-play chooses); -1 for none.
inline int FirstFoundationFor(const SolverContext& ctx, const SolverState& s, int value)
{
    for (int f = 0; f < SolverFoundations; ++f)
        if (Holds(ctx.FoundationTakesSingle[f][TopIndex(s.Foundation[f])], value)) return f;
    return -1;
}

// How many cards of this value lie on the foundations, when the foundations are runs from an Ace.
inline int OnFoundations(const SolverState& s, int value)
{
    int count = 0;
    for (uint8_t top : s.Foundation)
        if (top != SolverNoCard && Suit(top) == Suit(value) && Rank(top) >= Rank(value)) ++count;
    return count;
}
