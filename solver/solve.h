#pragma once
// "Can this position still be won?" The solver searches every move a player can make from the position,
// depth first, best-looking moves first, until it finds a win, has tried everything, or runs out of what
// it may spend. Three answers, never mixed up: winnable (with the moves, in the player's terms), not
// winnable (every line was searched; the only positions left out are ones proven to lead nowhere new), or
// unknown (the budget ran out, or the caller cancelled).
//
// Reentrant: a search keeps everything in its own workspace, so several threads may solve at once, each
// with a workspace of its own.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/playermove.h"
#include "solver/position.h"
#include "solver/workspace.h"

enum class Verdict { Winnable, NotWinnable, Unknown };

const char* VerdictText(Verdict v);  // "winnable", "not winnable", "unknown"

// What a search may spend; a limit of 0 is no limit.
struct SolveBudget {
    double Seconds = 10;
    int64_t Positions = 0;
    // Memory for the positions already searched by the search of every move; the quick searches for a win
    // keep theirs in an eighth as much beside it.
    size_t TableBytes = size_t{64} << 20;
};

struct SolveResult {
    Verdict Answer = Verdict::Unknown;
    std::vector<PlayerMove> Moves;  // the winning line, when winnable
    int64_t Positions = 0;          // positions made (each move and what followed it by itself)
    double Seconds = 0;
    bool ByAutoPlay = false;  // AutoPlay off: the win was found with it on, and what it sent home is sent by hand
    size_t TableBytes = 0;    // the most memory the table of positions seen held; given back when the search ended
    bool Cancelled = false;
    std::string Unsupported;  // why the position could not be searched, when it could not (answer unknown)
};

// The search. `cancel` may be null; when the caller sets it, the search stops soon with an unknown answer.
// The second form reuses a workspace (one thread's searches, one after another) instead of making one.
SolveResult Solve(const SolverPosition& position, const SolveBudget& budget, const std::atomic<bool>* cancel = nullptr);
SolveResult Solve(const SolverPosition& position, const SolveBudget& budget, const std::atomic<bool>* cancel,
                  SolverWorkspace& workspace);

// The search of every move alone, stopped every `slice` positions and gone on with where
// it stopped, as Solve goes on with it after its quick searches, at most `mostSlices` times: it makes the same
// positions (and the move each part stopped at once more) and gives the same answer as one search of the same positions
// in all. `slices` says how many parts it ran in.
SolveResult SearchEveryMoveInSlices(const SolverPosition& position, int64_t slice, int mostSlices, size_t tableBytes,
                                    SolverWorkspace& workspace, int& slices);
