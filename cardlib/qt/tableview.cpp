#include "cardlib/qt/tableview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <tuple>
#include <vector>

#include "cardlib/qt/cardart.h"

CardTableView::CardTableView(CardLib& lib, QWidget* parent) : QWidget(parent), Lib(lib)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // A glide's frames come at about thirty a second: smooth enough for a card that moves for a tenth of a
    // second, and half the work of a frame for every refresh of the screen.
    FrameTimer.setInterval(GlideFrameMs);
    FrameTimer.setTimerType(Qt::PreciseTimer);
    connect(&FrameTimer, &QTimer::timeout, this, [this] { Tick(); });
    SizeSettle.setSingleShot(true);
    SizeSettle.setInterval(SizeSettleMs);
    connect(&SizeSettle, &QTimer::timeout, this, [this] {
        SizeChanging = false;
        // The size has stayed put: its whole set is asked for now (a coarse step made only what it showed),
        // and the table is painted again once what it lacks is made (not first with the same stand-ins once
        // more).
        MakeTableArt(CardArtSizeFor(Factor, PaintedDpr));
        if (StandInsShown) AwaitArt();
    });
    // The keys of the table come to it from a click or the window's first focus on.
    setFocusPolicy(Qt::StrongFocus);
    Lib.Surface = this;
}

CardTableView::~CardTableView()
{
    if (Lib.Surface == this) Lib.Surface = nullptr;
}

void CardTableView::SetTableColor(const QColor& color)
{
    Color = color;
    update();
}

void CardTableView::SetTableScale(double factor, QPointF offset)
{
    if (!(factor > 0)) return;
    if (factor != Factor) {
        // A size that follows another within the settling time is one step of a resize, and so is the
        // first size of a shown table that the player resizes: its pictures are not asked for until the size
        // stays put.
        SizeChanging =
            (Resizing && PaintedOnce) || (SinceSizeChange.isValid() && SinceSizeChange.elapsed() < SizeSettleMs);
        SinceSizeChange.start();
        if (SizeChanging) SizeSettle.start();
    }
    Factor = factor;
    Offset = offset;
    update();
}

TableFit CardTableView::FitToWidget(int classicWidth, int classicHeight, double minFactor, double maxFactor)
{
    const TableFit fit = FitTable(width(), height(), classicWidth, classicHeight, minFactor, maxFactor);
    SetTableScale(fit.Factor, QPointF(fit.OffsetX, fit.OffsetY));
    return fit;
}

QPoint CardTableView::ToTable(QPointF pixel) const
{
    return QPoint(static_cast<int>(std::floor((pixel.x() - Offset.x()) / Factor)),
                  static_cast<int>(std::floor((pixel.y() - Offset.y()) / Factor)));
}

QRect CardTableView::ToPixels(const QRect& table) const
{
    // A card is placed on whole device pixels, up to half a pixel from its exact place either way.
    const QRectF exact(Offset.x() + table.x() * Factor, Offset.y() + table.y() * Factor, table.width() * Factor,
                       table.height() * Factor);
    return exact.toAlignedRect().adjusted(-1, -1, 1, 1);
}

int CardTableView::RingLine() const { return std::max(1, qRound(Factor)); }

QRegion CardTableView::FocusRingPixels(const QRect& table) const
{
    if (table.isEmpty()) return {};
    const QRect r = ToPixels(table).adjusted(1, 1, -1, -1);
    const int w = RingLine();
    return QRegion(r.adjusted(-3 * w, -3 * w, 3 * w, 3 * w)) - QRegion(r.adjusted(2 * w, 2 * w, -2 * w, -2 * w));
}

QRegion CardTableView::SetFocusRings(const QRect& focus, const QRect& held)
{
    QRegion changed;
    if (focus != Focus) changed += FocusRingPixels(Focus) + FocusRingPixels(focus);
    if (held != Held) {
        if (!Held.isEmpty()) changed += ToPixels(Held);
        if (!held.isEmpty()) changed += ToPixels(held);
    }
    Focus = focus;
    Held = held;
    if (changed.isEmpty()) return changed;
    if (!Painting)
        update(changed);
    else  // told while a paint runs (the piles were laid out anew): the places are painted after this paint
        QMetaObject::invokeMethod(
            this, [this, changed] { update(changed); }, Qt::QueuedConnection);
    return changed;
}

