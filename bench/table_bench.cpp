// What the table costs to show: a full repaint of a dealt table, one frame of dragging a long group (the
// group follows the pointer, then what it reported as changed is painted), a step of the keyboard's focus,
// the painting of a whole deal's glides, a resize to a new scale and a window edge dragged outward step by
// step. At the classic size and at device pixel ratio 1 and 2, and scaled to a 3840 x 2160 table at ratio 1
// and a 1920 x 1080 one at ratio 2 (the same device pixels).

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <vector>

#include "bench/application.h"
#include "cardlib/qt/cardart.h"
#include "cardlib/qt/tablefit.h"
#include "cardlib/qt/tableview.h"
#include "engine/deal.h"
#include "engine/piles.h"
#include "program/program.h"
#include "table/focus.h"
#include "table/repaint.h"
#include "table/tablewindow.h"
#include "tests/support/enginefixture.h"

namespace {

// Forty Thieves' classic table area.
constexpr int ClassicWidth = 840, ClassicHeight = 615;

// The window sizes measured: pixels and ratio. Arguments of the benchmarks index this table.
struct Screen {
    int Width, Height;
    qreal Dpr;
};
constexpr Screen Screens[] = {{840, 615, 1}, {840, 615, 2}, {3840, 2160, 1}, {1920, 1080, 2}};

void Name(benchmark::internal::Benchmark* b)
{
    for (int i = 0; i < 4; ++i) b->Arg(i);
    b->ArgName("screen");
}

// Where the cards' picture reported changes go: gathered in pixels into one rectangle, as the widget gathers
// them for its next paint.
struct Recorder : CardSurface {
    const CardTableView* View = nullptr;
    QRegion Changed;
    void PictureChanged() override { Changed = View->rect(); }
    void PictureChangedIn(int x, int y, int w, int h) override
    {
        Changed = Changed.boundingRect() | View->ToPixels(QRect(x, y, w, h));
    }
};

// A dealt table of a game in a widget of the screen's size, scaled as the window would scale it, its
// pictures made and a device image to paint into.
struct DealtTable {
    QApplication& A = BenchApplication();
    enginetest::ShownTable T;
    CardTableView View{T.Lib};
    Screen S;
    QImage Image;
    Recorder Changes;

    explicit DealtTable(const Screen& s, int game = 1, double glideMs = 0) : S(s)
    {
        View.resize(s.Width, s.Height);
        T.CurrentGame = game;
        SetUpGameRules(T);
        const TableFit fit = FitTable(s.Width, s.Height, ClassicWidth, ClassicHeight);
        View.SetTableScale(fit.Factor, QPointF(fit.OffsetX, fit.OffsetY));
        PrepareCardArt(CardArtSizeFor(fit.Factor, s.Dpr));
        T.ClientWidth = fit.Width;
        T.ClientHeight = fit.Height;
        T.Lib.GlideMs = glideMs;
        T.Lib.GlideStaggerMs = 14;
        T.Rng.Seed(7);
        NewGame(T);
        Image = QImage(QSize(s.Width, s.Height) * s.Dpr, QImage::Format_ARGB32_Premultiplied);
        Image.setDevicePixelRatio(s.Dpr);
        Changes.View = &View;
        T.Lib.Surface = &Changes;
    }
    ~DealtTable() { T.Lib.Surface = nullptr; }

    // What the table window does at a new size: the view resized to it, the table scaled and laid out by the
    // fit, and all of it painted.
    void ResizeTo(const TableFit& fit, int width, int height)
    {
        View.resize(width, height);
        View.SetTableScale(fit.Factor, QPointF(fit.OffsetX, fit.OffsetY));
        T.ClientWidth = fit.Width;
        T.ClientHeight = fit.Height;
        RelayOutTable(T);
        Paint(QRect(0, 0, width, height));
    }

