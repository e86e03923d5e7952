#pragma once
// Playing a solver's move list on the real table, move by move, as a player would: each move is picked up
// the way a press picks it up and dropped with the engine's own move functions, after the engine's judges
// have agreed it is legal; the table tidies up after it as after every move.

#include <sstream>
#include <string>
#include <vector>

#include "engine/autoplay.h"
#include "engine/consistency.h"
#include "engine/moves.h"
#include "engine/piles.h"
#include "solver/solve.h"

namespace solvertest {

// Makes one move; returns what the engine refused, or an empty text.
inline std::string PlayMove(Table& t, const PlayerMove& m)
{
    std::ostringstream why;
    why << "move " << m.From << " " << m.To << " " << m.Count << ": ";
    if (m.From < 1 || m.From > t.NumPiles || m.To < 1 || m.To > t.NumPiles) return why.str() + "no such pile";
    const Pile& from = t.Piles[m.From];
    if (m.Count < 1 || m.Count > from.CardCount) return why.str() + "the pile has too few cards";
    const int card = from.Cards[from.CardCount - m.Count + 1];
    if (m.From == t.StockPile && m.To == t.WastePile && GetCardStatus(t.Lib, card) == 0) {
        if (m.Count != 1) return why.str() + "a stock click turns one card";
        TurnCards(t, 1, t.StockPile, t.WastePile);
        AfterMove(t);
        return "";
    }
    if (GetCardStatus(t.Lib, card) != 1 || GetCardDisabled(t.Lib, card))
        return why.str() + "the card cannot be picked up";
    if (m.Count > 1 && from.FanDown == 0) return why.str() + "a covered card of this pile cannot be pressed on";
    DragState& d = t.Drag;
    d = DragState{};
    d.DragCard = card;
    if (m.Count > 1) {
        if (!CanPickUpGroup(t)) return why.str() + "the group cannot be picked up";
        for (int n = from.CardCount - m.Count + 1; n <= from.CardCount; ++n) d.DragBlock.push_back(from.Cards[n]);
        d.DragBlockSize = m.Count;
        d.DragMode = 1;
    } else {
        d.DragMode = 2;
    }
    if (m.From == m.To) {
        // Put back where it was: nothing moves, the table tidies up.
        d.DragMode = 0;
        AfterMove(t);
        return "";
    }
    if (!PileTakes(t, m.To, card, m.Count)) return why.str() + "the target pile does not take it";
    if (IsFoundation(t, m.To))
        for (int f = t.FirstFoundation; f < m.To; ++f)
            if (PileTakes(t, f, card, 1)) return why.str() + "an earlier foundation takes it";
    if (m.Count > 1)
        MoveDragBlock(t, m.To);
    else
        MoveDragCard(t, m.To);
    d.DragMode = 0;
    AfterMove(t);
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
