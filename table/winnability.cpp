#include "table/winnability.h"

#include <sys/resource.h>
#include <unistd.h>

#include "engine/autoplay.h"
#include "engine/drag.h"
#include "engine/history.h"

namespace {

// The answers kept for one game: far more than a game visits, and little memory next to the search's.
constexpr size_t MaxKeptAnswers = 200000;

// A copy of the table to search on: its pictures go nowhere, nothing glides and nothing is held.
Table Scratch(const Table& t)
{
    Table c = t;
    c.Lib.Surface = nullptr;
    c.Lib.GlideMs = 0;
    c.Lib.GlideStaggerMs = 0;
    c.Lib.Glides.clear();
    c.Lib.Dragged.clear();
    c.Drag = DragState{};
    c.NextDeck.clear();
    return c;
}

// The background search gives way to the window's thread and to everything else the player runs.
void LowerThisThreadsPriority() { setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10); }

}  // namespace

std::string PositionKey(const Table& t)
{
    std::string key;
    key.reserve(160);
    const GameRules& r = t.Rules;
    for (const int v : {t.AutoPlay ? 1 : 0, static_cast<int>(r.NumTableaus), static_cast<int>(r.NumCardsTab),
                        static_cast<int>(r.NumFace), static_cast<int>(r.TableauMethod), r.BlockMoving ? 1 : 0,
                        t.GroupRule + 1, t.NumPiles})
        key.push_back(static_cast<char>(v));
    // A card number fits in seven bits; the eighth says the card is face up.
    for (int p = 1; p < static_cast<int>(t.Piles.size()); ++p) {
        const Pile& pile = t.Piles[p];
        key.push_back(static_cast<char>(pile.CardCount));
        for (int n = 1; n <= pile.CardCount; ++n)
            key.push_back(static_cast<char>(pile.Cards[n] | (GetCardStatus(t.Lib, pile.Cards[n]) == 1 ? 0x80 : 0)));
    }
    return key;
}

bool AtRest(const Table& t)
{
    Table c = Scratch(t);
    const size_t steps = c.UndoList.size();
    AfterMove(c);
    return c.UndoList.size() == steps;
}

bool MakePlayerMove(Table& t, const PlayerMove& m)
{
    if (m.From < 1 || m.From > t.NumPiles || m.To < 1 || m.To > t.NumPiles) return false;
    const Pile& from = t.Piles[m.From];
    if (m.Count < 1 || m.Count > from.CardCount) return false;
    const int n = from.CardCount - m.Count + 1;
    const size_t steps = t.UndoList.size();
    if (m.From == t.StockPile && GetCardStatus(t.Lib, from.Cards[n]) == 0) {
        TakeCard(t, m.From, n);  // turns the stock
        return t.UndoList.size() != steps;
    }
    if (!TakeCard(t, m.From, n)) return false;
    if (m.From == m.To) {
        // Put back where it was: nothing moves, and the table tidies up as after every move.
        DropHeldOn(t, m.To);
        return true;
    }
    return DropHeldOn(t, m.To);
}

int MostAsked(int count)
{
    int most = 1;
    while ((1 << (most / 2)) <= count) most += 2;
    return most;
}

LastWinnable FindLastWinnable(int count, const std::function<std::optional<Verdict>(int)>& ask)
{
    // The positions that can be won are all those from some point back, so that point is found by asking
    // ever further back, 1, 2, 4, ... positions, until one can be won, then halving the stretch between it
    // and the nearest one that could not.
    LastWinnable found;
    int lost = -1;
    const auto probe = [&](int i) {
        const std::optional<Verdict> v = ask(i);
        if (!v) {
            found.Cut = true;
            return false;
        }
        if (*v == Verdict::Winnable) {
            found.Index = i;
        } else {
            lost = i;
            found.Unsure = found.Unsure || *v == Verdict::Unknown;
        }
        return true;
    };
    for (int reach = 1; found.Index < 0 && lost < count - 1; reach *= 2)
        if (!probe(std::min(reach, count) - 1)) return found;
    while (found.Index >= 0 && found.Index - lost > 1)
        if (!probe((lost + found.Index) / 2)) return found;
    return found;
}

WinnabilityWatch::WinnabilityWatch(std::function<void()> changed, WinnabilityLimits limits)
    : Changed(std::move(changed)), Limits(limits), Worker([this] { Run(); })
{
}

WinnabilityWatch::~WinnabilityWatch()
{
    {
        std::lock_guard<std::mutex> l(Lock);
        Quit = true;
        Cancel = true;
    }
    Wake.notify_one();
    Worker.join();
}

void WinnabilityWatch::Watch(const Table& t, uint64_t position)
{
    Job job{Scratch(t), position};
    const std::string key = PositionKey(job.Position);
    {
        std::lock_guard<std::mutex> l(Lock);
        Current = WinnabilityReport{};
        Current.Position = position;
        const auto kept = Answers.find(key);
        const bool answered = kept != Answers.end() && (kept->second.Answer != Verdict::Unknown ||
                                                        kept->second.Seconds >= Limits.PositionSeconds);
        if (answered) {
            Current.Known = true;
            Current.Answer = kept->second.Answer;
            Current.Line = kept->second.Line;
        }
        // A lost position still has its look back to run.
        if (answered && kept->second.Answer != Verdict::NotWinnable)
            Pending.reset();
        else
            Pending = std::move(job);
        Cancel = true;
    }
    Wake.notify_one();
}

