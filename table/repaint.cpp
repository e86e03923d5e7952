#include "table/repaint.h"

#include "engine/deal.h"
#include "engine/table.h"

void Repaint(Table& t, bool paintHold)
{
    if (paintHold) return;
    DrawEmptyMarks(t);
    for (int p = t.NumPiles; p >= 1; --p) {
        const Pile& pile = t.Piles[p];
        for (int n = 1; n <= pile.CardCount; ++n) {
            const int card = pile.Cards[n];
            // A card in the player's hand or on its way somewhere is drawn where it is, not where it lies.
            if (!CardInMotion(t.Lib, card)) DrawCard(t.Lib, card, GetCardX(t.Lib, card), GetCardY(t.Lib, card));
        }
    }
    for (const int card : t.Lib.Dragged) RaiseCard(t.Lib, card);
    for (const Glide& g : t.Lib.Glides) RaiseCard(t.Lib, g.Card);
}
