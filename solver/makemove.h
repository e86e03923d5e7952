#pragma once
// Making a move on a state. What the table does by itself after every move (turning up exposed face-down
// tableau cards, auto-play when it is on) is part of the move: it is forced, so a position between a move and
// its automatic moves is never searched.

#include "solver/movegen.h"

inline bool IsWon(const SolverState& s) { return s.OnFoundations == SolverCards; }

// What making a move found out besides the position it leads to.
struct MoveReport {
    // Auto-play after the move could have had to choose between the two cards of one value, so that the
    // order of the tableau piles decided what went home (see SolverContext::WatchAutoPlayChoices).
    bool AutoPlayMightChoose = false;
};

// Makes the move and what follows it by itself; keeps the key up to date. `report`, when given, gathers
// what the move found out (it is only ever set, never cleared). `settled` says the state is settled
// (IsSettled) before the move, as every position a search reaches is: auto-play then looks first at the
// piles the move changed, and only where one of their tops goes home at the whole table.
void MakeMove(const SolverContext& ctx, SolverState& s, const SolverMove& m, MoveReport* report = nullptr,
              bool settled = false);

// Whether the table has nothing left to do by itself: no exposed face-down card waits to be turned up,
// no card waits for auto-play. Play always leaves a position so; a position read from a file may not be.
bool IsSettled(const SolverContext& ctx, const SolverState& s);

// The move that moves nothing, when the position is not settled and some card can be picked up to make it.
bool SettleMove(const SolverContext& ctx, const SolverState& s, SolverMove& out);
