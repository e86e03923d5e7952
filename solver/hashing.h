#pragma once
// The key of a position: two 64-bit words, each a sum over the position's parts, so that a move changes
// it in a few steps instead of being hashed anew.
//
// A flat pile's cards are summed into its PileSum (two fixed random words per card and height in the pile).
// The key adds, for every flat pile, a mix of its PileSum (a mix is a bijection, so two piles with
// different sums never give the same term); for every foundation a word for its top card; and a word for
// the number of cards left in the stock. Because the foundations are added as a multiset, which of two
// foundations of a suit a card went to does not change the key. When the tableau piles may be
// exchanged for one another (SolverContext::TableauSymmetric), they are mixed alike too, and positions that
// differ only in the order of the tableau piles share a key.

#include <array>
#include <cstdint>

#include "solver/position.h"

namespace hashing {

constexpr uint64_t SplitMix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

constexpr uint64_t Murmur(uint64_t x)
{
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    return x ^ (x >> 33);
}

// Two random words per height in a pile (0 = bottom) and card byte, one for each word of a pile's sum.
struct SquareWords {
    std::array<uint64_t, SolverCards * 128> Words{};
};

constexpr SquareWords MakeSquareWords(uint64_t seed)
{
    SquareWords w;
    for (int i = 0; i < SolverCards * 128; ++i) w.Words[i] = SplitMix(seed + static_cast<uint64_t>(i));
    return w;
}

inline constexpr SquareWords SquaresA = MakeSquareWords(0x5EED0000ull);
inline constexpr SquareWords SquaresB = MakeSquareWords(0xB0B5EED00000ull);

inline uint64_t SquareA(int height, uint8_t card) { return SquaresA.Words[height * 128 + card]; }
inline uint64_t SquareB(int height, uint8_t card) { return SquaresB.Words[height * 128 + card]; }

// The two key terms of a flat pile whose cards sum to `sum`; `salt` tells piles that may not be exchanged
// apart.
inline uint64_t PileTermA(const std::array<uint64_t, 2>& sum, uint64_t salt) { return SplitMix(sum[0] ^ salt); }
inline uint64_t PileTermB(const std::array<uint64_t, 2>& sum, uint64_t salt)
{
    return Murmur(sum[1] + salt * 0x2545F4914F6CDD1Dull);
}

inline uint64_t FoundationTerm(int half, uint8_t top) { return SplitMix(0xF0F0ull * (half + 1) + top + 0x1000); }
inline uint64_t StockTerm(int half, int count) { return Murmur(0xABCD0000ull * (half + 1) + count + 77); }

}  // namespace hashing
