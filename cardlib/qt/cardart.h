#pragma once
// The card library's pictures: the 52 card faces, the six back designs, the three empty-place symbols and
// the decorative card of the About box. Everything is painted with QPainter from shapes made in code (no
// image files, no fonts), so the pictures look the same on every machine and stay sharp at any pixel density.
// The table paints cards by blitting the cached pixmaps; PaintCardArt serves anything drawn at another size.

#include <QPixmap>

class QPainter;
class QRectF;

enum class CardArtKind { Face, Back, Symbol, Picture };

// Paints one picture into the rectangle (logical 71 x 96 or any size; scales cleanly).
void PaintCardArt(QPainter& painter, CardArtKind kind, int number, const QRectF& rect);

// The same picture as a pixmap of logical size 71 x 96 at the given device pixel ratio, made once and kept
// (cache per kind, number and ratio). number: Face 1..104 (the two decks share faces), Back 1..6,
// Symbol 1..3, Picture 111. A number outside these gives a null pixmap.
const QPixmap& CardPixmap(CardArtKind kind, int number, qreal dpr);

// Makes every picture at the ratio; false when a pixmap cannot be made (null). The card library's start-up
// uses it to report failure.
bool PrepareCardArt(qreal dpr);
