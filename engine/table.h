#pragma once
// The table in memory: the one game being played, with its piles, deck, move history, flags, drag state
// and the card library that shows it. Built once by the program and handed to every engine function; a test
// builds a fresh one in a line.

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "cardlib/cardlib.h"
#include "engine/rules.h"

// What a pile shows while it is empty (the values the saved-position files hold): nothing, one of the card
// library's three symbols, or the current card back.
namespace EmptyMarks {
constexpr int Nothing = 0;
constexpr int FirstSymbol = 1;
constexpr int LastSymbol = 3;
constexpr int CardBack = 4;
}  // namespace EmptyMarks

// One pile of the table: where it lies, how its cards are spread and what may be put on it.
struct Pile {
    int16_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    int16_t CardCount = 0;
    int16_t StepX = 0;
    int16_t FanDown = 0;
    int16_t FaceDownCount = 0;
    int16_t EmptyMark = 0;  // EmptyMarks
    int16_t BaseValue = 0;  // rank an empty pile takes (BaseValues in engine/judge.h)
    int16_t BuildRule = 0;  // BuildRules in engine/judge.h
    bool AutoSource = false;
    std::array<int16_t, 105> Cards{};  // 1 = bottom card, CardCount = top card; 0 unused
};

// The kinds of history steps, with the numbers the saved-position files hold. Card: one card went FromPile
// -> ToPile. Group: a group of Card cards moved (the Card Card-steps directly below it, top card lowest).
// TurnUp: card Card on pile FromPile was turned face up. Turn: Card cards turned one by one from FromPile
// onto ToPile. DealEnd closes a deal's rows and is never undone (the deal empties the list).
enum class StepKind : int16_t { Card = 0, Group = 1, TurnUp = 2, Turn = 3, DealEnd = 5 };

// One step of the move history.
struct HistoryEntry {
    StepKind Kind = StepKind::Card;
    int16_t Card = 0;
    int16_t FromPile = 0;
    int16_t ToPile = 0;
    bool operator==(const HistoryEntry&) const = default;
};

// What the player holds (the numbers are the drag modes of the move rules).
enum class Dragging { Nothing = 0, Group = 1, Single = 2 };

// What is being dragged.
struct DragState {
    Dragging DragMode = Dragging::Nothing;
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
    int GroupRule = -1;
    int CardOffset = 0;  // 0 until the first table of the run is laid out
    int FaceDownOffset = 6;

    std::vector<Pile> Piles;  // 1..NumPiles; element 0 unused
    std::array<int16_t, 105> Deck{};

    std::vector<HistoryEntry> UndoList;  // newest last
    std::vector<HistoryEntry> RedoList;
    bool RedoActive = false;

    // Moves the player made in this game: drops that landed and stock clicks (what follows by itself, undo
    // and redo do not count).
    int MovesMade = 0;

    bool GameOver = false;
    bool AutoPlay = true;
    bool AutoPlayAvailable = false;  // the AutoPlay command is shown once a table is laid out
    bool WinPending = false;         // set when a game was just won; the window answers it once

    DragState Drag;
    Random Rng;
    // A deck order for the next shuffle instead of a random one (tests, rigged deals).
    std::vector<int16_t> NextDeck;

    // The size of the table area the piles are laid out for at a deal.
    int ClientWidth = 0, ClientHeight = 0;
};

// Which pile a card lies on and at which position (1 = bottom), as the card library's records keep them.
inline int PileOfCard(const Table& t, int card) { return GetUser2(t.Lib, card); }
inline int PositionOfCard(const Table& t, int card) { return GetUser3(t.Lib, card); }
