#include "solver/stubborn.h"

#include <cstdlib>
#include "solver/foundations.h"

namespace {

// The parts of a table a move may change or depend on, one bit each: the flat piles (their numbers), the
// stock, the two foundations of each suit, and the empty tableau piles together (one stands for all).
constexpr int StockBit = SolverMaxFlatPiles;
constexpr int SuitBit0 = StockBit + 1;
constexpr int EmptiesBit = SuitBit0 + 4;
using Parts = uint32_t;
constexpr Parts Bit(int b) { return Parts{1} << b; }

// Where a copy of a card not home lies: a flat pile (the index of the card in the state's cards) or the
// stock (its index there).
struct Place {
    int8_t Part;
    uint8_t Index;
};

struct Finder {
    const SolverContext& Ctx;
    const SolverState& S;
    const SolverMove* Moves;
    int Count;

    std::array<std::array<Place, 2>, 52> Copies;
    std::array<uint8_t, 52> NumCopies{};
    std::array<std::array<int, 2>, 4> HomeRank;  // the ranks the two foundations of each suit have reached
    std::array<Parts, MaxMovesPerPosition> MoveParts;
    bool AnyEmpty = false;
    uint32_t TableauMask = 0;

    bool Outside(Parts p, const Place& at) const { return !(p & Bit(at.Part)); }
    Parts PartOf(const Place& at) const
    {
        return at.Part == StockBit ? Bit(StockBit) | Bit(Ctx.Rules.NumTableaus) : Bit(at.Part);
    }

    // Whether a copy of `value` lies outside `p`, not beneath index `below` of flat pile `pile`.
    bool FreeOutside(Parts p, int value, int pile = -1, int below = -1) const
    {
        for (int k = 0; k < NumCopies[value]; ++k) {
            const Place& at = Copies[value][k];
            if (!Outside(p, at)) continue;
            if (at.Part == pile && at.Index < below) continue;
            return true;
        }
        return false;
    }

    // The parts holding copies of `value` outside `p`.
    Parts OutsideCopies(Parts p, int value) const
    {
        Parts out = 0;
        for (int k = 0; k < NumCopies[value]; ++k)
            if (Outside(p, Copies[value][k])) out |= PartOf(Copies[value][k]);
        return out;
    }

    // The values a card leading `size` cards can be put on in some tableau pile.
    CardSet Acceptors(int lead, int size) const
    {
        CardSet acc = 0;
        for (int a = 0; a < 52; ++a)
            for (int j = 0; j < Ctx.Rules.NumTableaus; ++j) {
                const CardSet takes = size == 1 ? Ctx.FlatTakesSingle[j][a + 1] : Ctx.FlatTakesGroup[j][a + 1];
                if (Holds(takes, lead)) {
                    acc |= CardSet{1} << a;
                    break;
                }
            }
        return acc;
    }

    // Whether the card could go home by moves outside `p` alone, lying at index `n` of pile `pile` (the
    // cards of the suit beneath it in that pile cannot go before it).
    bool MightGoHome(Parts p, int value, int pile, int n) const
    {
        const int suit = Suit(value), rank = Rank(value);
        if (p & Bit(SuitBit0 + suit)) return false;
        for (int h : HomeRank[suit]) {
            if (h >= rank) continue;
            bool blocked = false;
            for (int q = h + 1; q < rank && !blocked; ++q) blocked = !FreeOutside(p, suit * 13 + q - 1, pile, n);
            if (!blocked) return true;
        }
        return false;
    }

    // Whether moves outside `p` alone can never empty tableau pile y: some card of it can go nowhere while
    // no pile is empty.
    bool Unemptiable(Parts p, int y) const
    {
        const int first = S.Start[y], end = S.Start[y + 1];
        const int last = Ctx.Rules.Fans[y] ? first : end - 1;  // a fanned pile's cards may leave on a card below
        for (int n = first; n <= last; ++n) {
            const int v = CardValue(S.Cards[n]);
            if (MightGoHome(p, v, y, n)) continue;
            const CardSet acc = Acceptors(v, 1) | (Ctx.Rules.Fans[y] ? Acceptors(v, 2) : 0);
            bool moves = false;
            for (CardSet a = acc; a && !moves; a &= a - 1) moves = FreeOutside(p, __builtin_ctzll(a), y, n);
            if (!moves) return true;
        }
        return false;
    }

