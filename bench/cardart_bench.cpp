// The cost of the card pictures: making every picture afresh (what the card library's start-up pays once
// per pixel ratio), and fetching the kept pixmaps (what every repaint pays per card).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

#include "cardlib/cardlib.h"
#include "cardlib/qt/cardart.h"

static void NeedApplication()
{
    if (QCoreApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kestrel_bench";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

static void MakeAllPictures(benchmark::State& state)
{
    NeedApplication();
    const qreal dpr = static_cast<qreal>(state.range(0));
    struct Art {
        CardArtKind Kind;
        int Number;
    };
    std::vector<Art> all;
    for (int n = 1; n <= 52; ++n) all.push_back({CardArtKind::Face, n});
    for (int n = 1; n <= NumBackDesigns; ++n) all.push_back({CardArtKind::Back, n});
    for (int n = 1; n <= NumSymbols; ++n) all.push_back({CardArtKind::Symbol, n});
    all.push_back({CardArtKind::Picture, PictureDecorative});
    for (auto _ : state) {
        // The same steps as the cache's own: a pixmap at size * ratio, painted in logical units.
        for (const Art& art : all) {
            QPixmap pm(qRound(CardWidth * dpr), qRound(CardHeight * dpr));
            pm.setDevicePixelRatio(dpr);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            PaintCardArt(p, art.Kind, art.Number, QRectF(0, 0, CardWidth, CardHeight));
            p.end();
            benchmark::DoNotOptimize(pm.cacheKey());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(all.size()));
}
BENCHMARK(MakeAllPictures)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

static void FetchKeptFaces(benchmark::State& state)
{
    NeedApplication();
    const qreal dpr = static_cast<qreal>(state.range(0));
    PrepareCardArt(dpr);
    for (auto _ : state)
        for (int card = 1; card <= NumCardRecords; ++card)
            benchmark::DoNotOptimize(&CardPixmap(CardArtKind::Face, card, dpr));
    state.SetItemsProcessed(state.iterations() * NumCardRecords);
}
BENCHMARK(FetchKeptFaces)->Arg(1)->Arg(2);
