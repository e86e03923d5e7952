#pragma once
// The moves of a position exactly as a player can make them, and making one: a face-up top card to a pile
// that takes it, a group the GroupRule lets go to a tableau pile that takes its lowest card, or a click
// on the stock. What the table does by itself after every move (turning up exposed face-down tableau
// cards, auto-play when it is on) is part of the move: it is forced, so a position between a move and its
// automatic moves is never searched.

#include <cstdint>

#include "solver/context.h"
#include "solver/playermove.h"

// One move. From and To are flat piles (0..NumTableaus-1 the tableau, NumTableaus the waste), StockId or a
// foundation (FoundationId + f). From == To is the move that moves nothing: a card picked up and put back,
// after which the table tidies up as after any move (offered only where that changes something).
struct SolverMove {
    uint8_t From = 0, To = 0, Count = 0;
    int32_t Score = 0;  // how promising the move looks; the search tries higher scores first
};

constexpr uint8_t StockId = 30;
constexpr uint8_t FoundationId = 32;
// No position has more moves than this: every card leads at most one group, to at most 15 piles.
constexpr int MaxMovesPerPosition = 1600;

inline bool IsWon(const SolverState& s) { return s.OnFoundations == SolverCards; }

// Which moves to offer. The complete set is every move a player can make (less those proven to lead
// nowhere new); the streamlined set also leaves out moves that only shift a card from one place it builds
// on to another, which wins are seldom made of: a search over it may miss a win, so it only ever looks for
// one and never proves a position lost.
enum class MoveSet { Complete, Streamlined };

// The moves of the position, into `out`; returns how many. A move that is proven never to be worse than
// all the others (a card to a foundation that no other card can need any more, with auto-play off) is
// returned alone.
int GenerateMoves(const SolverContext& ctx, const SolverState& s, SolverMove* out, MoveSet set = MoveSet::Complete);

// What making a move found out besides the position it leads to.
struct MoveReport {
    // Auto-play after the move could have had to choose between the two cards of one value, so that the
    // order of the tableau piles decided what went home (see SolverContext::WatchAutoPlayChoices).
    bool AutoPlayMightChoose = false;
};

// Makes the move and what follows it by itself; keeps the key up to date. `report`, when given, gathers
// what the move found out (it is only ever set, never cleared).
void MakeMove(const SolverContext& ctx, SolverState& s, const SolverMove& m, MoveReport* report = nullptr);

// Whether the table has nothing left to do by itself: no exposed face-down card waits to be turned up,
// no card waits for auto-play. Play always leaves a position so; a position read from a file may not be.
bool IsSettled(const SolverContext& ctx, const SolverState& s);

// The move that moves nothing, when the position is not settled and some card can be picked up to make it.
bool SettleMove(const SolverContext& ctx, const SolverState& s, SolverMove& out);

// The move in the player's terms: the table's pile numbers.
PlayerMove ToPlayerMove(const SolverRules& r, const SolverMove& m);