QRegion CardTableView::SetHintMarks(const QRect& cards, const QRect& target)
{
    QRegion changed;
    if (cards != HintFrom) {
        if (!HintFrom.isEmpty()) changed += ToPixels(HintFrom);
        if (!cards.isEmpty()) changed += ToPixels(cards);
    }
    if (target != HintTo) changed += FocusRingPixels(HintTo) + FocusRingPixels(target);
    HintFrom = cards;
    HintTo = target;
    if (changed.isEmpty()) return changed;
    if (!Painting)
        update(changed);
    else
        QMetaObject::invokeMethod(
            this, [this, changed] { update(changed); }, Qt::QueuedConnection);
    return changed;
}

void CardTableView::PaintRings(QPainter& p, const QRegion& area) const
{
    const QColor highlight = palette().color(QPalette::Highlight);
    // A band of the highlight between two lines, each black or white, whichever lies further from what it
    // borders: the outer one from the table, so the ring shows on every table colour, the inner one from
    // the band.
    const auto contrast = [](const QColor& c) {
        return 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF() > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
    };
    const QColor edge = contrast(Color);
    const auto fill = [&](const QRegion& region, const QColor& color) {
        for (const QRect& r : region& area) p.fillRect(r, color);
    };
    const auto ring = [&](const QRect& table, const QColor& band) {
        const QRect r = ToPixels(table).adjusted(1, 1, -1, -1);
        const int w = RingLine();
        const auto around = [&](int by) { return QRegion(r.adjusted(-by * w, -by * w, by * w, by * w)); };
        fill(around(3) - around(2), edge);
        fill(around(2) - around(-1), band);
        fill(around(-1) - around(-2), contrast(band));
    };
    // The hint in gold, painted first: where it meets the keyboard's marks, theirs stay on top.
    const QColor gold(255, 196, 0);
    if (!HintFrom.isEmpty()) {
        QColor glow = gold;
        glow.setAlphaF(0.45);
        fill(QRegion(ToPixels(HintFrom).adjusted(1, 1, -1, -1)), glow);
    }
    if (!HintTo.isEmpty()) ring(HintTo, gold);
    if (!Held.isEmpty()) {
        QColor tint = highlight;
        tint.setAlphaF(0.4);
        fill(QRegion(ToPixels(Held).adjusted(1, 1, -1, -1)), tint);
    }
    if (!Focus.isEmpty()) ring(Focus, highlight);
}

void CardTableView::RunGlideClock()
{
    if (GlidesRunning(Lib) && !FrameTimer.isActive()) {
        Clock.start();
        FrameTimer.start();
    }
}

void CardTableView::PictureChanged()
{
    // The program's repaint redraws every card while a paint runs; that must not ask for another paint.
    if (Painting) return;
    update();
    RunGlideClock();
}

void CardTableView::PictureChangedIn(int x, int y, int width, int height)
{
    if (Painting) return;
    // What changed before the next paint is painted as one rectangle around it all: a glide's frame moves
    // a score of cards a little each, and the places they left and entered, as a region, come in so many
    // bands that clipping to them costs more than painting the few pixels between them.
    Changed |= ToPixels(QRect(x, y, width, height));
    update(Changed);
    RunGlideClock();
}

void CardTableView::Tick()
{
    const double ms = static_cast<double>(Clock.restart());
    AdvanceGlides(Lib, ms);
    if (!GlidesRunning(Lib)) FrameTimer.stop();
}

