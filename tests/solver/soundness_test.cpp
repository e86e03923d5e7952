// "Not winnable" is only ever said of a position that cannot be won: on thousands of small positions the
// solver, with all its pruning and a small table that must forget positions, gives the answer a plain
// exhaustive search through the engine gives. Its winning lines are played on the table too.

#include <gtest/gtest.h>

#include "solver/solve.h"
#include "tests/solver/endgames.h"
#include "tests/solver/plainsearch.h"
#include "tests/solver/replay.h"

using namespace solvertest;

namespace {

struct RuleSet {
    const char* Name;
    int Game;
    GameRules Rules;
    int MinLost = 0;  // "not winnable" answers the plain search must have checked
};

void PrintTo(const RuleSet& r, std::ostream* os) { *os << r.Name; }

// Case c of a run of small positions: endgames and tangles, AutoPlay on and off in turn. Says whether it is on.
bool RigMixedCase(Table& t, std::mt19937_64& rng, int c)
{
    const bool autoPlay = c % 2 == 0;
    if (c % 4 < 2)
        RigEndgame(t, rng, t.LastTableau + 2 + static_cast<int>(rng() % 8), autoPlay);
    else
        RigTangle(t, rng, autoPlay);
    return autoPlay;
}

// Every build rule and group rule, face-down cards or none, eight to thirteen piles, and reduced tables of three
// and four piles, where room is scarce and many positions are lost.
const RuleSet RuleSets[] = {
    {"3 piles, by suit", 0, {3, 4, 0, 0, 0}, 20},
    {"3 piles, alternate colours, groups, face down", 0, {3, 4, 2, 1, -1}, 20},
    {"4 piles, regardless of suit", 0, {4, 4, 0, 4, 0}, 20},
    {"4 piles, same colour, groups", 0, {4, 4, 0, 2, -1}, 20},
    {"4 piles, any suit but the same, face down", 0, {4, 3, 1, 3, 0}, 20},
    {"Forty Thieves", 1, {}},
    {"Rank and File", 3, {}},
    {"Midshipman", 6, {}},
    {"Little Kestrel", 8, {}},
    {"Josephine", 9, {}},
    {"Diplomat", 11, {}},
    {"8 piles, same colour, groups", 0, {8, 4, 0, 2, 1}},
    {"8 piles, any suit but the same, groups, face down", 0, {8, 3, 1, 3, 1}},
    {"13 piles, alternate colours, face down", 0, {13, 5, 2, 1, 0}},
};

class PlainSearchAgrees : public ::testing::TestWithParam<RuleSet> {};

// Every answer of the solver on small positions is checked: a win by playing it on the table, "not winnable"
// by the plain search (where that search stays within its means).
TEST_P(PlainSearchAgrees, OnSmallPositions)
{
    const RuleSet& rules = GetParam();
    Table t;
    enginetest::SetUpTable(t, rules.Game, rules.Rules);
    std::mt19937_64 rng(std::hash<std::string>{}(rules.Name));
    SolveBudget budget;
    budget.Seconds = 0;
    budget.Positions = 2'000'000;
    budget.TableBytes = 16 << 10;  // 256 buckets: positions are forgotten and met again
    SolverWorkspace workspace;
    int won = 0, lost = 0, lostCompared = 0, unknown = 0;
    constexpr int Cases = 400;
    for (int c = 0; c < Cases; ++c) {
        const bool autoPlay = RigMixedCase(t, rng, c);
        const Position start = t;
        const SolveResult r = Solve(PositionOf(start), budget, nullptr, workspace);
        if (r.Answer == Verdict::Unknown) {
            ++unknown;
        } else if (r.Answer == Verdict::Winnable) {
            ++won;
            Table replay(start);
            ASSERT_EQ(PlayMoves(replay, r.Moves), "") << "case " << c;
            ASSERT_TRUE(AllOnFoundations(replay)) << "case " << c;
        } else {
            ++lost;
            const PlainAnswer plain = PlainSolve(start, 20000);
            if (plain == PlainAnswer::TooBig) continue;
            ++lostCompared;
            ASSERT_EQ(plain, PlainAnswer::NotWinnable)
                << "case " << c << " (AutoPlay " << autoPlay << "): the solver found no win, the plain search did";
        }
    }
    std::printf("%s: %d winnable, %d not winnable (%d of them searched plainly), %d unknown\n", rules.Name, won, lost,
                lostCompared, unknown);
    // On the reduced tables "not winnable" comes up often enough for the comparison to mean something; on the
    // full ones small positions are nearly always won, and their winning lines are what is checked.
    EXPECT_GE(lostCompared, rules.MinLost);
    EXPECT_LE(unknown, Cases / 50);
}

INSTANTIATE_TEST_SUITE_P(RuleSets, PlainSearchAgrees, ::testing::ValuesIn(RuleSets), [](const auto& info) {
    std::string name = info.param.Name;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

}  // namespace

// A search of every move that runs out of its share goes on later where it stopped: it must answer as the
// search that was never cut. On small positions of the reduced tables, a budget so short that the search of
// every move is cut before it is done gives the answers of a long budget wherever it gives one, and the losses
// it proves after being cut are counted, so that going on is seen to be needed.
TEST(SearchGoneOnWith, AnswersAsOneNeverCut)
{
    constexpr int64_t Short = 8000;
    int provenAfterCut = 0;
    for (const RuleSet& rules : RuleSets) {
        if (rules.MinLost == 0) continue;
        Table t;
        enginetest::SetUpTable(t, rules.Game, rules.Rules);
        std::mt19937_64 rng(std::hash<std::string>{}(rules.Name) ^ 0x5EED);
        SolveBudget longBudget;
        longBudget.Seconds = 0;
        longBudget.Positions = 2'000'000;
        longBudget.TableBytes = 16 << 10;
        SolveBudget shortBudget = longBudget;
        shortBudget.Positions = Short;
        SolverWorkspace workspace;
        for (int c = 0; c < 200; ++c) {
            RigMixedCase(t, rng, c);
            const Position start = t;
            const SolveResult cut = Solve(PositionOf(start), shortBudget, nullptr, workspace);
            if (cut.Answer == Verdict::Unknown) continue;
            const SolveResult whole = Solve(PositionOf(start), longBudget, nullptr, workspace);
            ASSERT_EQ(cut.Answer, whole.Answer) << rules.Name << ", case " << c;
            // The first search of every move stops at an eighth of the budget: a loss proven later went on.
            if (cut.Answer == Verdict::NotWinnable && cut.Positions > Short / 8) ++provenAfterCut;
        }
    }
    std::printf("%d losses proven by a search of every move that was cut and went on\n", provenAfterCut);
    EXPECT_GE(provenAfterCut, 20);
}

// The same, move by move: the search of every move stopped every 50 positions and gone on with makes exactly
// the positions of one never stopped (and the move each part stopped at once more) and gives its answer and line.
TEST(SearchGoneOnWith, MakesThePositionsOfOneNeverCut)
{
    constexpr int Slices = 2000;
    int cuts = 0, compared = 0;
    for (const RuleSet& rules : RuleSets) {
        Table t;
        enginetest::SetUpTable(t, rules.Game, rules.Rules);
        std::mt19937_64 rng(std::hash<std::string>{}(rules.Name) ^ 0xC07);
        SolverWorkspace workspace;
        // Endgames of more cards than above and tangles, with AutoPlay off: searches of thousands of positions.
        for (int c = 0; c < 20; ++c) {
            if (c % 2 == 0)
                RigEndgame(t, rng, t.LastTableau + 12 + static_cast<int>(rng() % 30), false);
            else
                RigTangle(t, rng, false);
            const SolverPosition p = PositionOf(t);
            int slices = 0;
            const SolveResult whole = SearchEveryMoveInSlices(p, 50 * Slices, 1, 16 << 10, workspace, slices);
            if (whole.Answer == Verdict::Unknown) continue;
            const SolveResult cut = SearchEveryMoveInSlices(p, 50, Slices, 16 << 10, workspace, slices);
            ASSERT_EQ(cut.Answer, whole.Answer) << rules.Name << ", case " << c;
            // The move a part stopped at is made again by the next.
            ASSERT_EQ(cut.Positions - (slices - 1), whole.Positions) << rules.Name << ", case " << c;
            ASSERT_EQ(cut.Moves, whole.Moves) << rules.Name << ", case " << c;
            cuts += slices - 1;
            ++compared;
        }
    }
    std::printf("%d searches compared, cut %d times in all\n", compared, cuts);
    EXPECT_GE(cuts, 1000);
}