void WinnabilityWatch::Stop()
{
    {
        std::lock_guard<std::mutex> l(Lock);
        Pending.reset();
        Cancel = true;
        // No report is for a position any more, so nothing the search still finds is passed on.
        Current = WinnabilityReport{};
        GiveBackMemory = true;
    }
    Wake.notify_one();
}

WinnabilityReport WinnabilityWatch::Report() const
{
    std::lock_guard<std::mutex> l(Lock);
    return Current;
}

void WinnabilityWatch::Remember(const std::string& key, const std::vector<PlayerMove>& line)
{
    Keep(key, KeptAnswer{Verdict::Winnable, line, 0});
}

int WinnabilityWatch::Searches() const
{
    std::lock_guard<std::mutex> l(Lock);
    return SearchCount;
}

void WinnabilityWatch::Run()
{
    LowerThisThreadsPriority();
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> l(Lock);
            Wake.wait(l, [this] { return Quit || GiveBackMemory || Pending.has_value(); });
            if (Quit) return;
            if (!Pending) {
                GiveBackMemory = false;
                l.unlock();
                Workspace = SolverWorkspace{};
                continue;
            }
            GiveBackMemory = false;
            job = std::move(*Pending);
            Pending.reset();
            Cancel = false;
            if (Current.Position == job.Number) Current.Searching = true;
        }
        const std::optional<KeptAnswer> a = Answer(job.Position, Limits.PositionSeconds);
        if (!a) continue;  // cancelled: a newer position waits
        Tell(job.Number, [&](WinnabilityReport& r) {
            r.Known = true;
            r.Answer = a->Answer;
            r.Line = a->Line;
        });
        if (a->Answer == Verdict::NotWinnable) LookBack(job.Position, job.Number);
    }
}

std::optional<WinnabilityWatch::KeptAnswer> WinnabilityWatch::Answer(const Table& t, double seconds)
{
    const std::string key = PositionKey(t);
    {
        std::lock_guard<std::mutex> l(Lock);
        const auto kept = Answers.find(key);
        if (kept != Answers.end() && (kept->second.Answer != Verdict::Unknown || kept->second.Seconds >= seconds))
            return kept->second;
    }
    SolveBudget budget;
    budget.Seconds = seconds;
    budget.TableBytes = Limits.TableBytes;
    const SolveResult r = Solve(PositionOf(t), budget, &Cancel, Workspace);
    {
        std::lock_guard<std::mutex> l(Lock);
        ++SearchCount;
    }
    // An answer found just before the cancel came still holds; only a search cut short says nothing.
    if (r.Cancelled && r.Answer == Verdict::Unknown) return std::nullopt;
    const KeptAnswer a{r.Answer, r.Moves, seconds};
    Keep(key, a);
    if (a.Answer == Verdict::Winnable) KeepLine(t, a.Line);
    return a;
}

void WinnabilityWatch::Keep(const std::string& key, const KeptAnswer& answer)
{
    std::lock_guard<std::mutex> l(Lock);
    if (Answers.size() >= MaxKeptAnswers) Answers.clear();
    Answers[key] = answer;
}

void WinnabilityWatch::KeepLine(const Table& t, const std::vector<PlayerMove>& line)
{
    Table c = Scratch(t);
    for (size_t i = 0; i < line.size(); ++i) {
        if (!MakePlayerMove(c, line[i])) return;
        Keep(PositionKey(c),
             KeptAnswer{Verdict::Winnable, std::vector<PlayerMove>(line.begin() + i + 1, line.end()), 0});
    }
}

void WinnabilityWatch::LookBack(const Table& t, uint64_t number)
{
    // The positions between the player's moves, most recent first, back to the deal: only those are places
    // a player stood at, and their count numbers the moves. Each with the undo steps that lead to it.
    struct Earlier {
        int Steps = 0;
        Table Position;
    };
    std::vector<Earlier> earlier;
    {
        Table c = Scratch(t);
        for (int steps = 1; CanUndo(c) && !Cancelled(); ++steps) {
            UndoStep(c);
            if (AtRest(c)) earlier.push_back({steps, c});
        }
    }
    if (Cancelled()) return;
    const int count = static_cast<int>(earlier.size());
    const int bound = MostAsked(count);
    Tell(number, [&](WinnabilityReport& r) { r.ToLook = bound; });
    int asked = 0;
    bool unsure = false;
    const LastWinnable found = FindLastWinnable(count, [&](int i) -> std::optional<Verdict> {
        const std::optional<KeptAnswer> a = Answer(earlier[i].Position, Limits.LookBackSeconds);
        if (!a || Cancelled()) return std::nullopt;
        unsure = unsure || a->Answer == Verdict::Unknown;
        Tell(number, [&](WinnabilityReport& r) {
            r.Looked = std::min(++asked, bound);
            r.Unsure = unsure;
        });
        return a->Answer;
    });
    if (found.Cut) return;
    Tell(number, [&](WinnabilityReport& r) {
        r.Looked = bound;
        r.Unsure = found.Unsure;
        r.LookedBack = true;
        if (found.Index < 0) return;
        r.UndoSteps = earlier[found.Index].Steps;
        r.LostAtMove = count - found.Index;
    });
}

void WinnabilityWatch::Tell(uint64_t number, const std::function<void(WinnabilityReport&)>& change)
{
    {
        std::lock_guard<std::mutex> l(Lock);
        if (Current.Position != number) return;
        change(Current);
    }
    if (Changed) Changed();
}