namespace {

// One picture on the table, in device pixels: where it lies, what is painted there, the parts of it that are
// certainly opaque (what it hides beneath it) and the pieces of it that show.
struct Placed {
    QRect At;
    QPixmap Pixmap;
    bool StandIn = false;  // a picture of another size, stretched for the moment
    bool Stretch = false;  // a stand-in whose pieces are scaled as they are drawn (else it is scaled to At)
    QRect Opaque;
    size_t ShowsFrom = 0, ShowsTo = 0;  // its pieces in the list of pieces
};

// Takes the hole out of a list of rectangles that do not overlap, leaving a list that does not either.
// (A QRegion does the same, at the cost of an allocation or two for each of the hundreds of holes a table
// has.)
void Subtract(std::vector<QRect>& rects, const QRect& hole, std::vector<QRect>& scratch)
{
    if (hole.isEmpty()) return;
    scratch.clear();
    bool cut = false;
    for (const QRect& r : rects) {
        const QRect c = r & hole;
        if (c.isEmpty()) {
            scratch.push_back(r);
            continue;
        }
        cut = true;
        if (c.top() > r.top()) scratch.emplace_back(QPoint(r.left(), r.top()), QPoint(r.right(), c.top() - 1));
        if (c.bottom() < r.bottom())
            scratch.emplace_back(QPoint(r.left(), c.bottom() + 1), QPoint(r.right(), r.bottom()));
        if (c.left() > r.left()) scratch.emplace_back(QPoint(r.left(), c.top()), QPoint(c.left() - 1, c.bottom()));
        if (c.right() < r.right()) scratch.emplace_back(QPoint(c.right() + 1, c.top()), QPoint(r.right(), c.bottom()));
    }
    if (cut) rects.swap(scratch);
}

// Joins rectangles that touch along a whole side into one (a region comes in bands, so a picture across
// several bands of it comes in several pieces), so that a picture is drawn in as few calls as can be.
void Join(std::vector<QRect>& rects)
{
    if (rects.size() < 2) return;
    const auto joinOnce = [&](auto order, auto joinable) {
        std::sort(rects.begin(), rects.end(), order);
        size_t kept = 0;
        for (size_t i = 1; i < rects.size(); ++i) {
            if (joinable(rects[kept], rects[i]))
                rects[kept] |= rects[i];
            else
                rects[++kept] = rects[i];
        }
        rects.resize(kept + 1);
    };
    // One above the other, the same columns.
    joinOnce(
        [](const QRect& a, const QRect& b) {
            return std::make_tuple(a.left(), a.right(), a.top()) < std::make_tuple(b.left(), b.right(), b.top());
        },
        [](const QRect& a, const QRect& b) {
            return a.left() == b.left() && a.right() == b.right() && a.bottom() + 1 == b.top();
        });
    // Side by side, the same rows.
    joinOnce(
        [](const QRect& a, const QRect& b) {
            return std::make_tuple(a.top(), a.bottom(), a.left()) < std::make_tuple(b.top(), b.bottom(), b.left());
        },
        [](const QRect& a, const QRect& b) {
            return a.top() == b.top() && a.bottom() == b.bottom() && a.right() + 1 == b.left();
        });
}

// Where an opaque part of a stand-in lands when it is stretched over `at`, a pixel in from every side: a
// stretched pixel there comes from an opaque one.
QRect Landed(const QRect& part, const QRect& at, const QPixmap& standIn)
{
    if (part.isEmpty()) return QRect();
    const double sx = double(at.width()) / standIn.width(), sy = double(at.height()) / standIn.height();
    const QRect landed(QPoint(qCeil(part.left() * sx) + 1, qCeil(part.top() * sy) + 1),
                       QPoint(qFloor((part.right() + 1) * sx) - 2, qFloor((part.bottom() + 1) * sy) - 2));
    return landed.isValid() ? landed.translated(at.topLeft()) : QRect();
}

// The picture to paint at `at`: the one of the size if it is made; else, while the workers make the size's
// set, the same picture of another size scaled to it (interim); else (nothing of it made yet: the first
// table, another screen) the one of the size made now rather than a blank. While the size is still changing
// (`holding`) nothing is asked for, and at a coarse step of it (`passing`) only the pictures it shows: the
// size is likely passed by, and they stand in for the steps after it. False when no picture can be made.
bool Place(Placed& item, const QRect& at, CardArtKind kind, int number, const CardArtSize& size, bool holding,
           bool passing, const std::function<void()>& askForSet,
           const std::function<CardArt(CardArtKind, int, const CardArt&)>& interim)
{
    item.At = at;
    CardArt art = holding ? KeptCardArt(kind, number, size) : ReadyCardArt(kind, number, size);
    if (art.Pixmap.isNull()) {
        const CardArt standIn = StandInCardArt(kind, number, size);
        if (standIn.Pixmap.isNull() || (!holding && !passing)) askForSet();
        if (!standIn.Pixmap.isNull()) {
            item.StandIn = true;
            // A face near the size (at most twice it) has only the pieces that show scaled, smoothly, as they
            // are drawn: a step of a resize is a new size whose pictures would be scaled whole for that one
            // paint, where a fanned pile shows a strip of most of its cards. A back or a symbol is scaled
            // whole once for the size, as it is shown in many places (the stock's backs, the foundations'
            // symbols), and so is a picture further off the size, with every pixel of it averaged in.
            if (kind == CardArtKind::Face && standIn.Pixmap.width() <= 2 * size.Width &&
                standIn.Pixmap.height() <= 2 * size.Height) {
                item.Pixmap = standIn.Pixmap;
                item.Stretch = true;
                item.Opaque = Landed(standIn.Opaque, at, standIn.Pixmap);
                return true;
            }
            const CardArt scaled = interim(kind, number, standIn);
            item.Pixmap = scaled.Pixmap;
            item.Opaque = scaled.Opaque.translated(at.topLeft());
            return true;
        }
        art = CardArtNow(kind, number, size);
        if (art.Pixmap.isNull()) return false;
    }
    item.Pixmap = art.Pixmap;
    item.Opaque = art.Opaque.translated(at.topLeft());
    return true;
}

// What of each picture shows: its place in the area less the opaque parts of the pictures above it; and
// what of the table shows: the area less every opaque part. A fanned pile's covered cards show only their
// strips, a stock's lower cards only the rows of their rounded corners, and the table only between the
// pictures, so each pixel is written about once.
void FindWhatShows(std::vector<Placed>& placed, const std::vector<QRect>& area, std::vector<QRect>& pieces,
                   std::vector<QRect>& table)
{
    std::vector<QRect> shows, scratch;
    for (size_t i = 0; i < placed.size(); ++i) {
        Placed& item = placed[i];
        shows.clear();
        for (const QRect& part : area)
            if (const QRect piece = part & item.At; !piece.isEmpty()) shows.push_back(piece);
        QRect last;  // the cards of a stock lie on one place: the first above hides what all of them would
        for (size_t j = i + 1; j < placed.size() && !shows.empty(); ++j) {
            const QRect& above = placed[j].Opaque;
            if (above.isEmpty() || above == last || !above.intersects(item.At)) continue;
            Subtract(shows, above, scratch);
            last = above;
        }
        Join(shows);
        item.ShowsFrom = pieces.size();
        pieces.insert(pieces.end(), shows.begin(), shows.end());
        item.ShowsTo = pieces.size();
    }
    // Part by part, each less only the pictures that reach into it.
    table.clear();
    for (const QRect& part : area) {
        shows.assign(1, part);
        for (const Placed& item : placed) {
            if (!item.Opaque.intersects(part)) continue;
            Subtract(shows, item.Opaque, scratch);
            if (shows.empty()) break;
        }
        table.insert(table.end(), shows.begin(), shows.end());
    }
}

// Draws the piece `r` of a stand-in stretched over its place, smoothly: the part of its picture that lands
// there, scaled.
void DrawStretched(QPainter& p, const QRect& r, const Placed& item)
{
    const double sx = double(item.Pixmap.width()) / item.At.width();
    const double sy = double(item.Pixmap.height()) / item.At.height();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (int top = r.top(); top <= r.bottom(); top += 64) {
        const QRect band(r.left(), top, r.width(), std::min(64, r.bottom() + 1 - top));
        const QRectF from((band.x() - item.At.x()) * sx, (band.y() - item.At.y()) * sy, band.width() * sx,
                          band.height() * sy);
        p.drawPixmap(QRectF(band), item.Pixmap, from);
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

// The area is painted part by part, each of its rectangles with the painter clipped to it alone: the bare
// table in it, then the pieces of pictures in it, bottom to top. Clipped to the whole area (a region of many
// rectangles: a glide's frame is the places its cards left and entered), the painter would take every blit
// apart into rows and hand them to its thread pool, where a single rectangle is one plain copy on this
// thread; and one clip for each part instead of one for each piece spares the painter most of its work
// with clips.
//
// What of a picture lies in its opaque part is copied as it is rather than blended over what is beneath: the
// same pixels (an opaque pixel over anything is itself), at the cost of a plain copy of its rows. Those
// copies and the bare table overlap nothing else that is painted, so they all come first, in one mode of
// the painter; then the rest of each picture (its rounded corners' rows, its side columns, a stand-in scaled
// as it is drawn) is blended, bottom to top, over what lies beneath it.
void PaintParts(QPainter& p, const QColor& color, const std::vector<QRect>& parts, const std::vector<QRect>& table,
                const std::vector<Placed>& placed, const std::vector<QRect>& pieces)
{
    const bool whole = parts.size() == 1;  // the painter is clipped to it already
    std::vector<QRect> blended, scratch;
    for (const QRect& part : parts) {
        if (!whole) p.setClipRect(part);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& bare : table)
            if (const QRect r = bare & part; !r.isEmpty()) p.fillRect(r, color);
        for (const Placed& item : placed) {
            if (item.Stretch) continue;
            for (size_t k = item.ShowsFrom; k < item.ShowsTo; ++k)
                if (const QRect solid = pieces[k] & part & item.Opaque; !solid.isEmpty())
                    p.drawPixmap(solid, item.Pixmap, solid.translated(-item.At.topLeft()));
        }
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (const Placed& item : placed)
            for (size_t k = item.ShowsFrom; k < item.ShowsTo; ++k) {
                const QRect r = pieces[k] & part;
                if (r.isEmpty()) continue;
                if (item.Stretch) {
                    DrawStretched(p, r, item);
                    continue;
                }
                blended.assign(1, r);
                Subtract(blended, item.Opaque, scratch);
                for (const QRect& b : blended) p.drawPixmap(b, item.Pixmap, b.translated(-item.At.topLeft()));
            }
    }
}

}  // namespace

CardArt CardTableView::InterimArt(CardArtKind kind, int number, const CardArtSize& size, const CardArt& standIn) const
{
    if (!(InterimSize == size)) {
        Interim.clear();
        InterimSize = size;
    }
    const auto key = std::make_tuple(static_cast<int>(kind), number, standIn.Pixmap.cacheKey());
    if (auto kept = Interim.find(key); kept != Interim.end()) return kept->second;
    // Scaled smoothly once per size, then blitted like a picture of the size: a resize's every step shows
    // the table as it will look, only a little softer.
    CardArt made;
    made.Pixmap = QPixmap::fromImage(
        standIn.Pixmap.toImage().scaled(size.Width, size.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    made.Pixmap.setDevicePixelRatio(size.Dpr);
    made.Opaque = Landed(standIn.Opaque, QRect(0, 0, size.Width, size.Height), standIn.Pixmap);
    return Interim[key] = made;
}

QPixmap CardTableView::SymbolOnTable(int symbol, const QPixmap& art) const
{
    // An empty-place symbol is light lines on a clear ground: on the bare table it always shows the same
    // pixels, so they are blended once per size and colour and then copied, and the table beneath is not
    // filled first.
    const auto key = std::make_tuple(symbol, art.width(), art.height(), art.cacheKey());
    if (SymbolsColor != Color) {
        Symbols.clear();
        SymbolsColor = Color;
    }
    if (auto kept = Symbols.find(key); kept != Symbols.end()) return kept->second;
    if (Symbols.size() >= 2 * NumSymbols) Symbols.clear();  // the sizes in use only
    QImage image(art.size(), QImage::Format_RGB32);
    image.fill(Color);
    {
        QPainter p(&image);
        p.drawPixmap(image.rect(), art, art.rect());
    }
    QPixmap made = QPixmap::fromImage(std::move(image));
    made.setDevicePixelRatio(art.devicePixelRatio());
    return Symbols[key] = made;
}

QPixmap CardTableView::StackOnPlace(const QPixmap& art, int count, const QPixmap* beneath, QPoint from) const
{
    const auto key = std::make_tuple(art.cacheKey(), count, beneath ? beneath->cacheKey() : 0, from.x(), from.y(),
                                     beneath ? QRgb{0} : Color.rgba());
    if (auto kept = Stacks.find(key); kept != Stacks.end()) return kept->second;
    if (Stacks.size() >= 16) Stacks.clear();  // a stock's few latest heights
    // Painted as the table paints each picture of it: what is beneath, then every picture of the stack bottom
    // to top, blended (an opaque pixel blended is itself), so the stack comes out the same to the pixel.
    const QRect whole(QPoint(), art.size());
    QImage image(art.size(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        if (beneath)
            p.drawPixmap(whole, *beneath, whole.translated(from));
        else
            p.fillRect(whole, Color);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (int k = 0; k < count; ++k) p.drawPixmap(whole, art, whole);
    }
    QPixmap made = QPixmap::fromImage(std::move(image));
    made.setDevicePixelRatio(art.devicePixelRatio());
    return Stacks[key] = made;
}

bool CardTableView::PaintPicture(QPainter& p, qreal dpr, const QRegion& area) const
{
    // Everything is placed on whole device pixels and blitted unscaled, so a card is exactly its picture.
    const CardArtSize size = CardArtSizeFor(Factor, dpr);
    QRegion inside;
    for (const QRect& r : area)
        inside += QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr).toAlignedRect();
    const std::vector<QRect> parts(inside.begin(), inside.end());
    const auto placeOf = [&](double x, double y) {
        return QRect(qRound((Offset.x() + x * Factor) * dpr), qRound((Offset.y() + y * Factor) * dpr), size.Width,
                     size.Height);
    };

    // Bottom to top: the marks, then the cards in their stacking order.
    std::vector<Placed> placed;
    placed.reserve(Lib.Marks.size() + NumCardRecords);
    bool asked = false;
    const auto askForSet = [&] {
        if (!asked) MakeTableArt(size);
        asked = true;
    };
    const QRect bounds = inside.boundingRect();
    // A resize asks for the pictures of a size on its way, at coarse steps: where no size kept or being made
    // lies within a quarter of it, so that what stands in never looks far off.
    const std::vector<CardArtSize> kept = CardArtSizesKept();
    const bool holding = SizeChanging && std::any_of(kept.begin(), kept.end(), [&](const CardArtSize& k) {
                             return k.Dpr == size.Dpr && 4 * std::abs(k.Width - size.Width) <= size.Width;
                         });
    PaintHeld = holding;
    PaintedDpr = dpr;
    const auto put = [&](const QRect& at, CardArtKind kind, int number) {
        // Only what lies in the area: a frame's area is the few places its moving cards left and entered.
        if (!bounds.intersects(at) ||
            std::none_of(parts.begin(), parts.end(), [&](const QRect& part) { return part.intersects(at); }))
            return false;
        Placed item;
        if (!Place(item, at, kind, number, size, holding, SizeChanging, askForSet,
                   [&](CardArtKind k, int n, const CardArt& standIn) { return InterimArt(k, n, size, standIn); }))
            return false;
        placed.push_back(std::move(item));
        return true;
    };
    for (const TableMark& m : Lib.Marks) {
        const QRect at = placeOf(m.X, m.Y);
        if (!put(at, m.IsBack ? CardArtKind::Back : CardArtKind::Symbol, m.Number)) continue;
        Placed& mark = placed.back();
        const bool alone = std::none_of(Lib.Marks.begin(), Lib.Marks.end(), [&](const TableMark& other) {
            return &other != &m && placeOf(other.X, other.Y).intersects(at);
        });
        if (m.IsBack || mark.Stretch || !alone) continue;
        mark.Pixmap = SymbolOnTable(m.Number, mark.Pixmap);
        mark.Opaque = at;
    }
    for (const int card : CardsInPaintOrder(Lib)) {
        const CardRecord& r = Lib.Cards[card];
        put(placeOf(r.PicX, r.PicY), r.FaceUp ? CardArtKind::Face : CardArtKind::Back,
            r.FaceUp ? card : Lib.CurrentBack);
    }
    // A stack of like pictures on one place (a stock's backs) shows of its lower pictures only the rows of
    // their rounded corners, each blended over the one beneath: it is painted as one opaque picture, made
    // once for its height and what lies beneath it, where that is the bare table or one opaque picture.
    std::vector<Placed> joined;
    joined.reserve(placed.size());
    for (size_t i = 0; i < placed.size();) {
        const Placed& first = placed[i];
        size_t end = i + 1;
        while (end < placed.size() && !first.StandIn && placed[end].At == first.At && !placed[end].StandIn &&
               placed[end].Pixmap.cacheKey() == first.Pixmap.cacheKey())
            ++end;
        const Placed* beneath = nullptr;
        if (end - i >= 2)  // a run of like pictures: what lies under it
            for (auto below = joined.rbegin(); below != joined.rend(); ++below)
                if (below->At.intersects(first.At)) {
                    beneath = &*below;
                    break;
                }
        const bool plain = !beneath || (!beneath->StandIn && beneath->Opaque.contains(first.At));
        if (end - i < 2 || !plain) {
            joined.push_back(std::move(placed[i++]));
            continue;
        }
        Placed stack = first;
        stack.Pixmap = StackOnPlace(first.Pixmap, static_cast<int>(end - i), beneath ? &beneath->Pixmap : nullptr,
                                    beneath ? first.At.topLeft() - beneath->At.topLeft() : QPoint());
        stack.Opaque = first.At;
        joined.push_back(std::move(stack));
        i = end;
    }
    placed.swap(joined);

    std::vector<QRect> pieces, table;
    FindWhatShows(placed, parts, pieces, table);
    p.save();
    p.scale(1 / dpr, 1 / dpr);
    PaintParts(p, Color, parts, table, placed, pieces);
    p.restore();
    PaintRings(p, area);
    return std::none_of(placed.begin(), placed.end(), [](const Placed& item) { return item.StandIn; });
}

void CardTableView::paintEvent(QPaintEvent* event)
{
    Changed = QRect();
    Painting = true;
    if (OnPaint) OnPaint();
    Painting = false;
    QPainter p(this);
    PaintedOnce = true;
    const bool exact = PaintPicture(p, devicePixelRatioF(), event->region());
    if (!exact)
        StandInsShown = true;
    else if (event->region().contains(rect()))
        StandInsShown = false;
    // While the size is changing nothing is asked for but at a coarse step, whose pictures are painted as they
    // come (a window maximised is one such step); the end of the change asks for the rest and paints again.
    if (!exact && (!SizeChanging || !PaintHeld)) AwaitArt();
}

void CardTableView::MakeTableArt(const CardArtSize& size) const
{
    std::vector<int> backs{Lib.CurrentBack};
    for (const TableMark& m : Lib.Marks)
        if (m.IsBack && std::find(backs.begin(), backs.end(), m.Number) == backs.end()) backs.push_back(m.Number);
    MakeCardArtInBackground(size, backs);
}

void CardTableView::AwaitArt()
{
    if (AwaitingArt) return;
    AwaitingArt = true;
    WhenCardArtArrives(this, [this] {
        AwaitingArt = false;
        update();
    });
}

void CardTableView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Resizing = isVisible();
    if (OnResize) OnResize();
    Resizing = false;
}

void CardTableView::mousePressEvent(QMouseEvent* e)
{
    Pointer = e->position();
    const QPoint at = ToTable(Pointer);
    if (OnMousePress) OnMousePress(e->button(), at.x(), at.y());
}

void CardTableView::mouseMoveEvent(QMouseEvent* e)
{
    Pointer = e->position();
    const QPoint at = ToTable(Pointer);
    if (OnMouseMove) OnMouseMove(at.x(), at.y());
}

void CardTableView::mouseReleaseEvent(QMouseEvent* e)
{
    Pointer = e->position();
    const QPoint at = ToTable(Pointer);
    if (OnMouseRelease) OnMouseRelease(e->button(), at.x(), at.y());
}

void CardTableView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!OnMouseDoubleClick) {
        mousePressEvent(e);
        return;
    }
    const QPoint at = ToTable(e->position());
    OnMouseDoubleClick(e->button(), at.x(), at.y());
}

void CardTableView::keyPressEvent(QKeyEvent* e)
{
    if (OnKeyPress && OnKeyPress(e->key(), e->modifiers(), e->isAutoRepeat()))
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

int InitializeDeck(QWidget* window)
{
    const qreal dpr = window ? window->devicePixelRatioF() : 1.0;
    const CardArtSize size = CardArtSizeFor(1.0, dpr);
    if (!CanMakeCardArt(size)) return 0;
    MakeCardArtInBackground(size);
    return 1;
}
