// The table of positions seen: it starts small and doubles as it fills, forgetting next to nothing while it
// grows; at its limit it forgets the farthest positions instead of growing; a new search finds it empty; and
// a search gives its memory back when it ends, answering as a search with all the memory it wants.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "solver/hashing.h"
#include "solver/survey.h"
#include "solver/transposition.h"

namespace {

std::array<uint64_t, 2> Key(uint64_t i) { return {hashing::SplitMix(i), hashing::Murmur(i + 12345)}; }

int Remembered(const TranspositionTable& tt, uint64_t from, uint64_t to)
{
    int n = 0;
    for (uint64_t i = from; i < to; ++i) n += Seen(tt, Key(i).data());
    return n;
}

constexpr size_t FirstBytes = size_t{128} << 10;

// The memory the process holds in RAM, from the system's own count (0 where it has none to read).
size_t ResidentBytes()
{
    size_t pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%zu %zu", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

TEST(TranspositionTable, GrowsAsItFillsAndForgetsNextToNothingWhileItGrows)
{
    TranspositionTable tt;
    LimitTable(tt, size_t{8} << 20);
    BeginSearch(tt);
    EXPECT_EQ(TableBytes(tt), 0u) << "no memory before the first position";
    EXPECT_FALSE(SeenOrStore(tt, Key(0).data(), 0));
    EXPECT_EQ(TableBytes(tt), FirstBytes);
    constexpr uint64_t Keys = 60000;  // under a quarter of what the limit holds
    for (uint64_t i = 1; i < Keys; ++i) ASSERT_FALSE(SeenOrStore(tt, Key(i).data(), 1)) << i;
    EXPECT_GT(TableBytes(tt), FirstBytes);
    EXPECT_LE(TableBytes(tt), size_t{8} << 20);
    EXPECT_EQ(tt.MostBytes, TableBytes(tt));
    // A bucket that fills up before the table doubles forgets one of its positions: one in a hundred at most.
    EXPECT_GE(Remembered(tt, 0, Keys), static_cast<int>(Keys - Keys / 100));
    EXPECT_TRUE(SeenOrStore(tt, Key(Keys / 2).data(), 1));

    // A new search: what the last one wrote counts as empty.
    BeginSearch(tt);
    EXPECT_EQ(Remembered(tt, 0, Keys), 0);
    EXPECT_FALSE(SeenOrStore(tt, Key(7).data(), 0));
    EXPECT_TRUE(Seen(tt, Key(7).data()));

    ReleaseTable(tt);
    EXPECT_EQ(TableBytes(tt), 0u);
    EXPECT_FALSE(Seen(tt, Key(7).data()));
    EXPECT_FALSE(SeenOrStore(tt, Key(7).data(), 0)) << "a released table grows again from small";
    EXPECT_EQ(TableBytes(tt), FirstBytes);
}

TEST(TranspositionTable, AtItsLimitForgetsTheFarthestPositions)
{
    TranspositionTable tt;
    LimitTable(tt, size_t{1} << 20);  // 65,536 entries
    BeginSearch(tt);
    constexpr uint64_t Near = 20000, Far = 200000;
    for (uint64_t i = 0; i < Near; ++i) SeenOrStore(tt, Key(i).data(), 1);
    for (uint64_t i = Near; i < Far; ++i) SeenOrStore(tt, Key(i).data(), 50);
    EXPECT_EQ(TableBytes(tt), size_t{1} << 20);
    // The nearest positions stay but where four of them share a bucket (a few in a hundred); of the far ones,
    // only what is left of the table.
    EXPECT_GE(Remembered(tt, 0, Near), static_cast<int>(Near - Near / 20)) << "the positions nearest the start stay";
    const int far = Remembered(tt, Near, Far);
    EXPECT_GT(far, 30000);
    EXPECT_LT(far, 65536 - static_cast<int>(Near - Near / 20));

    // A limit below its size gives it back; one of a single bucket still holds that bucket.
    LimitTable(tt, FirstBytes);
    EXPECT_EQ(TableBytes(tt), 0u);
    LimitTable(tt, 1);
    BeginSearch(tt);
    for (uint64_t i = 0; i < 100; ++i) SeenOrStore(tt, Key(i).data(), static_cast<int>(i));
    EXPECT_EQ(TableBytes(tt), sizeof(TranspositionBucket));
    EXPECT_EQ(Remembered(tt, 0, 100), TranspositionWays);
}

// A deal searched to a cut-off in positions, with the table allowed 64 MiB: the table grew past its first
// size but held only what the search needed, and nothing of it is left when Solve returns. A second search
// in the same workspace makes the same positions and answer as the first.
TEST(TranspositionTable, ASearchGivesItsMemoryBackWhenItEnds)
{
    SurveyRequest request;
    Table t;
    SetUpSurveyTable(t, request);
    DealSurveyDeal(t, 1, true);
    SolveBudget budget;
    budget.Seconds = 0;
    budget.Positions = 300000;
    SolverWorkspace workspace;
    const size_t before = ResidentBytes();
    const SolveResult first = Solve(PositionOf(t), budget, nullptr, workspace);
    EXPECT_GT(first.TableBytes, FirstBytes) << "the search used more than the table starts with";
    EXPECT_LT(first.TableBytes, budget.TableBytes) << "300,000 positions need far less than 64 MiB";
    EXPECT_EQ(TableBytes(workspace.Complete.Table) + TableBytes(workspace.Quick.Table), 0u);
    // The system has it back, too: the process holds no more than a fraction of what the table held.
    if (before > 0) {
        EXPECT_LT(ResidentBytes(), before + first.TableBytes / 4);
    }
    const SolveResult again = Solve(PositionOf(t), budget, nullptr, workspace);
    EXPECT_EQ(again.Positions, first.Positions);
    EXPECT_EQ(again.Answer, first.Answer);
    EXPECT_EQ(again.TableBytes, first.TableBytes);
}

}  // namespace
