#include "solver/movegen.h"

#include <algorithm>
#include <cstring>

#include "solver/hashing.h"

namespace {

inline int Rank(int value) { return value % 13 + 1; }
inline int Suit(int value) { return value / 13; }

// The cards some foundation takes now.
CardSet HomeTakes(const SolverContext& ctx, const SolverState& s)
{
    CardSet takes = 0;
    for (int f = 0; f < SolverFoundations; ++f) takes |= ctx.FoundationTakesSingle[f][TopIndex(s.Foundation[f])];
    return takes;
}

int FirstFoundationFor(const SolverContext& ctx, const SolverState& s, int value)
{
    for (int f = 0; f < SolverFoundations; ++f)
        if (Holds(ctx.FoundationTakesSingle[f][TopIndex(s.Foundation[f])], value)) return f;
    return -1;
}

// How many cards of this value lie on the foundations (the foundations being runs from an Ace).
int OnFoundations(const SolverState& s, int value)
{
    int count = 0;
    for (uint8_t top : s.Foundation)
        if (top != SolverNoCard && Suit(top) == Suit(value) && Rank(top) >= Rank(value)) ++count;
    return count;
}

// Whether putting this card on a foundation now can never make a won game lost (auto-play off, foundations
// runs): no card can be put on it any more, since both cards of every value that could are on the
// foundations; and the other card of the same value cannot be shut out of the foundations by it, since both
// cards below it are there. Then any winning line from here can be followed with this card already home:
// its own moves are left out, a group it tops moves without it, and every other move stays legal.
bool NeverNeededAgain(const SolverContext& ctx, const SolverState& s, int value)
{
    if (Rank(value) > 1 && OnFoundations(s, value - 1) != 2) return false;
    for (CardSet need = ctx.BuiltOn[value]; need; need &= need - 1)
        if (OnFoundations(s, __builtin_ctzll(need)) != 2) return false;
    return true;
}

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

    // Takes the top `count` cards of flat pile i into `out`, bottom first.
    void Take(int i, int count, uint8_t* out)
    {
        Touch(i);
        const int end = S.Start[i + 1], first = end - count, base = S.Start[i];
        for (int n = first; n < end; ++n) S.PileSum[i] -= hashing::Square(n - base, S.Cards[n]);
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
        for (int n = end; n < end + count; ++n) S.PileSum[i] += hashing::Square(n - base, S.Cards[n]);
        for (int j = i + 1; j <= Ctx.Rules.NumFlatPiles; ++j) S.Start[j] = static_cast<uint8_t>(S.Start[j] + count);
    }

    void TurnTop(int i)
    {
        Touch(i);
        const int n = S.Start[i + 1] - 1, h = n - S.Start[i];
        S.PileSum[i] -= hashing::Square(h, S.Cards[n]);
        S.Cards[n] ^= SolverFaceUp;
        S.PileSum[i] += hashing::Square(h, S.Cards[n]);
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
                    if (r.TurnUp && src < r.NumTableaus && TopFaceDown(src)) TurnTop(src);
                }
            }
        }
    }
};

// Collects the moves of one position.
struct Generator {
    const SolverContext& Ctx;
    const SolverState& S;
    SolverMove* Out;
    MoveSet Set;
    int Count = 0;
    int FirstEmptyTableau = -1;
    bool SafeFound = false;
    CardSet Home = 0;                                                     // what the foundations take now
    std::array<CardSet, SolverMaxFlatPiles> TakesSingle{}, TakesGroup{};  // what each flat pile takes now
    std::array<bool, SolverMaxFlatPiles> Empty{};

    void Add(int from, int to, int count, int score)
    {
        Out[Count++] =
            SolverMove{static_cast<uint8_t>(from), static_cast<uint8_t>(to), static_cast<uint8_t>(count), score};
    }

