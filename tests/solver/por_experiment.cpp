// Prototype measurement: positions of the search of every move with and without the stubborn sets.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "solver/solve.h"
#include "solver/stubborn.h"
#include "solver/survey.h"
#include "tests/solver/endgames.h"
#include "tests/solver/plainsearch.h"

using namespace solvertest;

int main(int argc, char** argv)
{
    const int game = argc > 1 ? std::atoi(argv[1]) : 1;
    const int cases = argc > 2 ? std::atoi(argv[2]) : 100;
    const int minLeft = argc > 3 ? std::atoi(argv[3]) : 10;
    const int spread = argc > 4 ? std::atoi(argv[4]) : 30;
    const bool autoPlay = argc > 5 && std::atoi(argv[5]);
    const int64_t cap = argc > 6 ? std::atoll(argv[6]) : 2'000'000;
    const bool plainCheck = argc > 7 && std::atoi(argv[7]);
    GameRules rules{};
    int g = game;
    if (game >= 100) {  // 100 + k: reduced tables
        g = 0;
        if (game == 100) rules = {3, 4, 0, 0, 0};
        if (game == 101) rules = {4, 4, 0, 2, -1};
        if (game == 102) rules = {4, 3, 1, 3, 0};
        if (game == 103) rules = {4, 4, 0, 0, 0};
        if (game == 104) rules = {5, 4, 0, 1, 0};
    }
    Table t;
    enginetest::SetUpTable(t, g, rules);
    std::mt19937_64 rng(game * 7919 + minLeft);
    SolverWorkspace ws;
    int64_t offTotal = 0, onTotal = 0, offLost = 0, onLost = 0;
    int both = 0, won0 = 0, lost0 = 0, unk0 = 0, won1 = 0, lost1 = 0, unk1 = 0, bad = 0, plainChecked = 0;
    for (int c = 0; c < cases; ++c) {
        if (c % 3 != 2)
            RigEndgame(t, rng, t.LastTableau + minLeft + static_cast<int>(rng() % spread), autoPlay);
        else
            RigTangle(t, rng, autoPlay);
        const SolverPosition p = PositionOf(t);
        int slices;
        StubbornOn = false;
        const SolveResult a = SearchEveryMoveInSlices(p, cap, 1, size_t{64} << 20, ws, slices);
        StubbornOn = true;
        const SolveResult b = SearchEveryMoveInSlices(p, cap, 1, size_t{64} << 20, ws, slices);
        (a.Answer == Verdict::Winnable ? won0 : a.Answer == Verdict::NotWinnable ? lost0 : unk0)++;
        (b.Answer == Verdict::Winnable ? won1 : b.Answer == Verdict::NotWinnable ? lost1 : unk1)++;
        if (a.Answer != Verdict::Unknown && b.Answer != Verdict::Unknown && a.Answer != b.Answer) {
            ++bad;
            std::printf("MISMATCH case %d: %s vs %s\n", c, VerdictText(a.Answer), VerdictText(b.Answer));
        }
        if (plainCheck && b.Answer == Verdict::NotWinnable) {
            const PlainAnswer pa = PlainSolve(t, 20000);
            if (pa != PlainAnswer::TooBig) {
                ++plainChecked;
                if (pa == PlainAnswer::Winnable) {
                    ++bad;
                    std::printf("PLAIN MISMATCH case %d\n", c);
                }
            }
        }
        if (a.Answer == Verdict::NotWinnable && b.Answer == Verdict::NotWinnable) {
            offLost += a.Positions;
            onLost += b.Positions;
            ++both;
        }
        offTotal += a.Positions;
        onTotal += b.Positions;
    }
    std::printf("nodes %lld, with an empty pile %lld, reduced %lld, moves %lld -> %lld\n", StubbornNodes, StubbornEmpty,
                StubbornReduced, StubbornMovesBefore, StubbornMovesAfter);
    std::printf(
        "game %d autoplay %d: plain W/L/U %d/%d/%d, stubborn W/L/U %d/%d/%d, mismatches %d (plain checked %d)\n", game,
        autoPlay, won0, lost0, unk0, won1, lost1, unk1, bad, plainChecked);
    std::printf("  all positions %lld -> %lld (%.1f%%); on %d lost by both: %lld -> %lld (%.1f%%)\n",
                (long long)offTotal, (long long)onTotal, 100.0 * onTotal / std::max<int64_t>(1, offTotal), both,
                (long long)offLost, (long long)onLost, 100.0 * onLost / std::max<int64_t>(1, offLost));
}
