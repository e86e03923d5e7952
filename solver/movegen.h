#pragma once
// The moves of a position exactly as a player can make them: a face-up top card to a pile that takes it, a
// group the GroupRule lets go to a tableau pile that takes its lowest card, or a click on the stock.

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

// Which moves to offer. The complete set is every move a player can make (less those proven to lead
// nowhere new); the streamlined set also leaves out moves that only shift a card from one place it builds
// on to another, which wins are seldom made of: a search over it may miss a win, so it only ever looks for
// one and never proves a position lost.
enum class MoveSet { Complete, Streamlined };

// The moves of the position, into `out`; returns how many. A move that is proven never to be worse than
// all the others (a card to a foundation that no other card can need any more, with auto-play off) is
// returned alone.
int GenerateMoves(const SolverContext& ctx, const SolverState& s, SolverMove* out, MoveSet set = MoveSet::Complete);

// The move in the player's terms: the table's pile numbers.
PlayerMove ToPlayerMove(const SolverRules& r, const SolverMove& m);
