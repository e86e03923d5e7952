#include "solver/movegen.h"

#include <algorithm>

#include "solver/foundations.h"

namespace {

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

// Collects the moves of one position.
struct Generator {
    Generator(const SolverContext& ctx, const SolverState& s, SolverMove* out, MoveSet set)
        : Ctx(ctx), S(s), Out(out), Set(set)
    {
    }
    const SolverContext& Ctx;
    const SolverState& S;
    SolverMove* Out;
    MoveSet Set;
    int Count = 0;
    int FirstEmptyTableau = -1;
    bool SafeFound = false;
    CardSet Home = 0;  // what the foundations take now
    // What each flat pile takes now, and whether it is empty: set for the table's piles only (no zeroing,
    // which cost a fifth of the generator's time).
    std::array<CardSet, SolverMaxFlatPiles> TakesSingle, TakesGroup;
    std::array<bool, SolverMaxFlatPiles> Empty;
    // The piles that take a card, by the card: a pile whose top takes a few cards is entered under each of
    // them; a pile that takes many (an empty one, most often) is asked card by card (Wide), so that a card's
    // targets are found without asking every pile.
    static constexpr int FewCards = 4;
    std::array<uint16_t, 52> SingleTakers, GroupTakers;
    uint16_t WideSingle = 0, WideGroup = 0;

    static void Enter(std::array<uint16_t, 52>& takers, uint16_t& wide, CardSet takes, int j)
    {
        for (int k = 0; k < FewCards && takes; ++k, takes &= takes - 1)
            takers[__builtin_ctzll(takes)] |= static_cast<uint16_t>(1u << j);
        if (takes) wide |= static_cast<uint16_t>(1u << j);  // the cards entered above are found again: no harm
    }

    // The flat piles that take `lead` (leading `count` cards), in pile order.
    uint32_t TakersOf(int lead, int count) const
    {
        const bool single = count == 1;
        uint32_t to = single ? SingleTakers[lead] : GroupTakers[lead];
        for (uint32_t w = single ? WideSingle : WideGroup; w; w &= w - 1) {
            const int j = __builtin_ctz(w);
            if (Holds(single ? TakesSingle[j] : TakesGroup[j], lead)) to |= 1u << j;
        }
        return to;
    }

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

        for (uint32_t to = TakersOf(lead, count) & ~(1u << from); to; to &= to - 1) {
            const int j = __builtin_ctz(to);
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
        bool groups = false;
        for (int j = 0; j < r.NumFlatPiles; ++j) groups = groups || r.Fans[j];
        SingleTakers.fill(0);
        if (groups) GroupTakers.fill(0);
        for (int j = 0; j < r.NumFlatPiles; ++j) {
            Empty[j] = S.Start[j + 1] == S.Start[j];
            const int top = Empty[j] ? 0 : CardValue(PileTop(S, j)) + 1;
            TakesSingle[j] = Ctx.FlatTakesSingle[j][top];
            TakesGroup[j] = Ctx.FlatTakesGroup[j][top];
            Enter(SingleTakers, WideSingle, TakesSingle[j], j);
            if (groups) Enter(GroupTakers, WideGroup, TakesGroup[j], j);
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
    Generator g(ctx, s, out, set);
    g.Run();
    return g.Count;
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
