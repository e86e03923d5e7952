#pragma once
// The card library's pictures: the 52 card faces, the six back designs, the three empty-place symbols and
// the decorative card of the About box. Everything is painted with QPainter from shapes made in code (no
// image files, no fonts), so the pictures look the same on every machine and stay sharp at any size and
// pixel density: a table scaled to its window gets pictures painted for its card size, not stretched ones.
//
// The table paints cards by blitting pixmaps kept per kind, number, size and device pixel ratio. The sizes
// in use are kept (the few most recently asked for); the rest are dropped. A new size is made on worker
// threads (QImage and QPainter there, turned into pixmaps on the GUI thread), so the first table and a table
// that has just been resized never wait for a whole set of pictures on the GUI thread: for the few frames a
// new size takes, the nearest size made stands in, scaled.

#include <QPixmap>
#include <QRect>
#include <functional>
#include <vector>

#include "cardlib/cardlib.h"

class QObject;
class QPainter;
class QRectF;

enum class CardArtKind { Face, Back, Symbol, Picture };

// Whether there is such a picture: Face 1..104 (the two decks share faces), Back 1..6, Symbol 1..3,
// Picture 111.
bool IsCardArt(CardArtKind kind, int number);
// Paints one picture into the rectangle (logical 71 x 96 or any size; scales cleanly).
void PaintCardArt(QPainter& painter, CardArtKind kind, int number, const QRectF& rect);

// The size a picture is made at: the card's size in device pixels, and the ratio it is shown at.
struct CardArtSize {
    int Width = CardWidth;
    int Height = CardHeight;
    qreal Dpr = 1;
    bool operator==(const CardArtSize&) const = default;
};

// A card of a table drawn at `scale` pixels per table unit on a screen of the ratio: 71 x 96 units, to whole
// device pixels.
CardArtSize CardArtSizeFor(double scale, qreal dpr);

// A kept picture and the part of it that is certainly opaque, in its own pixels: what it hides of the table
// and of the cards beneath it, so that a paint can leave those out. For a card, all but a few columns at its
// sides and the rows of its rounded corners; nothing for a picture with a clear ground (an empty-place
// symbol).
struct CardArt {
    QPixmap Pixmap;
    QRect Opaque;
};

// The picture at the classic card size (logical 71 x 96) at the ratio, made now if it is not kept yet. A
// number that is no picture gives a null pixmap.
const QPixmap& CardPixmap(CardArtKind kind, int number, qreal dpr);
// The same for any size: made now if missing (or taken over from a worker that is making it).
const QPixmap& CardPixmap(CardArtKind kind, int number, const CardArtSize& size);
const CardArt& CardArtNow(CardArtKind kind, int number, const CardArtSize& size);
// The picture if it is made already, else a null pixmap and the picture is asked for on a worker; never
// waits.
QPixmap ReadyCardPixmap(CardArtKind kind, int number, const CardArtSize& size);
CardArt ReadyCardArt(CardArtKind kind, int number, const CardArtSize& size);
// The picture if it is made already, else a null pixmap; asks for nothing.
CardArt KeptCardArt(CardArtKind kind, int number, const CardArtSize& size);
// The same picture already made at another size for the same ratio, the nearest one (null if none): what a
// table shows for the few frames until the pictures of its new size are made.
CardArt StandInCardArt(CardArtKind kind, int number, const CardArtSize& size);

// Starts making every card, back and symbol picture of the size on worker threads (those not kept or
// being made already). Returns at once.
void MakeCardArtInBackground(const CardArtSize& size);
// The same for a table: every face and symbol, and of the backs only those given (the ones it shows). A back
// costs as much as a dozen faces, and a table shows one design.
void MakeCardArtInBackground(const CardArtSize& size, const std::vector<int>& backs);
// Calls `then` once, on the GUI thread, when every picture asked for on the workers has arrived (at once
// if none is outstanding); not at all if `receiver` has gone by then.
void WhenCardArtArrives(QObject* receiver, std::function<void()> then);
// Whether a picture of the size can be made at all (its pixmap and image can be had).
bool CanMakeCardArt(const CardArtSize& size);

// Makes every picture at the classic size and the ratio, now; false when a pixmap cannot be made (null).
bool PrepareCardArt(qreal dpr);
// The same at any size (the workers help; this returns when all are made).
bool PrepareCardArt(const CardArtSize& size);

// The sizes whose pictures are kept, the most recently used first; never more than MaxCardArtSizes. The
// least recently used goes when another comes, but never the latest complete set of a ratio, which stands in
// for the sizes still being made.
constexpr int MaxCardArtSizes = 4;
std::vector<CardArtSize> CardArtSizesKept();
