#pragma once
// A part of a position's moves that is enough to search: the moves of a set of piles that the rest of the
// table cannot reach into as long as none of them is made. Every move outside the set leaves the set's
// moves as they were and is left as it was by them, and no move of the set that cannot be made now can come
// to be made by moves outside it; so a win made of other moves first can make a move of the set first and
// is no longer for it. Searching only the set's moves at every position still finds a win wherever there is
// one, and still proves a position lost when there is none.

#include "solver/movegen.h"

// Keeps of moves[0..count) those of the smallest such set found, in their order; returns how many.
// Returns count when no smaller set is known (AutoPlay on, an empty tableau pile a card could go to, ...).
int StubbornMoves(const SolverContext& ctx, const SolverState& s, SolverMove* moves, int count);

inline bool StubbornOn = false;  // prototype switch
inline long long StubbornNodes = 0, StubbornEmpty = 0, StubbornReduced = 0, StubbornMovesBefore = 0,
                 StubbornMovesAfter = 0;
