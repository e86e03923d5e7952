#pragma once
// Playing a solver's move list on the real table, move by move, through the engine's one move protocol: each
// card is taken as a press takes it and dropped on its pile, after the engine's judges have agreed the move
// is legal; the table tidies up after it as after every move.

#include <sstream>
#include <string>
#include <vector>

#include "engine/consistency.h"
#include "engine/drag.h"
#include "engine/moves.h"
#include "engine/piles.h"
#include "solver/playermove.h"

namespace solvertest {

// Makes one move; returns what the engine refused, or an empty text.
inline std::string PlayMove(Table& t, const PlayerMove& m)
{
    std::ostringstream why;
    why << "move " << m.From << " " << m.To << " " << m.Count << ": ";
    if (m.From < 1 || m.From > t.NumPiles || m.To < 1 || m.To > t.NumPiles) return why.str() + "no such pile";
    const Pile& from = t.Piles[m.From];
    if (m.Count < 1 || m.Count > from.CardCount) return why.str() + "the pile has too few cards";
    const int n = from.CardCount - m.Count + 1;
    const int card = from.Cards[n];
    if (m.From == t.StockPile && m.To == t.WastePile && GetCardStatus(t.Lib, card) == 0) {
        if (m.Count != 1) return why.str() + "a stock click turns one card";
        const int stock = from.CardCount;
        TakeCard(t, m.From, n);
        if (t.Piles[t.StockPile].CardCount != stock - 1) return why.str() + "the stock did not turn";
        return "";
    }
    if (m.Count > 1 && from.FanDown == 0) return why.str() + "a covered card of this pile cannot be pressed on";
    if (!TakeCard(t, m.From, n)) return why.str() + "the card cannot be picked up";
    if (m.Count > 1 && !CanPickUpGroup(t)) return why.str() + "the group cannot be picked up";
    if (m.From == m.To) {
        // Put back where it was: nothing moves, the table tidies up.
        if (DropHeldOn(t, m.To)) return why.str() + "the card landed on its own pile";
        return "";
    }
    if (!PileTakes(t, m.To, card, m.Count)) return why.str() + "the target pile does not take it";
    if (IsFoundation(t, m.To) && FoundationFor(t, card) != m.To) return why.str() + "an earlier foundation takes it";
    if (!DropHeldOn(t, m.To)) return why.str() + "the drop did not land";
    return "";
}

// Plays the whole list; returns the first refusal or inconsistency, or an empty text when every move was
// legal. Whether the game ends won is for the caller to ask (t.GameOver).
inline std::string PlayMoves(Table& t, const std::vector<PlayerMove>& moves)
{
    for (size_t i = 0; i < moves.size(); ++i) {
        if (t.GameOver) return "the game was won before move " + std::to_string(i + 1);
        const std::string refused = PlayMove(t, moves[i]);
        if (!refused.empty()) return "step " + std::to_string(i + 1) + ", " + refused;
        const std::string bad = CheckTable(t);
        if (!bad.empty()) return "after step " + std::to_string(i + 1) + ": " + bad;
    }
    return "";
}

}  // namespace solvertest
