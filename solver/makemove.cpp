#include "solver/makemove.h"

#include <cstring>

#include "solver/foundations.h"
#include "solver/hashing.h"

namespace {

// The changes of one move on a state, with its key kept up to date: a flat pile's term leaves the key
// when the pile is first touched and comes back, for its new cards, when the move is done.
struct Edit {
    const SolverContext& Ctx;
    SolverState& S;
    MoveReport* Report = nullptr;
    uint32_t Touched = 0;

    void Touch(int i)
    {
        if (Touched & (1u << i)) return;
        Touched |= 1u << i;
        S.Key[0] -= hashing::PileTermA(S.PileSum[i], Ctx.PileSalt[i]);
        S.Key[1] -= hashing::PileTermB(S.PileSum[i], Ctx.PileSalt[i]);
    }

    void Done()
    {
        for (uint32_t t = Touched; t; t &= t - 1) {
            const int i = __builtin_ctz(t);
            S.Key[0] += hashing::PileTermA(S.PileSum[i], Ctx.PileSalt[i]);
            S.Key[1] += hashing::PileTermB(S.PileSum[i], Ctx.PileSalt[i]);
        }
        Touched = 0;
    }

    int Total() const { return S.Start[Ctx.Rules.NumFlatPiles]; }

    void AddSquare(int i, int height, uint8_t card)
    {
        S.PileSum[i][0] += hashing::SquareA(height, card);
        S.PileSum[i][1] += hashing::SquareB(height, card);
    }
    void Unsquare(int i, int height, uint8_t card)
    {
        S.PileSum[i][0] -= hashing::SquareA(height, card);
        S.PileSum[i][1] -= hashing::SquareB(height, card);
    }

    // Takes the top `count` cards of flat pile i into `out`, bottom first.
    void Take(int i, int count, uint8_t* out)
    {
        Touch(i);
        const int end = S.Start[i + 1], first = end - count, base = S.Start[i];
        for (int n = first; n < end; ++n) Unsquare(i, n - base, S.Cards[n]);
        uint8_t* cards = S.Cards.data();
        std::memcpy(out, cards + first, count);
        std::memmove(cards + first, cards + end, Total() - end);
        for (int j = i + 1; j <= Ctx.Rules.NumFlatPiles; ++j) S.Start[j] = static_cast<uint8_t>(S.Start[j] - count);
    }

    void Put(int i, const uint8_t* cards, int count)
    {
        Touch(i);
        const int end = S.Start[i + 1], base = S.Start[i];
        uint8_t* at = S.Cards.data() + end;
        std::memmove(at + count, at, Total() - end);
        std::memcpy(at, cards, count);
        for (int n = end; n < end + count; ++n) AddSquare(i, n - base, S.Cards[n]);
        for (int j = i + 1; j <= Ctx.Rules.NumFlatPiles; ++j) S.Start[j] = static_cast<uint8_t>(S.Start[j] + count);
    }

    void TurnTop(int i)
    {
        Touch(i);
        const int n = S.Start[i + 1] - 1, h = n - S.Start[i];
        Unsquare(i, h, S.Cards[n]);
        S.Cards[n] ^= SolverFaceUp;
        AddSquare(i, h, S.Cards[n]);
    }

    // HomeTakes, kept up to date by ToFoundation once AutoPlay has worked it out.
    CardSet Home = 0;
    bool HomeKnown = false;

    void ToFoundation(int f, uint8_t card)
    {
        S.Key[0] -= hashing::FoundationTerm(0, S.Foundation[f]);
        S.Key[1] -= hashing::FoundationTerm(1, S.Foundation[f]);
        S.Foundation[f] = static_cast<uint8_t>(CardValue(card));
        S.Key[0] += hashing::FoundationTerm(0, S.Foundation[f]);
        S.Key[1] += hashing::FoundationTerm(1, S.Foundation[f]);
        ++S.OnFoundations;
        if (HomeKnown) Home = HomeTakes(Ctx, S);
    }

    uint8_t TakeFromStock()
    {
        S.Key[0] -= hashing::StockTerm(0, S.StockCount);
        S.Key[1] -= hashing::StockTerm(1, S.StockCount);
        const uint8_t card = Ctx.Rules.Stock[--S.StockCount];
        S.Key[0] += hashing::StockTerm(0, S.StockCount);
        S.Key[1] += hashing::StockTerm(1, S.StockCount);
        return card;
    }

