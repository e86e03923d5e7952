#pragma once
// The table window's background search: whether the position on the table can still be won, worked out on
// a thread of its own while the player plays. The window hands it a copy of the table whenever the position
// changes; the search of the position before is cancelled and the new one begins. A position found lost is
// followed back through its undo history to the last position from which a win still existed. Answers are
// kept, so a position seen before (a move undone and made again, a hinted move made) is answered at once.
// The window's thread only copies the table in and reads the answers out; the search never touches the
// table it was given. Pure C++.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/table.h"
#include "solver/solve.h"

// What the background search may spend.
struct WinnabilityLimits {
    double PositionSeconds = 20;  // on the position on the table
    double LookBackSeconds = 5;   // on each earlier position, looking back for where the game was lost
    size_t TableBytes = size_t{64} << 20;
};

// What the search knows of the position it was given last.
struct WinnabilityReport {
    uint64_t Position = 0;   // the window's number for the position
    bool Searching = false;  // the search of this position has begun
    bool Known = false;      // the verdict is in (Unknown when the time ran out)
    Verdict Answer = Verdict::Unknown;
    std::vector<PlayerMove> Line;  // winnable: the moves of a win from the position, in order
    // Not winnable: the look back through the undo history for the last position that could still be won.
    bool LookedBack = false;     // it is over
    int UndoSteps = -1;          // undo steps back to that position; -1 when none was found
    int LostAtMove = 0;          // the move of the line of play after which no win existed (1 the first move)
    int Looked = 0, ToLook = 0;  // how far it has come, in positions searched of at most ToLook
    bool Unsure = false;         // some earlier positions could not be told in time
};

// What lies on the table, pile by pile, card by card with its face, and the rules it is played by (AutoPlay
// among them): two tables with the same key have the same answer.
std::string PositionKey(const Table& t);
// Whether the table has nothing left to do by itself: no card waits to be turned up or to go home by
// AutoPlay. Play leaves every position so; an undo may stop short of it.
bool AtRest(const Table& t);
// Makes a solver's move on the table through the move protocol, as a player would; false when the table
// refused it.
bool MakePlayerMove(Table& t, const PlayerMove& m);

// Where a game was lost: of the positions before the table's, numbered from the most recent (0) back to
// the deal (count - 1), the most recent that can be won. A position before one that can be won can be won
// too (the move between them is one a player can make), so a few questions answer it: `ask` says what one
// position is, or nothing when the asking is to stop. An unknown position counts as one that could not be
// won (the one found can still be won, but a later one might have been too: Unsure).
struct LastWinnable {
    int Index = -1;  // -1: none can be won
    bool Unsure = false;
    bool Cut = false;  // the asking stopped first
};
LastWinnable FindLastWinnable(int count, const std::function<std::optional<Verdict>(int)>& ask);
// How many questions FindLastWinnable asks at most about `count` positions.
int MostAsked(int count);

class WinnabilityWatch {
public:
    // `changed` is called on the search's thread whenever the report changes; it should only pass word on.
    explicit WinnabilityWatch(std::function<void()> changed, WinnabilityLimits limits = {});
    ~WinnabilityWatch();  // cancels the search and waits for its thread
    WinnabilityWatch(const WinnabilityWatch&) = delete;
    WinnabilityWatch& operator=(const WinnabilityWatch&) = delete;

    // A new position, numbered by the caller: the table is copied (without its pictures) and the search of
    // the one before is cancelled. A position answered before is answered before this returns.
    void Watch(const Table& t, uint64_t position);
    // No position to watch (the table closed): the search stops, and its memory is given back on its thread.
    void Stop();
    WinnabilityReport Report() const;
    // A win found elsewhere (a deal proven winnable) for the position of `key`, kept as if found here.
    void Remember(const std::string& key, const std::vector<PlayerMove>& line);
    // How many searches were run to their end or cancelled (tests).
    int Searches() const;

private:
    struct KeptAnswer {
        Verdict Answer = Verdict::Unknown;
        std::vector<PlayerMove> Line;
        double Seconds = 0;  // what an unknown answer was given: a longer search may yet tell
    };
    struct Job {
        Table Position;
        uint64_t Number = 0;
    };

    void Run();
    // The answer for a position, from what is kept or by a search; nothing when the search was cancelled.
    std::optional<KeptAnswer> Answer(const Table& t, double seconds);
    void Keep(const std::string& key, const KeptAnswer& answer);
    // Keeps the win for every position along its line, as the engine plays it.
    void KeepLine(const Table& t, const std::vector<PlayerMove>& line);
    void LookBack(const Table& t, uint64_t number);
    // Changes the report of position `number` (when it is still the one watched) and passes word on.
    void Tell(uint64_t number, const std::function<void(WinnabilityReport&)>& change);
    bool Cancelled() const { return Cancel.load(std::memory_order_relaxed); }

    std::function<void()> Changed;
    WinnabilityLimits Limits;
    mutable std::mutex Lock;
    std::condition_variable Wake;
    std::optional<Job> Pending;
    bool Quit = false;
    bool GiveBackMemory = false;
    std::atomic<bool> Cancel{false};
    WinnabilityReport Current;
    std::unordered_map<std::string, KeptAnswer> Answers;
    int SearchCount = 0;
    SolverWorkspace Workspace;  // the search thread's alone
    std::thread Worker;
};