    // The closure of `p`: the parts the set must hold so that no move outside it reaches into it. All parts
    // (~0) when it needs the empty piles.
    Parts Close(Parts p) const
    {
        const SolverRules& r = Ctx.Rules;
        const int waste = r.NumTableaus;
        for (bool grown = true; grown;) {
            const Parts before = p;
            for (int k = 0; k < Count; ++k)
                if (MoveParts[k] & p) p |= MoveParts[k];
            if (p & Bit(EmptiesBit)) return ~Parts{0};
            if ((p & (Bit(StockBit) | Bit(waste))) && S.StockCount > 0) p |= Bit(StockBit) | Bit(waste);
            for (int suit = 0; suit < 4; ++suit) {
                if (!(p & Bit(SuitBit0 + suit))) continue;
                // What the suit's foundations take next must not come to a top outside.
                for (int h : HomeRank[suit])
                    if (h < 13) p |= OutsideCopies(p, suit * 13 + h);
            }
            for (int x = 0; x < r.NumFlatPiles; ++x) {
                if (!(p & Bit(x))) continue;
                const int first = S.Start[x], end = S.Start[x + 1];
                if (end == first) continue;
                const uint8_t top = S.Cards[end - 1];
                if (x < r.NumTableaus) {
                    // What could be put on its top must not come to a top outside.
                    const CardSet children =
                        Ctx.FlatTakesSingle[x][CardValue(top) + 1] | Ctx.FlatTakesGroup[x][CardValue(top) + 1];
                    for (CardSet c = children; c; c &= c - 1) p |= OutsideCopies(p, __builtin_ctzll(c));
                }
                if (!CardFaceUp(top)) continue;
                if (MightGoHome(p, CardValue(top), x, end - 1)) p |= Bit(SuitBit0 + Suit(CardValue(top)));
                // Every card that could leave it: what it could go onto must not come to a top outside, and no
                // pile outside may come to be empty.
                bool toEmpty = false;
                for (int n = end - 1; n >= first; --n) {
                    if (n < end - 1 &&
                        (!r.Fans[x] || !Holds(Ctx.Links[CardValue(S.Cards[n])], CardValue(S.Cards[n + 1]))))
                        break;
                    if (!CardFaceUp(S.Cards[n])) continue;
                    const int lead = CardValue(S.Cards[n]), size = end - n;
                    for (CardSet a = Acceptors(lead, size); a; a &= a - 1) p |= OutsideCopies(p, __builtin_ctzll(a));
                    const bool wholePile = n == first && x < r.NumTableaus;
                    if (!wholePile && (Ctx.EmptyTakers[lead] & TableauMask)) toEmpty = true;
                }
                if (toEmpty && !AnyEmpty && !std::getenv("NOV2B"))
                    for (int y = 0; y < r.NumTableaus; ++y)
                        if (!(p & Bit(y)) && S.Start[y + 1] > S.Start[y] && !Unemptiable(p, y)) p |= Bit(y);
            }
            grown = p != before;
        }
        return p;
    }

    int Run(SolverMove* out)
    {
        const SolverRules& r = Ctx.Rules;
        if (r.AutoPlay || !r.FoundationsAreRuns || !Ctx.TableauSymmetric || Ctx.FoundationsTakeGroups) return Count;
        for (int f = 1; f < SolverFoundations; ++f)
            if (Ctx.FoundationTakesSingle[f] != Ctx.FoundationTakesSingle[0]) return Count;
        if (S.StockCount > 0 && CardFaceUp(r.Stock[S.StockCount - 1])) return Count;
        TableauMask = (1u << r.NumTableaus) - 1;
        for (int i = 0; i < r.NumFlatPiles; ++i)
            for (int n = S.Start[i]; n < S.Start[i + 1]; ++n) {
                const int v = CardValue(S.Cards[n]);
                if (NumCopies[v] < 2)
                    Copies[v][NumCopies[v]++] = Place{static_cast<int8_t>(i), static_cast<uint8_t>(n)};
            }
        for (int k = 0; k < S.StockCount; ++k) {
            const int v = CardValue(r.Stock[k]);
            if (NumCopies[v] < 2) Copies[v][NumCopies[v]++] = Place{StockBit, static_cast<uint8_t>(k)};
        }
        for (auto& h : HomeRank) h = {0, 0};
        std::array<int, 4> started{};
        for (uint8_t top : S.Foundation)
            if (top != SolverNoCard && started[Suit(top)] < 2) HomeRank[Suit(top)][started[Suit(top)]++] = Rank(top);
        for (int i = 0; i < r.NumTableaus; ++i) AnyEmpty = AnyEmpty || S.Start[i + 1] == S.Start[i];
        for (int k = 0; k < Count; ++k) {
            const SolverMove& m = Moves[k];
            if (m.From == m.To) return Count;
            Parts parts = 0;
            int card;
            if (m.From == StockId) {
                parts = Bit(StockBit) | Bit(r.NumTableaus);
                card = CardValue(r.Stock[S.StockCount - 1]);
            } else {
                parts = Bit(m.From);
                card = CardValue(S.Cards[S.Start[m.From + 1] - m.Count]);
            }
            if (m.To >= FoundationId)
                parts |= Bit(SuitBit0 + Suit(card));
            else if (m.From != StockId || m.To != r.NumTableaus)
                parts |= S.Start[m.To + 1] == S.Start[m.To] ? Bit(EmptiesBit) : Bit(m.To);
            MoveParts[k] = parts;
        }
        int best = Count;
        Parts bestParts = 0;
        for (int k = 0; k < Count && best > 1; ++k) {
            const Parts p = Close(MoveParts[k]);
            if (p == ~Parts{0}) continue;
            int n = 0;
            for (int j = 0; j < Count; ++j) n += (MoveParts[j] & p) != 0;
            if (n < best) {
                best = n;
                bestParts = p;
            }
        }
        if (best == Count) return Count;
        int n = 0;
        for (int j = 0; j < Count; ++j)
            if (MoveParts[j] & bestParts) out[n++] = Moves[j];
        return n;
    }
};

}  // namespace

int StubbornMoves(const SolverContext& ctx, const SolverState& s, SolverMove* moves, int count)
{
    ++StubbornNodes;
    StubbornMovesBefore += count;
    if (count <= 1) {
        StubbornMovesAfter += count;
        return count;
    }
    Finder f{ctx, s, moves, count, {}, {}, {}, {}, false, 0};
    SolverMove kept[MaxMovesPerPosition];
    const int n = f.Run(kept);
    StubbornEmpty += f.AnyEmpty;
    StubbornMovesAfter += n;
    if (n == count) return count;
    ++StubbornReduced;
    for (int k = 0; k < n; ++k) moves[k] = kept[k];
    return n;
}
