// A developer's front end to the survey, beside the program's own --survey: deals and solves seeded deals of
// one game and prints the summary, and with --each one line per deal (its verdict, seconds, positions and the
// length of its win), for looking at single deals; --first-seed and --table-mb try other deals and table
// sizes; with --all-games, every named game in turn, as one table.
//
//   solver_survey --game N [--rules T,C,F,M,B] [--deals K] [--threads T] [--budget SECONDS]
//                 [--positions P] [--autoplay on|off|both] [--first-seed S] [--table-mb M] [--each]
//   solver_survey --all-games [the same options but --game and --rules]

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "solver/solve.h"
#include "solver/survey.h"

namespace {

int Fail(const std::string& why)
{
    std::fprintf(stderr, "solver_survey: %s\n", why.c_str());
    return 2;
}

bool Number(const char* text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    SurveyRequest request;
    bool each = false, allGames = false, bothAutoPlays = false, frontier = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--each") {
            each = true;
            continue;
        }
        if (arg == "--all-games") {
            allGames = true;
            continue;
        }
        if (arg == "--frontier") {
            frontier = true;
            continue;
        }
        if (i + 1 >= argc) return Fail("missing value after " + arg);
        const char* value = argv[++i];
        double v = 0;
        if (arg == "--autoplay") {
            const std::string v = value;
            if (v != "on" && v != "off" && v != "both") return Fail("--autoplay takes on, off or both");
            request.AutoPlay = v != "off";
            bothAutoPlays = v == "both";
        } else if (arg == "--rules") {
            int r[5];
            if (std::sscanf(value, "%d,%d,%d,%d,%d", &r[0], &r[1], &r[2], &r[3], &r[4]) != 5)
                return Fail("--rules takes NumTableaus,NumCardsTab,NumFace,TableauMethod,BlockMoving");
            request.Rules =
                GameRules{static_cast<int16_t>(r[0]), static_cast<int16_t>(r[1]), static_cast<int16_t>(r[2]),
                          static_cast<int16_t>(r[3]), static_cast<int16_t>(r[4])};
            std::string bad;
            if (!RulesInRange(request.Rules, &bad)) return Fail("rule " + bad + " is out of range");
            if (request.Game >= 1 && request.Game <= NumNamedGames) request.Game = 0;
        } else if (!Number(value, v)) {
            return Fail(arg + " takes a number, not " + value);
        } else if (arg == "--game") {
            request.Game = static_cast<int>(v);
            if (request.Game < 0 || request.Game > NumNamedGames) return Fail("--game takes 0 to 11");
        } else if (arg == "--deals") {
            request.Deals = static_cast<int>(v);
        } else if (arg == "--threads") {
            request.Threads = static_cast<int>(v);
        } else if (arg == "--budget") {
            request.Budget.Seconds = v;
        } else if (arg == "--positions") {
            request.Budget.Positions = static_cast<int64_t>(v);
        } else if (arg == "--first-seed") {
            request.FirstSeed = static_cast<uint64_t>(v);
        } else if (arg == "--table-mb") {
            request.Budget.TableBytes = static_cast<size_t>(v * (1 << 20));
        } else {
            return Fail("unknown option " + arg);
        }
    }
    const bool tty = isatty(2);
    auto progress = [&](int done, int total) {
        if (tty) std::fprintf(stderr, "\r%d / %d", done, total);
    };
    auto gameName = [](const SurveyRequest& r) {
        return std::string(r.Game >= 1 && r.Game <= NumNamedGames ? Catalogue()[r.Game].Name : "rule set");
    };

    if (allGames || bothAutoPlays) {
        std::printf("Seeds %llu to %llu, budget %g s and %lld positions per deal (0: none), %d threads\n\n%s",
                    static_cast<unsigned long long>(request.FirstSeed),
                    static_cast<unsigned long long>(request.FirstSeed + std::max(0, request.Deals - 1)),
                    request.Budget.Seconds, static_cast<long long>(request.Budget.Positions), request.Threads,
                    SurveyTableHead().c_str());
        std::fflush(stdout);
        const int first = allGames ? 1 : request.Game, last = allGames ? NumNamedGames : request.Game;
        for (int game = first; game <= last; ++game)
            for (const bool autoPlay : {true, false}) {
                if (!bothAutoPlays && autoPlay != request.AutoPlay) continue;
                SurveyRequest r = request;
                r.Game = game;
                r.AutoPlay = autoPlay;
                const SurveySummary s = Summarise(RunSurvey(r, progress));
                if (tty) std::fprintf(stderr, "\r");
                std::printf("%s", SurveyTableRow(gameName(r), autoPlay, s).c_str());
                std::fflush(stdout);
            }
        return 0;
    }

    if (frontier) {
        Table t;
        SetUpSurveyTable(t, request);
        SolverWorkspace workspace;
        for (const uint32_t deal : SurveyDeals(request)) {
            DealSurveyDeal(t, deal, request.AutoPlay);
            const SolveResult r = Solve(PositionOf(t), request.Budget, nullptr, workspace);
            std::printf("deal %u: %s, %.2f s, %lld positions", deal, VerdictText(r.Answer), r.Seconds,
                        static_cast<long long>(r.Positions));
            const std::vector<SearchFrame>& line = workspace.Complete.Frames;
            if (r.Answer == Verdict::Unknown && !line.empty()) {
                int open = 0;
                for (const SearchFrame& f : line) open += f.NextMove < f.EndMove;
                std::printf(
                    "; line of %zu steps, %d with moves left to try, %d cards home and %d in the stock at its end;",
                    line.size(), open, line.back().State.OnFoundations, line.back().State.StockCount);
                for (size_t d = 0; d < line.size() && d < 12; ++d)
                    std::printf(" %u/%u", line[d].NextMove - line[d].FirstMove, line[d].EndMove - line[d].FirstMove);
            }
            std::printf("\n");
            std::fflush(stdout);
        }
        return 0;
    }

    const std::vector<DealOutcome> outcomes = RunSurvey(request, progress);
    if (tty) std::fprintf(stderr, "\n");
    if (each)
        for (const DealOutcome& o : outcomes)
            std::printf("%llu %s %.3f %lld %d\n", static_cast<unsigned long long>(o.Seed), VerdictText(o.Answer),
                        o.Seconds, static_cast<long long>(o.Positions), o.Moves);
    const SurveySummary s = Summarise(outcomes);
    std::printf("%s: %s", gameName(request).c_str(), FormatSummary(request, s).c_str());
    std::printf("positions per second per thread: %.0f\n", s.PositionsPerSecond);
    return 0;
}
