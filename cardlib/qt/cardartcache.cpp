// The kept card pictures: pixmaps per kind, number, size and ratio, made on the GUI thread when they are
// needed at once and on worker threads when a whole set of a new size is wanted.
//
// The pixmaps themselves live on the GUI thread only. A worker paints a QImage for one job; the GUI thread
// turns finished images into pixmaps when it collects them (after a worker's queued call, or when it needs
// one at once, taking over a job no worker has started or waiting for the one that has).

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

#include "cardlib/qt/cardart.h"

namespace {

// One picture at one size; the two decks share their faces.
struct ArtKey {
    int Kind = 0, Number = 0, Width = 0, Height = 0;
    qint64 DprMilli = 0;
    auto operator<=>(const ArtKey&) const = default;
};

qint64 Milli(qreal dpr) { return qRound64(dpr * 1000); }

ArtKey KeyOf(CardArtKind kind, int number, const CardArtSize& size)
{
    if (kind == CardArtKind::Face) number = (number - 1) % 52 + 1;
    return ArtKey{static_cast<int>(kind), number, size.Width, size.Height, Milli(size.Dpr)};
}

bool SameSize(const ArtKey& key, const CardArtSize& size)
{
    return key.Width == size.Width && key.Height == size.Height && key.DprMilli == Milli(size.Dpr);
}

// The opaque part of a painted picture, found from its pixels (so it holds whatever the art is): the band
// across it, as wide and then as tall as it can be, that is opaque in every row. One band, not a cross of
// two, so that a fanned card leaves the card beneath it one strip to show and a stock's cards beneath the
// top one two (for a few more pixels than their corners, in half the calls).
void FindOpaquePart(const QImage& image, CardArt& art)
{
    art.Opaque = QRect();
    const int w = image.width(), h = image.height();
    if (w < 8 || h < 8 || image.format() != QImage::Format_ARGB32_Premultiplied) return;
    // The first run of opaque pixels of each row, [from, to), as the inset from both sides it covers.
    std::vector<int> inset(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int from = 0;
        while (from < w && qAlpha(row[from]) != 255) ++from;
        int to = from;
        while (to < w && qAlpha(row[to]) == 255) ++to;
        inset[static_cast<size_t>(y)] = to > from ? std::max(from, w - to) : w;
    }
    // The rows from the middle out that are opaque but for a few side columns.
    const int sides = inset[static_cast<size_t>(h / 2)];
    if (sides > 3) return;
    int top = h / 2, bottom = h / 2;
    while (top > 0 && inset[static_cast<size_t>(top - 1)] <= sides) --top;
    while (bottom + 1 < h && inset[static_cast<size_t>(bottom + 1)] <= sides) ++bottom;
    const int ends = std::max(top, h - 1 - bottom);
    if (ends <= h / 3) art.Opaque = QRect(sides, ends, w - 2 * sides, h - 2 * ends);
}

QImage PaintArtImage(CardArtKind kind, int number, const CardArtSize& size)
{
    QImage image(size.Width, size.Height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    image.setDevicePixelRatio(size.Dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // The picture fills its pixmap: the view places it on whole device pixels at exactly this size.
    PaintCardArt(p, kind, number, QRectF(0, 0, size.Width / size.Dpr, size.Height / size.Dpr));
    return image;
}

// A picture being made on a worker. State goes Queued -> Running -> Done once; whoever moves it from Queued
// to Running (a worker, or the GUI thread that cannot wait) paints it.
struct ArtJob {
    enum { Queued, Running, Done };
    CardArtKind Kind;
    int Number;
    CardArtSize Size;
    std::atomic<int> State{Queued};
    std::atomic<bool> Dropped{false};  // its size is no longer kept: a worker that has not begun skips it
    QImage Image;                      // written by the painter before Done, read by the GUI thread after
    CardArt Found;                     // its opaque part, likewise
};

// Paints the job's picture and finds its opaque part (on whichever thread runs it).
void PaintJob(ArtJob& job)
{
    job.Image = PaintArtImage(job.Kind, job.Number, job.Size);
    FindOpaquePart(job.Image, job.Found);
}

// What the workers and the GUI thread share: guarded by the mutex, Done signalled on every finished job.
// The queue is taken from the front; a picture a paint is waiting for goes to the front. A few worker tasks
// run the queue until it is empty, rather than one task per picture, so that asking for a whole set wakes a
// few threads and not sixty.
struct WorkerLink {
    std::mutex Mutex;
    std::condition_variable Finished;
    std::deque<std::shared_ptr<ArtJob>> Queue;
    int Running = 0;  // worker tasks running the queue
    std::atomic<bool> CollectPosted{false};
};

void CollectArrivals();

// The GUI thread's side.
struct ArtStore {
    std::map<ArtKey, CardArt> Pixmaps;
    std::map<ArtKey, std::shared_ptr<ArtJob>> Pending;
    std::vector<CardArtSize> Sizes;  // most recently used first
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> Waiting;
    std::shared_ptr<WorkerLink> Link = std::make_shared<WorkerLink>();
};

ArtStore& Store()
{
    static ArtStore store;
    return store;
}

void StopWorkers();

int MaxWorkers();

QThreadPool& Workers()
{
    static QThreadPool* pool = [] {
        // A worker still painting while the program ends would find Qt's painting state torn down under it:
        // the first pictures are painted here, so that state exists before the hook that stops the workers is
        // set and is taken down only after it has run.
        PaintArtImage(CardArtKind::Face, 13, CardArtSize{});
        PaintArtImage(CardArtKind::Back, 1, CardArtSize{});
        PaintArtImage(CardArtKind::Back, 4, CardArtSize{});
        auto* p = new QThreadPool;
        // Leave the GUI thread a core of its own; a few workers already make a set in a few milliseconds.
        p->setMaxThreadCount(MaxWorkers());
        std::atexit(StopWorkers);
        qAddPostRoutine(StopWorkers);
        return p;
    }();
    return *pool;
}

int MaxWorkers() { return std::clamp(QThread::idealThreadCount() - 1, 1, 8); }

void StopWorkers()
{
    {
        std::lock_guard<std::mutex> lock(Store().Link->Mutex);
        Store().Link->Queue.clear();
    }
    Workers().waitForDone();
}

void RunJob(const std::shared_ptr<ArtJob>& job, const std::shared_ptr<WorkerLink>& link)
{
    int queued = ArtJob::Queued;
    if (!job->State.compare_exchange_strong(queued, ArtJob::Running)) return;  // the GUI thread took it
    ArtJob made;
    if (!job->Dropped) {
        made.Kind = job->Kind;
        made.Number = job->Number;
        made.Size = job->Size;
        PaintJob(made);
    }
    {
        std::lock_guard<std::mutex> lock(link->Mutex);
        job->Image = std::move(made.Image);
        job->Found = made.Found;
        job->State = ArtJob::Done;
    }
    link->Finished.notify_all();
    if (!link->CollectPosted.exchange(true)) {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [] { CollectArrivals(); }, Qt::QueuedConnection);
    }
}

void RunQueue(const std::shared_ptr<WorkerLink>& link)
{
    for (;;) {
        std::shared_ptr<ArtJob> job;
        {
            std::lock_guard<std::mutex> lock(link->Mutex);
            if (link->Queue.empty()) {
                --link->Running;
                return;
            }
            job = std::move(link->Queue.front());
            link->Queue.pop_front();
        }
        RunJob(job, link);
    }
}

// Whether the size's set for a table is kept: every face and symbol picture, and a back.
bool Complete(const CardArtSize& size)
{
    int faces = 0, backs = 0, symbols = 0;
    for (const auto& [key, art] : Store().Pixmaps) {
        if (!SameSize(key, size) || art.Pixmap.isNull()) continue;
        faces += key.Kind == static_cast<int>(CardArtKind::Face);
        backs += key.Kind == static_cast<int>(CardArtKind::Back);
        symbols += key.Kind == static_cast<int>(CardArtKind::Symbol);
    }
    return faces >= 52 && symbols >= NumSymbols && backs >= 1;
}

// Marks the size as the most recently used one, dropping the least recently used size beyond the limit, but
// never the most recent complete set of a ratio: while a window is being resized, new sizes come faster than
// their pictures, and that set is what stands in for them.
void UseSize(const CardArtSize& size)
{
    ArtStore& s = Store();
    auto it = std::find(s.Sizes.begin(), s.Sizes.end(), size);
    if (it != s.Sizes.end()) {
        std::rotate(s.Sizes.begin(), it, it + 1);
        return;
    }
    s.Sizes.insert(s.Sizes.begin(), size);
    if (static_cast<int>(s.Sizes.size()) <= MaxCardArtSizes) return;
    std::vector<qreal> ratiosSeen;
    std::vector<bool> keep(s.Sizes.size(), false);
    for (size_t i = 0; i < s.Sizes.size(); ++i) {
        if (std::find(ratiosSeen.begin(), ratiosSeen.end(), s.Sizes[i].Dpr) != ratiosSeen.end()) continue;
        if (!Complete(s.Sizes[i])) continue;
        ratiosSeen.push_back(s.Sizes[i].Dpr);
        keep[i] = true;
    }
    size_t victim = s.Sizes.size() - 1;
    while (victim > 0 && keep[victim]) --victim;
    if (victim == 0) victim = s.Sizes.size() - 1;
    const CardArtSize gone = s.Sizes[victim];
    s.Sizes.erase(s.Sizes.begin() + static_cast<long>(victim));
    std::erase_if(s.Pixmaps, [&](const auto& entry) { return SameSize(entry.first, gone); });
    std::erase_if(s.Pending, [&](const auto& entry) {
        if (!SameSize(entry.first, gone)) return false;
        entry.second->Dropped = true;
        return true;
    });
}

// Turns a finished job's image into the kept pixmap (a null one when the image could not be made).
const CardArt& Keep(const ArtKey& key, ArtJob& job)
{
    CardArt art = job.Found;
    if (!job.Image.isNull()) art.Pixmap = QPixmap::fromImage(std::move(job.Image));
    if (!art.Pixmap.isNull()) art.Pixmap.setDevicePixelRatio(job.Size.Dpr);
    return Store().Pixmaps[key] = std::move(art);
}

void CallWaiting()
{
    ArtStore& s = Store();
    if (!s.Pending.empty()) return;
    auto waiting = std::move(s.Waiting);
    s.Waiting.clear();
    for (auto& [receiver, then] : waiting)
        if (receiver) then();
}

void CollectArrivals()
{
    ArtStore& s = Store();
    s.Link->CollectPosted = false;
    for (auto it = s.Pending.begin(); it != s.Pending.end();) {
        if (it->second->State.load() != ArtJob::Done) {
            ++it;
            continue;
        }
        Keep(it->first, *it->second);
        it = s.Pending.erase(it);
    }
    CallWaiting();
}

void Ask(CardArtKind kind, int number, const CardArtSize& size, bool urgent)
{
    ArtStore& s = Store();
    const ArtKey key = KeyOf(kind, number, size);
    if (s.Pixmaps.count(key) || s.Pending.count(key)) return;
    auto job = std::make_shared<ArtJob>();
    job->Kind = kind;
    job->Number = KeyOf(kind, number, size).Number;
    job->Size = size;
    s.Pending.emplace(key, job);
    bool startOne = false;
    {
        std::lock_guard<std::mutex> lock(s.Link->Mutex);
        if (urgent)
            s.Link->Queue.push_front(job);
        else
            s.Link->Queue.push_back(job);
        startOne = s.Link->Running < MaxWorkers();
        if (startOne) ++s.Link->Running;
    }
    if (startOne) Workers().start([link = s.Link] { RunQueue(link); });
}

}  // namespace

CardArtSize CardArtSizeFor(double scale, qreal dpr)
{
    return CardArtSize{qRound(CardWidth * scale * dpr), qRound(CardHeight * scale * dpr), dpr};
}

const QPixmap& CardPixmap(CardArtKind kind, int number, qreal dpr)
{
    return CardPixmap(kind, number, CardArtSizeFor(1.0, dpr));
}

const CardArt& CardArtNow(CardArtKind kind, int number, const CardArtSize& size)
{
    static const CardArt None;
    if (!IsCardArt(kind, number) || !(size.Dpr > 0) || size.Width <= 0 || size.Height <= 0) return None;
    ArtStore& s = Store();
    UseSize(size);
    const ArtKey key = KeyOf(kind, number, size);
    if (auto kept = s.Pixmaps.find(key); kept != s.Pixmaps.end()) return kept->second;
    auto pending = s.Pending.find(key);
    if (pending == s.Pending.end()) {
        ArtJob job;
        job.Kind = kind;
        job.Number = key.Number;
        job.Size = size;
        PaintJob(job);
        return Keep(key, job);
    }
    const std::shared_ptr<ArtJob> job = pending->second;
    s.Pending.erase(pending);
    int queued = ArtJob::Queued;
    if (job->State.compare_exchange_strong(queued, ArtJob::Running)) {
        PaintJob(*job);
    } else {
        std::unique_lock<std::mutex> lock(s.Link->Mutex);
        s.Link->Finished.wait(lock, [&] { return job->State.load() == ArtJob::Done; });
    }
    const CardArt& art = Keep(key, *job);
    CallWaiting();
    return art;
}

const QPixmap& CardPixmap(CardArtKind kind, int number, const CardArtSize& size)
{
    return CardArtNow(kind, number, size).Pixmap;
}

CardArt ReadyCardArt(CardArtKind kind, int number, const CardArtSize& size)
{
    if (!IsCardArt(kind, number) || !(size.Dpr > 0) || size.Width <= 0 || size.Height <= 0) return CardArt{};
    ArtStore& s = Store();
    UseSize(size);
    const ArtKey key = KeyOf(kind, number, size);
    if (auto kept = s.Pixmaps.find(key); kept != s.Pixmaps.end()) return kept->second;
    // Asked for by a paint: ahead of the rest of a set.
    Ask(kind, number, size, true);
    return CardArt{};
}

CardArt KeptCardArt(CardArtKind kind, int number, const CardArtSize& size)
{
    if (!IsCardArt(kind, number)) return CardArt{};
    const auto kept = Store().Pixmaps.find(KeyOf(kind, number, size));
    return kept == Store().Pixmaps.end() ? CardArt{} : kept->second;
}

QPixmap ReadyCardPixmap(CardArtKind kind, int number, const CardArtSize& size)
{
    return ReadyCardArt(kind, number, size).Pixmap;
}

CardArt StandInCardArt(CardArtKind kind, int number, const CardArtSize& size)
{
    if (!IsCardArt(kind, number)) return CardArt{};
    const ArtKey key = KeyOf(kind, number, size);
    const ArtKey* best = nullptr;
    CardArt standIn;
    // The kept sizes of one picture lie together in the store's order.
    const auto& kept = Store().Pixmaps;
    for (auto it = kept.lower_bound(ArtKey{key.Kind, key.Number, 0, 0, 0});
         it != kept.end() && it->first.Kind == key.Kind && it->first.Number == key.Number; ++it) {
        const auto& [k, art] = *it;
        if (k.DprMilli != key.DprMilli || art.Pixmap.isNull()) continue;
        if (!best || std::abs(k.Width - size.Width) < std::abs(best->Width - size.Width)) {
            best = &k;
            standIn = art;
        }
    }
    // Kept while it stands in, so that a run of new sizes (a window being resized) never leaves a paint
    // with nothing to show but pictures still being made.
    if (best) UseSize(CardArtSize{best->Width, best->Height, size.Dpr});
    return standIn;
}

void MakeCardArtInBackground(const CardArtSize& size)
{
    std::vector<int> backs;
    for (int n = 1; n <= NumBackDesigns; ++n) backs.push_back(n);
    MakeCardArtInBackground(size, backs);
}

void MakeCardArtInBackground(const CardArtSize& size, const std::vector<int>& backs)
{
    if (!(size.Dpr > 0) || size.Width <= 0 || size.Height <= 0) return;
    UseSize(size);
    for (const int n : backs)
        if (IsCardArt(CardArtKind::Back, n)) Ask(CardArtKind::Back, n, size, false);
    for (int n = 1; n <= NumSymbols; ++n) Ask(CardArtKind::Symbol, n, size, false);
    for (int n = 1; n <= 52; ++n) Ask(CardArtKind::Face, n, size, false);
}

void WhenCardArtArrives(QObject* receiver, std::function<void()> then)
{
    ArtStore& s = Store();
    if (s.Pending.empty()) {
        if (receiver) then();
        return;
    }
    s.Waiting.emplace_back(receiver, std::move(then));
}

bool CanMakeCardArt(const CardArtSize& size)
{
    if (!(size.Dpr > 0) || size.Width <= 0 || size.Height <= 0) return false;
    return !QPixmap(size.Width, size.Height).isNull() &&
           !QImage(size.Width, size.Height, QImage::Format_ARGB32_Premultiplied).isNull();
}

bool PrepareCardArt(qreal dpr) { return PrepareCardArt(CardArtSizeFor(1.0, dpr)); }

bool PrepareCardArt(const CardArtSize& size)
{
    // The workers make the set while this thread takes over whatever they have not begun.
    MakeCardArtInBackground(size);
    bool ok = true;
    for (int n = 1; n <= 52; ++n) ok = !CardPixmap(CardArtKind::Face, n, size).isNull() && ok;
    for (int n = 1; n <= NumBackDesigns; ++n) ok = !CardPixmap(CardArtKind::Back, n, size).isNull() && ok;
    for (int n = 1; n <= NumSymbols; ++n) ok = !CardPixmap(CardArtKind::Symbol, n, size).isNull() && ok;
    ok = !CardPixmap(CardArtKind::Picture, PictureDecorative, size).isNull() && ok;
    return ok;
}

std::vector<CardArtSize> CardArtSizesKept() { return Store().Sizes; }
