#pragma once
// What the game table window keeps, for the table open now and from one table to the next: its picture of
// the table, the keyboard's focus, how the window is laid out and scaled, the clock of the game, the
// player's view options and the solver of the open table. Made once with the program (MakeTableWindow) and
// reached through Program::Window; no other layer looks inside.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cardlib/cardlib.h"
#include "engine/position.h"
#include "engine/table.h"
#include "solver/limits.h"

struct Program;
struct TableSolver;

// Where the keyboard's focus lies on the table and what it holds; table/keyboard keeps it in line with the
// table after every event. The pile stays when the table changes under it (an undo, a new deal, a resize);
// the card is the one a take would lift, with the cards on it.
struct TableFocus {
    int Pile = 0;        // 0 until a table is open
    int FromTop = 0;     // the focused card counted down from the pile's top card (0)
    bool Shown = false;  // the ring shows once a key of the table is used, until the mouse presses
    int HeldCard = 0;    // the card the keyboard took (with the cards on it); 0 when it holds nothing
    int EnterCard = 0;   // the card the last Enter took: Enter again on it sends it to a foundation
};

// What the screen reader has been told of the game (table/announce): the history steps, the player's moves,
// whether it was won and the solver's verdict as last heard, and what this event has to say so far (said
// once the window is synced, after the focus).
struct TableNews {
    std::vector<HistoryEntry> Heard;
    int MovesHeard = 0;
    bool WinHeard = false;
    std::string Verdict;
    std::string Pending;
    bool PendingAsked = false;  // the pending text holds an answer the player asked for (a hint)
};

struct TableWindow {
    bool DeckPending = true;  // the card library is made when the first table of the run opens
    bool ScreenOK = true;
    bool PaintHold = false;
    int CardBack = 3;
    double GlideMs = 110;       // how long a card glides; 0 in tests
    double GlideStaggerMs = 2;  // between the starts of glides that follow each other
    uint32_t FixedSeed = 0;     // when not 0, every table deals this deal first, and draws the next from it (tests)
    Random DealChooser;         // draws the numbers of the deals New Game deals
    uint32_t FirstDeal = 0;     // the deal the table deals first instead of one drawn (FixedSeed)
    bool ShowStatusBar = true;
    bool ShowToolbar = true;  // New Game, Restart, Undo, Redo and Hint on a bar above the table
    // The picture of the table, which the table window shows while it is open.
    CardLib Picture;
    TableFocus Focus;
    TableNews News;
    bool ScaleCards = true;      // the table is scaled to fill its window ("Scale Cards to Window")
    bool AnimateCards = true;    // cards glide to their places ("Animate Cards"); off, they are there at once
    bool OpenMaximized = false;  // the table window was maximised when it last closed
    bool SizeStored = false;     // the settings file holds the size the window last closed at
    // The table open now: the table area its written layout gives its window (in units: the size at which
    // it is drawn unscaled), the factor at which that fits the screen's free part (at most 1), the least
    // factor a scaled table shrinks to, and whether the window manager may still be giving the window its
    // size (the first second), when every new size lays the table out again whether or not it is scaled.
    int ClassicWidth = 0, ClassicHeight = 0;
    double ScreenFactor = 1;
    double MinFactor = 1;
    bool Settling = false;
    bool FramePending = false;  // the window's frame is checked against the screen at its first paint
    // The background search of a table's deals begins once the table is on the screen: its first paint has
    // the machine to itself.
    bool SearchPending = false;
    // When the game on the table was dealt or resumed, and how long it took when it was won (then the
    // clock stands still); the status bar shows the time of this game.
    std::chrono::steady_clock::time_point GameStarted{};
    std::chrono::steady_clock::duration GameTook{};
    // Reads the clock; tests set it.
    std::function<std::chrono::steady_clock::time_point()> Now = [] { return std::chrono::steady_clock::now(); };
    // The current player's Deal Winnable Games Only: New Game deals until the solver proves a deal winnable.
    bool WinnableOnly = false;
    bool DealSought = false;  // such a deal is being looked for, over an empty table
    // The current player's Check Winnability While Playing: the status bar's field and the background search.
    bool CheckWinnability = true;
    // Deals (new ones, restarts, resumed positions) put on a table this run: the number of the game the
    // background search spends on.
    uint64_t GamesDealt = 0;
    SearchLimits Solving;
    // The solver of the open table: its background search and what the window shows of it (table/hint.h).
    std::shared_ptr<TableSolver> Solver;
};

// The number of the next deal New Game deals: drawn at random from the window's generator (the FirstDeal,
// when one is set).
uint32_t ChooseDealNumber(TableWindow& w);
// Gives the program its table window's state; called once, before any table opens.
void MakeTableWindow(Program& prog);
// The table window's solver ends, its search thread with it (while the application object still takes its
// word); the program is about to end.
void EndTableWindow(Program& prog);
