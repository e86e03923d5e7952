#include "engine/moves.h"

#include "engine/autoplay.h"
#include "engine/piles.h"

namespace {

bool Builds(int rule, int c, int d)
{
    const bool oneLower = GetCardValue(c) == GetCardValue(d) + 1;
    switch (rule) {
    case 1: return GetCardSuit(d) == GetCardSuit(c) && GetCardValue(d) == GetCardValue(c) + 1;
    case 2: return oneLower && GetCardColor(c) != GetCardColor(d);
    case 3: return oneLower && GetCardSuit(c) == GetCardSuit(d);
    case 4: return oneLower;
    case 17: return oneLower && GetCardSuit(c) != GetCardSuit(d);
    case 18: return oneLower && GetCardColor(c) == GetCardColor(d);
    default: return false;  // 0 (stock, waste) and any unknown code
    }
}

// Whether pile p takes the group led by DragCard; a non-empty pile's top card becomes the candidate DropCard.
bool Takes(Table& t, int p, int size)
{
    if (t.Piles[p].CardCount > 0) t.Drag.DropCard = TopCard(t, p);
    return PileTakes(t, p, t.Drag.DragCard, size);
}

using MoveFn = void (*)(Table&, int);
using ReturnFn = void (*)(Table&);

void ReturnSingle(Table& t) { ReturnDrag(t.Lib, t.Drag.DragCard, t.Drag.DragHomeX, t.Drag.DragHomeY); }

void ReturnGroup(Table& t)
{
    ReturnBlockDrag(t.Lib, t.Drag.DragBlock.data(), t.Drag.DragBlockSize, t.Drag.DragHomeX, t.Drag.DragHomeY);
}

void Drop(Table& t, int x, int y, int size, MoveFn move, ReturnFn back)
{
    if (t.Drag.DropCard == 0) {
        const int p = PileAt(t, x, y);
        if (p != 0 && Takes(t, p, size))
            move(t, p);
        else
            back(t);
        return;
    }
    const int p = GetUser2(t.Lib, t.Drag.DropCard);
    if (Takes(t, p, size)) {
        move(t, p);
        return;
    }
    // Neighbours in pile order, not on the screen; empty neighbours are never tried.
    for (const int q : {p + 1, p - 1}) {
        if (q < 1 || q > t.NumPiles || t.Piles[q].CardCount == 0) continue;
        if (Takes(t, q, size)) {
            move(t, q);
            return;
        }
    }
    back(t);
}

}  // namespace

bool PileTakes(const Table& t, int p, int card, int size)
{
    const Pile& pile = t.Piles[p];
    if (size >= 2 && IsFoundation(t, p)) return false;
    if (pile.CardCount == 0) return pile.BaseValue == 0 || pile.BaseValue == GetCardValue(card);
    return Builds(pile.BuildRule, TopCard(t, p), card);
}

bool CanDropOnCard(const Table& t)
{
    const int c = t.Drag.DropCard, d = t.Drag.DragCard;
    if (c == 0 || d == 0) return false;
    return Builds(t.Piles[GetUser2(t.Lib, c)].BuildRule, c, d);
}

bool CanPickUpGroup(const Table& t)
{
    if (t.GroupRule == -1) return false;
    const int card = t.Drag.DragCard;
    const Pile& pile = t.Piles[GetUser2(t.Lib, card)];
    for (int n = GetUser3(t.Lib, card); n < pile.CardCount; ++n) {
        const int l = pile.Cards[n], u = pile.Cards[n + 1];
        if (GetCardValue(l) != GetCardValue(u) + 1) return false;
        bool ok = false;
        switch (t.GroupRule) {
        case 1: ok = GetCardColor(l) != GetCardColor(u); break;
        case 2: ok = GetCardSuit(l) == GetCardSuit(u); break;
        case 3: ok = true; break;
        case 8: ok = GetCardColor(l) == GetCardColor(u); break;
        case 9: ok = GetCardSuit(l) != GetCardSuit(u); break;
        default: ok = false; break;
        }
        if (!ok) return false;
    }
    return true;
}

int PileAt(const Table& t, int x, int y)
{
    // A point on the shared edge of two neighbouring rectangles belongs to the one to its right or below,
    // where the pixel is drawn.
    for (int p = 1; p <= t.NumPiles; ++p) {
        const Pile& pile = t.Piles[p];
        if (x >= pile.Left && x < pile.Right && y >= pile.Top && y < pile.Bottom) return p;
    }
    return 0;
}

void CancelDrag(Table& t)
{
    AbortDrag(t.Lib);
    t.Drag.DragMode = 0;
}

void PickUp(Table& t, int card)
{
    DragState& d = t.Drag;
    d.DragCard = card;
    d.DragBlock.clear();
    d.DragBlockSize = 0;
    if (card == 0) {
        CancelDrag(t);
        return;
    }
    d.DragHomeX = GetCardX(t.Lib, card);
    d.DragHomeY = GetCardY(t.Lib, card);
    if (GetCardStatus(t.Lib, card) == 0) {
        CancelDrag(t);
        if (GetUser2(t.Lib, card) == t.StockPile) {
            TurnCards(t, 1, t.StockPile, t.WastePile);
            AfterMove(t);
        }
        return;
    }
    if (GetCardBlocked(t.Lib, card)) {
        if (!CanPickUpGroup(t)) {
            CancelDrag(t);
            return;
        }
        const Pile& pile = t.Piles[GetUser2(t.Lib, card)];
        const int pos = GetUser3(t.Lib, card);
        d.DragBlockSize = pile.CardCount - pos + 1;
        for (int i = 0; i < d.DragBlockSize; ++i) d.DragBlock.push_back(pile.Cards[pos + i]);
        d.DragMode = 1;
        return;
    }
    d.DragMode = 2;
}

void DropSingle(Table& t, int x, int y) { Drop(t, x, y, 1, MoveDragCard, ReturnSingle); }

void DropGroup(Table& t, int x, int y) { Drop(t, x, y, t.Drag.DragBlockSize, MoveDragBlock, ReturnGroup); }
