#pragma once
// The memory one search works in: the positions already searched, the line being searched with the moves
// still to try at every step of it, and the judge's answers for the rules being played. One thread's
// searches can reuse it one after another, so that a survey of many deals allocates it once.

#include <cstdint>
#include <vector>

#include "solver/context.h"
#include "solver/makemove.h"
#include "solver/transposition.h"

// One position of the line being searched and the moves from it still to be tried.
struct SearchFrame {
    SolverState State;
    uint32_t FirstMove = 0, EndMove = 0, NextMove = 0;  // in SolverWorkspace::Moves
};

// The keys of the positions on the line being searched, so that a line never runs into itself even when
// the transposition table has forgotten a position on it. Open addressing; a key of {0, 0} marks a free slot.
struct LineKeys {
    std::vector<uint64_t> Slots;  // two words per slot
    size_t Count = 0;
};

struct SolverWorkspace {
    TranspositionTable Table;
    SolverContext Context;
    std::vector<SearchFrame> Frames;
    std::vector<SolverMove> Moves;
    LineKeys Line;
};