    // What the widget's paint event does for the region: the program's repaint (whose redrawing of the piles
    // the widget does not take as changes) and the painting.
    void Paint(QRegion region)
    {
        QPainter p(&Image);
        T.Lib.Surface = nullptr;
        Repaint(T, false);
        T.Lib.Surface = &Changes;
        View.PaintPicture(p, S.Dpr, region);
    }
};

void BM_FullRepaint(benchmark::State& state)
{
    DealtTable d(Screens[state.range(0)]);
    for (auto _ : state) d.Paint(d.View.rect());
}
BENCHMARK(BM_FullRepaint)->Apply(Name)->Unit(benchmark::kMicrosecond);

// A group of 13 on pile 1 of Number Ten, dragged a little each frame; "pixels" is the area painted a frame.
void BM_DragFrameOfThirteenCards(benchmark::State& state)
{
    DealtTable d(Screens[state.range(0)], 9);
    enginetest::ShownTable& t = d.T;
    // Lift everything onto the stock, then lay a King down to the Ace of hearts on pile 1.
    for (int p = 1; p <= t.NumPiles; ++p)
        while (t.Piles[p].CardCount) LiftCard(t, TopCard(t, p), false);
    for (int card = 1; card <= 104; ++card) {
        if (card >= 27 && card <= 39) continue;
        t.Cards[card].FaceUp = false;
        PlaceCard(t, card, t.StockPile, false);
    }
    std::vector<int> group;
    for (int card = 39; card >= 27; --card) {
        t.Cards[card].FaceUp = true;
        PlaceCard(t, card, 1, false);
        group.push_back(card);
    }
    const int x0 = GetCardX(t.Lib, 39) + 30, y0 = GetCardY(t.Lib, 39) + 8;
    InitDrag(t.Lib, x0, y0);
    int step = 0;
    double area = 0;
    for (auto _ : state) {
        ++step;
        d.Changes.Changed = QRegion();
        BlockDrag(t.Lib, group.data(), static_cast<int>(group.size()), x0 + step % 200, y0 + step % 50);
        d.Paint(d.Changes.Changed);
        for (const QRect& r : d.Changes.Changed) area += double(r.width()) * r.height();
    }
    state.counters["pixels"] = benchmark::Counter(area, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DragFrameOfThirteenCards)->Apply(Name)->Unit(benchmark::kMicrosecond);

// The keyboard's focus steps on to the next pile, as Right does: the rings placed, and what they left and
// entered painted; "pixels" is the area painted in a step, as for the drag frame.
void BM_FocusStep(benchmark::State& state)
{
    DealtTable d(Screens[state.range(0)]);
    const std::vector<int> piles = PilesInScreenOrder(d.T);
    TableFocus focus;
    focus.Shown = true;
    double area = 0;
    std::size_t step = 0;
    for (auto _ : state) {
        focus.Pile = piles[step++ % piles.size()];
        KeepFocusOnTable(d.T, focus);
        const QRegion changed = d.View.SetFocusRings(FocusRingArea(d.T, focus), HeldRingArea(d.T, focus));
        d.Paint(changed);
        for (const QRect& r : changed) area += double(r.width()) * r.height();
    }
    state.counters["pixels"] = benchmark::Counter(area, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FocusStep)->Apply(Name)->Unit(benchmark::kMicrosecond);

// A New Game with glides as in play (as long and as far apart as the table window has them) painted frame
// by frame on the widget's frame clock, as the widget paints them: the first paint of the cleared table,
// then each frame what it reported.
void BM_DealAnimation(benchmark::State& state)
{
    DealtTable d(Screens[state.range(0)], 1, TableWindow{}.GlideMs);
    d.T.Lib.GlideStaggerMs = TableWindow{}.GlideStaggerMs;
    FinishGlides(d.T.Lib);
    int frames = 0;
    for (auto _ : state) {
        d.Changes.Changed = QRegion();
        NewGame(d.T);
        d.Paint(d.Changes.Changed);
        while (GlidesRunning(d.T.Lib)) {
            d.Changes.Changed = QRegion();
            AdvanceGlides(d.T.Lib, GlideFrameMs);
            d.Paint(d.Changes.Changed);
            ++frames;
        }
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DealAnimation)->Apply(Name)->Unit(benchmark::kMillisecond);

// The window changes size: a new fit, the game laid out again for it (every pile, card, mark and glide
// moved with its pile, as the table window does), and the whole table painted. Every size is new, so its
// pictures are still being made on the workers and the last size's stand in, as they do in a live resize.
void BM_ResizeToANewScale(benchmark::State& state)
{
    const Screen s = Screens[state.range(0)];
    DealtTable d(s);
    int step = 0;
    for (auto _ : state) {
        ++step;
        const int width = s.Width - 8 * (step % 40), height = s.Height - 4 * (step % 40);
        d.ResizeTo(FitTable(width, height, ClassicWidth, ClassicHeight), width, height);
    }
}
BENCHMARK(BM_ResizeToANewScale)->Apply(Name)->Unit(benchmark::kMicrosecond);

// A window edge dragged outward: the table grows by 8 pixels each way a step for 40 steps (as
// bench/xvfb/resize.sh does on a real X server), then starts again from its first size; each step is a new
// fit, the layout for it and a whole paint, as the table window does. Only the table's own work: a new
// window buffer's cost is not here.
void BM_ResizeStepGrowing(benchmark::State& state)
{
    const Screen s = Screens[state.range(0)];
    DealtTable d(s);
    d.Image = QImage(QSize(s.Width + 320, s.Height + 320) * s.Dpr, QImage::Format_ARGB32_Premultiplied);
    d.Image.setDevicePixelRatio(s.Dpr);
    int step = 0;
    for (auto _ : state) {
        step = step % 40 + 1;
        const int width = s.Width + 8 * step, height = s.Height + 8 * step;
        d.ResizeTo(FitTable(width, height, ClassicWidth, ClassicHeight, 0.5, 3.0), width, height);
        // What arrives from the workers (a coarse step's pictures) is taken in, as the event loop would.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ResizeStepGrowing)->Apply(Name)->Unit(benchmark::kMicrosecond);

// The first table of a run: its pictures asked for on the workers (what InitializeDeck does when the table
// window opens) and at once the first full paint of the dealt table, which takes over or waits for whatever
// it shows that is not made yet. Each round paints at a ratio of its own, so nothing is made beforehand; the
// workers finish the set between rounds. Compare MakeAllPictures, what the GUI thread paid before.
void BM_FirstTableOpens(benchmark::State& state)
{
    DealtTable d(Screens[0]);
    int round = 0;
    for (auto _ : state) {
        const qreal dpr = 1.0 + 0.001 * (++round % 500 + 1);
        const CardArtSize size = CardArtSizeFor(1.0, dpr);
        MakeCardArtInBackground(size);
        QImage image(QSize(840, 615) * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        QPainter p(&image);
        d.View.PaintPicture(p, dpr, d.View.rect());
        state.PauseTiming();
        bool arrived = false;
        WhenCardArtArrives(&d.View, [&] { arrived = true; });
        while (!arrived) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstTableOpens)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
