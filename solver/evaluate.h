#pragma once
// How promising a position looks: cards home, the next cards each foundation needs close to the surface,
// empty piles, few face-down and few disordered cards, a short waste. The search orders moves by it and
// never cuts a move for it.

#include "solver/context.h"

int Evaluate(const SolverContext& ctx, const SolverState& s);
