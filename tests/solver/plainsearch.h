#pragma once
// A plain exhaustive search for the tests, to hold the solver's answers against: it plays every move a player
// can make on copies of the real table, with the engine's own judges and move functions, and leaves nothing
// out but a table exactly as it was seen before (every card by its number, face and place). No symmetry, no
// identical cards, no foundations taken as alike, no move proven useless: slow, and only for small positions.

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/autoplay.h"
#include "engine/moves.h"
#include "engine/piles.h"

namespace solvertest {

enum class PlainAnswer { Winnable, NotWinnable, TooBig };

namespace plain {

inline std::string KeyOf(const Table& t)
{
    std::string key;
    for (int p = 1; p <= t.NumPiles; ++p) {
        const Pile& pile = t.Piles[p];
        key.push_back(static_cast<char>(pile.CardCount));
        for (int n = 1; n <= pile.CardCount; ++n) {
            key.push_back(static_cast<char>(pile.Cards[n]));
            key.push_back(static_cast<char>(GetCardStatus(t.Lib, pile.Cards[n])));
        }
    }
    return key;
}

// Every table one move away: each card a press can take (a top card, or a covered face-up card of a fanned pile
// whose group may be picked up) dropped on every pile that takes it, a stock click, and a card put back where it
// was (the table tidies up after it as after every move).
inline std::vector<Table> NextTables(Table t)
{
    std::vector<Table> out;
    bool canPutBack = false;
    for (int p = 1; p <= t.NumPiles; ++p) {
        if (IsFoundation(t, p)) continue;
        const Pile& pile = t.Piles[p];
        for (int n = pile.CardCount; n >= 1; --n) {
            const int card = pile.Cards[n];
            const int size = pile.CardCount - n + 1;
            if (size > 1 && pile.FanDown == 0) break;
            if (GetCardStatus(t.Lib, card) != 1 || GetCardDisabled(t.Lib, card)) continue;
            t.Drag.DragCard = card;
            if (size > 1 && !CanPickUpGroup(t)) continue;
            canPutBack = true;
            for (int q = 1; q <= t.NumPiles; ++q) {
                if (q == p || !PileTakes(t, q, card, size)) continue;
                Table next = t;
                next.Drag = DragState{};
                next.Drag.DragCard = card;
                if (size > 1) {
                    for (int k = n; k <= pile.CardCount; ++k) next.Drag.DragBlock.push_back(pile.Cards[k]);
                    next.Drag.DragBlockSize = size;
                    MoveDragBlock(next, q);
                } else {
                    MoveDragCard(next, q);
                }
                next.Drag = DragState{};
                AfterMove(next);
                next.UndoList.clear();
                out.push_back(std::move(next));
            }
        }
    }
    t.Drag = DragState{};
    const int stockTop = TopCard(t, t.StockPile);
    if (stockTop != 0 && GetCardStatus(t.Lib, stockTop) == 0) {
        Table next = t;
        TurnCards(next, 1, next.StockPile, next.WastePile);
        AfterMove(next);
        next.UndoList.clear();
        out.push_back(std::move(next));
    }
    if (canPutBack) {
        Table next = t;
        AfterMove(next);
        next.UndoList.clear();
        out.push_back(std::move(next));
    }
    return out;
}

}  // namespace plain

// Whether the game on the table can be won; TooBig when more than `maxTables` different tables were met.
inline PlainAnswer PlainSolve(const Table& start, size_t maxTables)
{
    std::unordered_set<std::string> seen;
    std::vector<Table> open;
    Table first = start;
    first.UndoList.clear();
    first.RedoList.clear();
    seen.insert(plain::KeyOf(first));
    open.push_back(std::move(first));
    while (!open.empty()) {
        const Table t = std::move(open.back());
        open.pop_back();
        if (AllOnFoundations(t)) return PlainAnswer::Winnable;
        for (Table& next : plain::NextTables(t)) {
            if (!seen.insert(plain::KeyOf(next)).second) continue;
            if (seen.size() > maxTables) return PlainAnswer::TooBig;
            open.push_back(std::move(next));
        }
    }
    return PlainAnswer::NotWinnable;
}

}  // namespace solvertest
