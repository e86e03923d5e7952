#include "engine/history.h"

#include "engine/autoplay.h"
#include "engine/piles.h"

void RecordMove(Table& t, int kind, int card, int from, int to)
{
    t.UndoList.push_back(HistoryEntry{static_cast<int16_t>(kind), static_cast<int16_t>(card),
                                      static_cast<int16_t>(from), static_cast<int16_t>(to)});
    if (!t.RedoActive) t.RedoList.clear();
}

void PushRedo(Table& t, const HistoryEntry& entry) { t.RedoList.push_back(entry); }

namespace {

void UndoSingle(Table& t, const HistoryEntry& e)
{
    SetCardDisabled(t.Lib, e.Card, false);
    SetCardStatus(t.Lib, e.Card, true);
    LiftCard(t, e.Card, true);
    PlaceCard(t, e.Card, e.FromPile, true);
    PushRedo(t, e);
}

void RedoSingle(Table& t, const HistoryEntry& e)
{
    SetCardDisabled(t.Lib, e.Card, false);
    SetCardStatus(t.Lib, e.Card, true);
    LiftCard(t, e.Card, true);
    PlaceCard(t, e.Card, e.ToPile, true);
    RecordMove(t, e.Kind, e.Card, e.FromPile, e.ToPile);
}

void Redraw(Table& t, int card) { DrawCard(t.Lib, card, GetCardX(t.Lib, card), GetCardY(t.Lib, card)); }

}  // namespace

void UndoStep(Table& t)
{
    // A chain of turn-ups is undone with the first step of another kind beneath it; the loop stops when
    // the list runs empty (a deal that ended on a face-down top card).
    while (!t.UndoList.empty()) {
        const std::size_t n = t.UndoList.size();
        const HistoryEntry e = t.UndoList.back();
        switch (e.Kind) {
        case 0:
            UndoSingle(t, e);
            t.UndoList.pop_back();
            return;
        case 1: {
            const int c = e.Card;
            // Entries n-1-c .. n-2 (0-based) are the group, the top card lowest.
            for (int j = c; j >= 1; --j) LiftCard(t, t.UndoList[n - 1 - j].Card, false);
            for (int j = 1; j <= c; ++j) {
                const HistoryEntry& g = t.UndoList[n - 1 - j];
                PlaceCard(t, g.Card, g.FromPile, false);
                PushRedo(t, g);
            }
            PushRedo(t, e);
            t.UndoList.resize(n - 1 - c);
            return;
        }
        case 2:
            SetCardStatus(t.Lib, e.Card, false);
            ++t.Piles[GetUser2(t.Lib, e.Card)].FaceDownCount;
            SetCardDisabled(t.Lib, e.Card, true);
            Redraw(t, e.Card);
            PushRedo(t, e);
            t.UndoList.pop_back();
            continue;
        case 3:
            for (int i = 0; i < e.Card; ++i) {
                const int card = TopCard(t, e.ToPile);
                SetCardDisabled(t.Lib, card, false);
                SetCardStatus(t.Lib, card, GetCardStatus(t.Lib, card) == 0);
                Redraw(t, card);
                LiftCard(t, card, true);
                PlaceCard(t, card, e.FromPile, true);
            }
            PushRedo(t, e);
            t.UndoList.pop_back();
            return;
        default:
            // No other kind reaches the list during play; drop it rather than act on it.
            t.UndoList.pop_back();
            return;
        }
    }
}

void RedoStep(Table& t)
{
    if (t.RedoList.empty()) return;
    t.RedoActive = true;
    const std::size_t n = t.RedoList.size();
    const HistoryEntry e = t.RedoList.back();
    switch (e.Kind) {
    case 0:
        RedoSingle(t, e);
        t.RedoList.pop_back();
        break;
    case 1: {
        const int c = e.Card;
        // Entries n-2 down to n-1-c (0-based) are the group's cards, top card first.
        for (int j = 1; j <= c; ++j) LiftCard(t, t.RedoList[n - 1 - j].Card, false);
        for (int j = c; j >= 1; --j) {
            const HistoryEntry& g = t.RedoList[n - 1 - j];
            PlaceCard(t, g.Card, g.ToPile, false);
        }
        for (int j = 1; j <= c; ++j) {
            const HistoryEntry g = t.RedoList[n - 1 - j];
            RecordMove(t, g.Kind, g.Card, g.FromPile, g.ToPile);
        }
        RecordMove(t, e.Kind, e.Card, e.FromPile, e.ToPile);
        t.RedoList.resize(n - 1 - c);
        break;
    }
    case 2:
        SetCardDisabled(t.Lib, e.Card, false);
        SetCardStatus(t.Lib, e.Card, true);
        {
            Pile& p = t.Piles[GetUser2(t.Lib, e.Card)];
            if (p.FaceDownCount > 0) --p.FaceDownCount;
        }
        Redraw(t, e.Card);
        RecordMove(t, e.Kind, e.Card, e.FromPile, e.ToPile);
        t.RedoList.pop_back();
        break;
    case 3:
        t.RedoList.pop_back();
        TurnCards(t, e.Card, e.FromPile, e.ToPile);
        break;
    default:
        t.RedoList.pop_back();
        break;
    }
    t.RedoActive = false;
    // A redone step may put a card back on a foundation, enabled like every redone card; the foundations'
    // top cards are held disabled at all times, or the player could drag one away again.
    LockFoundations(t);
}