    bool TopFaceDown(int i) const { return S.Start[i + 1] > S.Start[i] && !CardFaceUp(PileTop(S, i)); }

    // TurnUpTableau: every tableau pile whose top card lies face down has it turned up.
    void TurnUpTableau()
    {
        for (int i = 0; i < Ctx.Rules.NumTableaus; ++i)
            if (TopFaceDown(i)) TurnTop(i);
    }

    // The top card of an auto-play source, SolverNoCard when it has none.
    uint8_t SourceTop(int src, int depth = 0) const
    {
        if (src == SolverRules::StockSource)
            return S.StockCount > depth ? Ctx.Rules.Stock[S.StockCount - 1 - depth] : SolverNoCard;
        return PileSize(S, src) > depth ? S.Cards[S.Start[src + 1] - 1 - depth] : SolverNoCard;
    }

    bool SomethingGoesHome() const
    {
        for (int k = 0; k < Ctx.Rules.NumAutoSources; ++k) {
            const uint8_t top = SourceTop(Ctx.Rules.AutoSources[k]);
            if (top != SolverNoCard && CardFaceUp(top) && Holds(Home, CardValue(top))) return true;
        }
        return false;
    }

    // Whether auto-play from here could, in some order of the piles, come to a moment where both cards of a
    // value wait to go home and only one foundation takes them. Worked out generously: every card that
    // could go home in some order is taken to go (a source gives up its cards from the top while each fits
    // on what is home or could be), and then a value whose two cards could both go from different piles,
    // with none home and fewer than both cards below it home, could be chosen between. Nothing here depends on the
    // order of the piles, so a position and the same position with its tableau piles exchanged get the same answer.
    bool CouldChoose() const
    {
        const SolverRules& r = Ctx.Rules;
        int home[52] = {};
        for (uint8_t top : S.Foundation)
            if (top != SolverNoCard)
                for (int v = top - top % 13; v <= top; ++v) ++home[v];
        int going[52] = {};
        int goingFrom[52];  // the source of a card of the value that could go; two from one pile never wait together
        bool mayGo[52] = {};
        int taken[SolverMaxFlatPiles + 1] = {};
        for (bool more = true; more;) {
            more = false;
            for (int k = 0; k < r.NumAutoSources; ++k) {
                const int src = r.AutoSources[k];
                int& n = taken[src == SolverRules::StockSource ? SolverMaxFlatPiles : src];
                for (uint8_t card; (card = SourceTop(src, n)) != SolverNoCard; ++n) {
                    const bool turnsUp = r.TurnUp && src >= 0 && src < r.NumTableaus;
                    const int v = CardValue(card);
                    const bool fits = Rank(v) == 1 || home[v - 1] > 0 || mayGo[v - 1];
                    if (!(CardFaceUp(card) || turnsUp) || !fits) break;
                    if (going[v] == 0 || goingFrom[v] != src) ++going[v];
                    goingFrom[v] = src;
                    mayGo[v] = more = true;
                }
            }
        }
        for (int v = 0; v < 52; ++v)
            if (Rank(v) > 1 && going[v] == 2 && home[v] == 0 && home[v - 1] < 2) return true;
        return false;
    }

    // After a move from a settled position that sent nothing home, whether one of the tops the move made
    // (where it took from, where it put to, the stock's) could go home: the foundations take what they took
    // before, and every other top is the one that could not go home then.
    bool NewTopGoesHome(const SolverMove& m) const
    {
        const CardSet home = HomeTakes(Ctx, S);
        auto goes = [&](uint8_t top) { return top != SolverNoCard && CardFaceUp(top) && Holds(home, CardValue(top)); };
        const int flat = Ctx.Rules.NumFlatPiles;
        if (m.From < flat && goes(SourceTop(m.From))) return true;
        if (m.To < flat && goes(SourceTop(m.To))) return true;
        return goes(SourceTop(SolverRules::StockSource));
    }

