#pragma once
// The judge of a move as a pure function of cards and rule codes: what a pile with a given top card (or
// none) takes, and which runs of cards hold together as a group. The table's move rules ask it about the
// piles on the table; anything that looks ahead (the solver) asks it about positions of its own, so the
// rules of play are written once.

#include <cstdint>

// The BuildRule codes a pile carries (the values the saved-position files hold).
namespace BuildRules {
constexpr int Nothing = 0;         // stock and waste: nothing may be put there
constexpr int FoundationUp = 1;    // same suit, one rank higher
constexpr int AlternateColor = 2;  // one rank lower, the other colour
constexpr int SameSuit = 3;        // one rank lower, the same suit
constexpr int AnySuit = 4;         // one rank lower, any suit
constexpr int OtherSuit = 17;      // one rank lower, any suit but the same
constexpr int SameColor = 18;      // one rank lower, the same colour
}  // namespace BuildRules

// The GroupRule codes: which neighbouring cards of a run may be picked up together.
namespace GroupRules {
constexpr int None = -1;  // groups never move as a unit
constexpr int AlternateColor = 1;
constexpr int SameSuit = 2;
constexpr int AnySuit = 3;
constexpr int SameColor = 8;
constexpr int OtherSuit = 9;
}  // namespace GroupRules

// The BaseValue codes: the rank an empty pile takes.
namespace BaseValues {
constexpr int Any = 0;
constexpr int Ace = 1;
constexpr int None = 14;
}  // namespace BaseValues

// Whether `card` may be put on `top` by the pile's BuildRule (false for an unknown code).
bool Builds(int buildRule, int top, int card);

// Whether a pile takes `card` leading a group of `size` cards. `top` is the pile's top card, 0 when it is
// empty (then its BaseValue decides); a foundation never takes a group of two or more.
bool PileTakesCard(int buildRule, int baseValue, bool foundation, int top, int card, int size);

// Whether `upper` lying directly on `lower` may move with it as part of a group under the GroupRule.
bool GroupLinks(int groupRule, int lower, int upper);

// Whether the run cards[0..count-1] (bottom first) may be picked up as a unit: every neighbouring pair links.
bool RunMovesAsGroup(int groupRule, const int16_t* cards, int count);
