#pragma once
// The table in memory: the one game being played, with its piles, deck, move history, flags, drag state
// and the card library that shows it. Built once by the program and handed to every engine function; a test
// builds a fresh one in a line.

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "cardlib/cardlib.h"
#include "engine/rules.h"

// One pile of the table: where it lies, how its cards are spread and what may be put on it.
struct Pile {
    int16_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    int16_t CardCount = 0;
    int16_t StepX = 0;
    int16_t FanDown = 0;
    int16_t FaceDownCount = 0;
    int16_t EmptyMark = 0;   // 0 nothing, 1..3 a library symbol, 4 the current card back
    int16_t BaseValue = 0;   // rank an empty pile takes: 0 any, 1 Ace, 14 none
    int16_t BuildRule = 0;
    bool AutoSource = false;
    std::array<int16_t, 105> Cards{};  // 1 = bottom card, CardCount = top card; 0 unused
};

// One step of the move history.
struct HistoryEntry {
    int16_t Kind = 0;
    int16_t Card = 0;
    int16_t FromPile = 0;
    int16_t ToPile = 0;
    bool operator==(const HistoryEntry&) const = default;
};

// What is being dragged.
struct DragState {
    int DragMode = 0;  // 0 nothing, 1 a group, 2 a single card
    int DragCard = 0;
    int DropCard = 0;
    std::vector<int> DragBlock;  // [0] the grabbed (lowest) card, back() the pile's top card
    int DragBlockSize = 0;
    int DragHomeX = 0, DragHomeY = 0;
};

// Our own generator, so that a seed gives the same deal with every standard library: a raw 64-bit word
// turned into a double in [0, 1) by its top 53 bits.
struct Random {
    std::mt19937_64 Engine{0};
    void Seed(uint64_t seed) { Engine.seed(seed); }
    double Next() { return static_cast<double>(Engine() >> 11) * 0x1.0p-53; }
};

// The outer size and place the layout asks of the table window, in pixels.
struct WindowPlacement {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Sized = false;  // false: keep the size the window has (13 tableau piles)
};

struct Table {
    CardLib Lib;

    GameRules Rules;
    int CurrentGame = 0;

    // Derived when the table is set up.
    int NumCards = 104;
    int NumPiles = 0;
    int FirstTableau = 1, LastTableau = 0;
    int FirstFoundation = 0, LastFoundation = 0;
    int StockPile = 0, WastePile = 0;
    int LayoutColumns = 0;
    int GroupRule = -1;
    int CardOffset = 0;  // 0 until the first table of the run is laid out
    int FaceDownOffset = 6;

    std::vector<Pile> Piles;  // 1..NumPiles; element 0 unused
    std::array<int16_t, 105> Deck{};

    std::vector<HistoryEntry> UndoList;  // newest last
    std::vector<HistoryEntry> RedoList;
    bool RedoActive = false;

    bool GameOver = false;
    bool AutoPlay = true;
    bool AutoPlayAvailable = false;  // the AutoPlay command is shown once a table is laid out
    bool WinPending = false;         // set when a game was just won; the window answers it once
    bool AutoPlaySuspended = false;  // AutoPlay is switched off for the length of one automatic move

    DragState Drag;
    Random Rng;
    // A deck order for the next shuffle instead of a random one (tests, rigged deals).
    std::vector<int16_t> NextDeck;

    // The inner size of the table window at the moment of a deal.
    int ClientWidth = 0, ClientHeight = 0;
    WindowPlacement Placement;

    // Restores the current player's saved position of the current game when there is one; false deals anew.
    std::function<bool(Table&)> LoadSavedGame;
};

// Element n of pile p, for readability.
inline Pile& PileOf(Table& t, int p) { return t.Piles[p]; }