    // RunAutoPlay: passes over the sources in pile order until one moves nothing; each source gives its top
    // card to the first foundation that takes it for as long as it can, with a turn-up after every card.
    void AutoPlay()
    {
        const SolverRules& r = Ctx.Rules;
        Home = HomeTakes(Ctx, S);
        HomeKnown = true;
        if (Ctx.WatchAutoPlayChoices && Report && !Report->AutoPlayMightChoose && SomethingGoesHome() && CouldChoose())
            Report->AutoPlayMightChoose = true;
        for (bool moved = true; moved;) {
            moved = false;
            for (int k = 0; k < r.NumAutoSources; ++k) {
                const int src = r.AutoSources[k];
                for (;;) {
                    uint8_t top;
                    if (src == SolverRules::StockSource) {
                        if (S.StockCount == 0) break;
                        top = r.Stock[S.StockCount - 1];
                    } else {
                        if (S.Start[src + 1] == S.Start[src]) break;
                        top = PileTop(S, src);
                    }
                    if (!CardFaceUp(top) || !Holds(Home, CardValue(top))) break;
                    const int f = FirstFoundationFor(Ctx, S, CardValue(top));
                    uint8_t card;
                    if (src == SolverRules::StockSource)
                        card = TakeFromStock();
                    else
                        Take(src, 1, &card);
                    ToFoundation(f, card);
                    moved = true;
                    if (r.TurnUp && src != SolverRules::StockSource && src < r.NumTableaus && TopFaceDown(src))
                        TurnTop(src);
                }
            }
        }
    }
};

}  // namespace

void MakeMove(const SolverContext& ctx, SolverState& s, const SolverMove& m, MoveReport* report, bool settled)
{
    Edit e{ctx, s, report};
    const SolverRules& r = ctx.Rules;
    uint8_t cards[SolverCards];
    if (m.From == m.To) {
        // Nothing moves; the table only tidies up.
    } else if (m.From == StockId) {
        const bool click = !CardFaceUp(r.Stock[s.StockCount - 1]);
        cards[0] = e.TakeFromStock();
        if (click) {
            cards[0] ^= SolverFaceUp;  // turned over onto the waste
            e.Put(r.NumTableaus, cards, 1);
        } else if (m.To >= FoundationId) {
            e.ToFoundation(m.To - FoundationId, cards[0]);
        } else {
            e.Put(m.To, cards, 1);
        }
    } else {
        e.Take(m.From, m.Count, cards);
        if (m.To >= FoundationId)
            for (int k = 0; k < m.Count; ++k) e.ToFoundation(m.To - FoundationId, cards[k]);
        else
            e.Put(m.To, cards, m.Count);
    }
    if (r.TurnUp) e.TurnUpTableau();
    if (r.AutoPlay && !(settled && m.To < FoundationId && !e.NewTopGoesHome(m))) e.AutoPlay();
    e.Done();
}

bool IsSettled(const SolverContext& ctx, const SolverState& s)
{
    const SolverRules& r = ctx.Rules;
    if (r.TurnUp)
        for (int i = 0; i < r.NumTableaus; ++i)
            if (PileSize(s, i) > 0 && !CardFaceUp(PileTop(s, i))) return false;
    if (!r.AutoPlay) return true;
    for (int k = 0; k < r.NumAutoSources; ++k) {
        const int src = r.AutoSources[k];
        uint8_t top;
        if (src == SolverRules::StockSource) {
            if (s.StockCount == 0) continue;
            top = r.Stock[s.StockCount - 1];
        } else {
            if (PileSize(s, src) == 0) continue;
            top = PileTop(s, src);
        }
        if (CardFaceUp(top) && FirstFoundationFor(ctx, s, CardValue(top)) >= 0) return false;
    }
    return true;
}

bool SettleMove(const SolverContext& ctx, const SolverState& s, SolverMove& out)
{
    if (IsSettled(ctx, s)) return false;
    for (int i = 0; i < ctx.Rules.NumFlatPiles; ++i)
        if (PileSize(s, i) > 0 && CardFaceUp(PileTop(s, i))) {
            out = SolverMove{static_cast<uint8_t>(i), static_cast<uint8_t>(i), 1, 255};
            return true;
        }
    if (s.StockCount > 0 && CardFaceUp(ctx.Rules.Stock[s.StockCount - 1])) {
        out = SolverMove{StockId, StockId, 1, 255};
        return true;
    }
    return false;
}