    // A card (leading `count` cards) from a flat pile or the stock: `below` is the card it lies on, 0xFF for
    // none; `sourceRule` the flat pile it comes from (-1 for the stock).
    void AddTargets(int from, int lead, int count, uint8_t below, int sourceRule)
    {
        const SolverRules& r = Ctx.Rules;
        const bool empties = below == SolverNoCard;
        const bool exposes = !empties && !CardFaceUp(below);
        const bool onItsBase = sourceRule >= 0 && !empties && !exposes &&
                               Holds(Ctx.FlatTakesSingle[sourceRule][CardValue(below) + 1], lead);
        // The card beneath goes home next: a strong reason for the move.
        const bool freesHome = !empties && !exposes && Holds(Home, CardValue(below));

        if ((count == 1 && Holds(Home, lead)) || Ctx.FoundationsTakeGroups) {
            for (int f = 0; f < SolverFoundations; ++f) {
                const auto& takes = count == 1 ? Ctx.FoundationTakesSingle[f] : Ctx.FoundationTakesGroup[f];
                if (!Holds(takes[TopIndex(S.Foundation[f])], lead)) continue;
                if (!r.AutoPlay && r.FoundationsAreRuns && count == 1 && from != StockId &&
                    NeverNeededAgain(Ctx, S, lead)) {
                    Count = 0;
                    Add(from, FoundationId + f, 1, 255);
                    SafeFound = true;
                    return;
                }
                // Any foundation that takes the card leads to the same position: offer the first only.
                Add(from, FoundationId + f, count, 200 + (exposes ? 20 : 0) + (freesHome ? 20 : 0));
                break;
            }
        }

        for (int j = 0; j < r.NumFlatPiles; ++j) {
            if (j == from || !Holds(count == 1 ? TakesSingle[j] : TakesGroup[j], lead)) continue;
            const bool empty = Empty[j];
            if (empty && Ctx.TableauSymmetric && j < r.NumTableaus) {
                // The empty tableau piles can be exchanged for one another: one stands for all. A whole pile
                // moved onto one only exchanges two piles.
                if (j != FirstEmptyTableau) continue;
                if (empties && from < r.NumTableaus) continue;
            }
            int score;
            if (from == StockId || from == r.NumTableaus) {
                score = empty ? 90 : 150;  // off the waste: the waste cannot take it back
            } else if (onItsBase) {
                // Only shifts the card from one place it builds on to another: worth it when the card beneath
                // goes home next.
                if (Set == MoveSet::Streamlined && !freesHome) continue;
                score = empty ? 10 : 25;
            } else if (empty) {
                if (empties && Set == MoveSet::Streamlined) continue;  // a whole pile onto an empty one
                score = empties ? 2 : 60;
            } else {
                score = 120;
            }
            if (exposes) score += 45;
            if (freesHome) score += 55;
            if (empties && !empty) score += 35;
            Add(from, j, count, score);
        }
    }

    void Run()
    {
        const SolverRules& r = Ctx.Rules;
        Home = HomeTakes(Ctx, S);
        for (int j = 0; j < r.NumFlatPiles; ++j) {
            Empty[j] = S.Start[j + 1] == S.Start[j];
            const int top = Empty[j] ? 0 : CardValue(PileTop(S, j)) + 1;
            TakesSingle[j] = Ctx.FlatTakesSingle[j][top];
            TakesGroup[j] = Ctx.FlatTakesGroup[j][top];
            if (Empty[j] && j < r.NumTableaus && FirstEmptyTableau < 0) FirstEmptyTableau = j;
        }
        for (int i = 0; i < r.NumFlatPiles && !SafeFound; ++i) {
            const int first = S.Start[i], end = S.Start[i + 1];
            if (end == first) continue;
            const uint8_t top = S.Cards[end - 1];
            if (!CardFaceUp(top)) continue;  // a face-down card cannot be picked up
            AddTargets(i, CardValue(top), 1, end - 1 > first ? S.Cards[end - 2] : SolverNoCard, i);
            if (!r.Fans[i]) continue;  // only a fanned pile lets a covered card be pressed on
            for (int n = end - 2; n >= first && !SafeFound; --n) {
                // The group from card n up: every neighbouring pair must link.
                if (!Holds(Ctx.Links[CardValue(S.Cards[n])], CardValue(S.Cards[n + 1]))) break;
                if (!CardFaceUp(S.Cards[n])) continue;
                AddTargets(i, CardValue(S.Cards[n]), end - n, n > first ? S.Cards[n - 1] : SolverNoCard, i);
            }
        }
        if (SafeFound || S.StockCount == 0) return;
        const uint8_t top = r.Stock[S.StockCount - 1];
        if (CardFaceUp(top))
            AddTargets(StockId, CardValue(top), 1, S.StockCount > 1 ? r.Stock[S.StockCount - 2] : SolverNoCard, -1);
        else
            Add(StockId, r.NumTableaus, 1, 80);
    }
};

}  // namespace

int GenerateMoves(const SolverContext& ctx, const SolverState& s, SolverMove* out, MoveSet set)
{
    Generator g{ctx, s, out, set};
    g.Run();
    return g.Count;
}

void MakeMove(const SolverContext& ctx, SolverState& s, const SolverMove& m, MoveReport* report)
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
    if (r.AutoPlay) e.AutoPlay();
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

namespace {

int TablePile(const SolverRules& r, int id)
{
    if (id == StockId) return r.StockPile;
    if (id >= FoundationId) return r.FoundationPile[id - FoundationId];
    return r.FlatPile[id];
}

}  // namespace

PlayerMove ToPlayerMove(const SolverRules& r, const SolverMove& m)
{
    return PlayerMove{TablePile(r, m.From), TablePile(r, m.To), m.Count};
}
