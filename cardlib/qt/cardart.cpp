#include "cardlib/qt/cardart.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QTransform>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "cardlib/cardlib.h"
#include "cardlib/qt/suits.h"

// Every picture is drawn in card units (0..71 across, 0..96 down); PaintCardArt maps them onto the target.

static const QColor InkRed = SuitInk(2);
static const QColor InkBlack = SuitInk(0);
static const QColor CardWhite(255, 255, 255);
static const QColor EdgeDark(48, 48, 52);
static const QColor Gold(226, 176, 42);
static const QColor GoldDark(150, 105, 20);
static const QColor Skin(250, 214, 178);

static const QRectF CardOutline(0.5, 0.5, CardWidth - 1.0, CardHeight - 1.0);
constexpr double CornerRadius = 4.5;

static QColor SuitColor(int suit) { return SuitInk(suit); }

// A suit symbol `height` units high centred on `centre`; upside down for the lower half of a card.
static void DrawSuit(QPainter& p, int suit, QPointF centre, double height, bool upsideDown, const QColor& color)
{
    p.save();
    p.translate(centre);
    if (upsideDown) p.rotate(180);
    p.scale(height, height);
    p.fillPath(SuitShape(suit), color);
    p.restore();
}

// ---------------------------------------------------------------------------------------------------------
// Rank letters: drawn as strokes along centre lines (one unit high, a glyph's own width across) and turned
// into filled outlines, so the indices never depend on which fonts a machine has.

struct Glyph {
    QPainterPath Line;
    double Width = 0;
};

static Glyph GlyphFor(char c)
{
    Glyph g;
    QPainterPath& p = g.Line;
    switch (c) {
    case 'A':
        g.Width = 0.80;
        p.moveTo(0, 1);
        p.lineTo(0.40, 0);
        p.lineTo(0.80, 1);
        p.moveTo(0.15, 0.66);
        p.lineTo(0.65, 0.66);
        break;
    case '1':
        g.Width = 0.30;
        p.moveTo(0, 0.20);
        p.lineTo(0.26, 0);
        p.lineTo(0.26, 1);
        break;
    case '0':
        g.Width = 0.56;
        p.addEllipse(QRectF(0, 0, 0.56, 1));
        break;
    case '2':
        g.Width = 0.66;
        p.moveTo(0.02, 0.25);
        p.arcTo(QRectF(0.02, 0, 0.62, 0.54), 160, -190);
        p.cubicTo(0.50, 0.62, 0.10, 0.80, 0.0, 1.0);
        p.lineTo(0.68, 1.0);
        break;
    case '3':
        g.Width = 0.64;
        p.arcMoveTo(QRectF(0.05, 0, 0.54, 0.46), 150);
        p.arcTo(QRectF(0.05, 0, 0.54, 0.46), 150, -240);
        p.arcTo(QRectF(0, 0.46, 0.64, 0.54), 90, -235);
        break;
    case '4':
        g.Width = 0.72;
        p.moveTo(0.54, 1);
        p.lineTo(0.54, 0);
        p.lineTo(0, 0.68);
        p.lineTo(0.74, 0.68);
        break;
    case '5':
        g.Width = 0.64;
        p.moveTo(0.60, 0);
        p.lineTo(0.12, 0);
        p.lineTo(0.07, 0.47);
        p.arcTo(QRectF(0, 0.36, 0.64, 0.64), 140, -282);
        break;
    case '6':
        g.Width = 0.64;
        p.moveTo(0.58, 0.05);
        p.cubicTo(0.36, -0.04, 0.0, 0.04, 0.0, 0.70);
        p.arcTo(QRectF(0, 0.40, 0.64, 0.60), 180, -360);
        break;
    case '7':
        g.Width = 0.64;
        p.moveTo(0, 0);
        p.lineTo(0.64, 0);
        p.cubicTo(0.42, 0.32, 0.26, 0.66, 0.22, 1.0);
        break;
    case '8':
        g.Width = 0.64;
        p.addEllipse(QRectF(0.06, 0, 0.52, 0.44));
        p.addEllipse(QRectF(0, 0.44, 0.64, 0.56));
        break;
    case '9': {
        g.Width = 0.64;
        QTransform t;
        t.translate(0.64, 1.0);
        t.rotate(180);
        p = t.map(GlyphFor('6').Line);
        break;
    }
    case 'J':
        g.Width = 0.56;
        p.moveTo(0.24, 0);
        p.lineTo(0.56, 0);
        p.lineTo(0.56, 0.72);
        p.arcTo(QRectF(0, 0.44, 0.56, 0.56), 0, -180);
        break;
    case 'Q':
        g.Width = 0.82;
        p.addEllipse(QRectF(0, 0, 0.80, 1));
        p.moveTo(0.48, 0.70);
        p.lineTo(0.84, 1.04);
        break;
    case 'K':
        g.Width = 0.70;
        p.moveTo(0, 0);
        p.lineTo(0, 1);
        p.moveTo(0.70, 0);
        p.lineTo(0.02, 0.62);
        p.moveTo(0.26, 0.40);
        p.lineTo(0.72, 1);
        break;
    default: break;
    }
    return g;
}

static const char* RankText(int rank)
{
    static const char* const Texts[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    return (rank >= 1 && rank <= 13) ? Texts[rank] : "";
}

// The filled outline of a text `height` units high whose top-left corner is at the origin; `width` gets
// the width it takes. The stroker keeps the curves as curves, so the outline stays smooth at any scale.
static QPainterPath LetterPath(const char* text, double height, double strokeFraction, double* width)
{
    const double stroke = height * strokeFraction;
    const double scale = height - stroke;  // the strokes' round ends stay inside the height
    const double gap = 0.22;
    QPainterPath lines;
    double x = 0;
    for (const char* c = text; *c; ++c) {
        const Glyph g = GlyphFor(*c);
        QTransform t;
        t.translate(stroke / 2 + x * scale, stroke / 2);
        t.scale(scale, scale);
        lines.addPath(t.map(g.Line));
        x += g.Width + (c[1] ? gap : 0);
    }
    if (width) *width = x * scale + stroke;
    QPainterPathStroker stroker;
    stroker.setWidth(stroke);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(lines);
}

// ---------------------------------------------------------------------------------------------------------
// Faces.

static void PaintBlankCard(QPainter& p)
{
    p.setPen(QPen(EdgeDark, 1.0));
    p.setBrush(CardWhite);
    p.drawRoundedRect(CardOutline, CornerRadius, CornerRadius);
}

// The corner index: rank and, beside it, the suit. Side by side rather than stacked, because a fanned pile
// shows only the top strip of each card and both must read there.
static void PaintIndex(QPainter& p, int rank, int suit)
{
    const QColor color = SuitColor(suit);
    const double height = 13.0;
    double width = 0;
    const QPainterPath letters = LetterPath(RankText(rank), height, rank == 10 ? 0.165 : 0.175, &width);
    const double left = rank == 10 ? 3.0 : 4.0;
    p.fillPath(letters.translated(left, 4.0), color);
    DrawSuit(p, suit, QPointF(left + width + 6.8, 10.5), 12.0, false, color);
}

// Pip centres for 2 to 10: columns at x, rows as a fraction of the pip field from top to bottom.
struct Pip {
    double Column;  // 0 left, 1 centre, 2 right
    double Row;     // 0 top .. 1 bottom
};

static std::vector<Pip> PipLayout(int rank)
{
    const double T = 0, M = 0.5, B = 1, A = 1.0 / 3, D = 2.0 / 3;
    switch (rank) {
    case 2: return {{1, T}, {1, B}};
    case 3: return {{1, T}, {1, M}, {1, B}};
    case 4: return {{0, T}, {2, T}, {0, B}, {2, B}};
    case 5: return {{0, T}, {2, T}, {1, M}, {0, B}, {2, B}};
    case 6: return {{0, T}, {2, T}, {0, M}, {2, M}, {0, B}, {2, B}};
    case 7: return {{0, T}, {2, T}, {1, 0.25}, {0, M}, {2, M}, {0, B}, {2, B}};
    case 8: return {{0, T}, {2, T}, {1, 0.25}, {0, M}, {2, M}, {1, 0.75}, {0, B}, {2, B}};
    case 9: return {{0, T}, {2, T}, {0, A}, {2, A}, {1, M}, {0, D}, {2, D}, {0, B}, {2, B}};
    case 10: return {{0, T}, {2, T}, {1, 1.0 / 6}, {0, A}, {2, A}, {0, D}, {2, D}, {1, 5.0 / 6}, {0, B}, {2, B}};
    default: return {};
    }
}

static void PaintPips(QPainter& p, int rank, int suit)
{
    const double columns[] = {20.5, 35.5, 50.5};
    const double top = 27.0, bottom = 69.0;
    const double size = rank >= 9 ? 12.0 : 13.0;
    for (const Pip& pip : PipLayout(rank)) {
        const QPointF c(columns[static_cast<int>(pip.Column)], top + (bottom - top) * pip.Row);
        DrawSuit(p, suit, c, size, pip.Row > 0.5, SuitColor(suit));
    }
}

static void PaintAce(QPainter& p, int suit)
{
    const QPointF centre(35.5, 48);
    if (suit == 3) {
        // The ace of spades is the deck's show card: a larger pip in a ring.
        p.setPen(QPen(InkBlack, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, 24.5, 24.5);
        DrawSuit(p, suit, centre, 34, false, InkBlack);
    } else {
        DrawSuit(p, suit, centre, 32, false, SuitColor(suit));
    }
}

// The court figure's upper half, drawn in a frame centred at (35.5, 48); the lower half is the same
// picture turned round, as on a double-headed card.
static void PaintCourtHalf(QPainter& p, int rank, int suit)
{
    const double cx = 35.5, left = 13.5, right = 57.5;
    const QColor ink = SuitColor(suit);
    const bool red = suit == 1 || suit == 2;
    const QColor robe = red ? QColor(196, 28, 40) : QColor(30, 44, 118);
    const QColor trim = red ? QColor(30, 44, 118) : QColor(196, 28, 40);
    const QColor hair = rank == 12 ? QColor(160, 78, 30) : QColor(104, 60, 28);
    const QPen outline(QColor(40, 30, 20), 0.5);

    // The bust: shoulders across the whole frame, as the two halves meet at the middle line.
    QPainterPath body;
    body.moveTo(left, 48.5);
    body.lineTo(left, 45.5);
    body.cubicTo(left + 2, 41.5, cx - 12, 39.6, cx - 5.5, 38.8);
    body.lineTo(cx + 5.5, 38.8);
    body.cubicTo(cx + 12, 39.6, right - 2, 41.5, right, 45.5);
    body.lineTo(right, 48.5);
    body.closeSubpath();
    QLinearGradient robeFill(left, 0, right, 0);
    robeFill.setColorAt(0, robe.darker(160));
    robeFill.setColorAt(0.5, robe.lighter(115));
    robeFill.setColorAt(1, robe.darker(160));
    p.setPen(outline);
    p.setBrush(robeFill);
    p.drawPath(body);

    // Queen: long hair behind the head, falling to the shoulders.
    if (rank == 12) {
        QPainterPath locks;
        locks.moveTo(cx - 5.2, 28.5);
        locks.cubicTo(cx - 9, 31, cx - 7.5, 38, cx - 9.5, 42.5);
        locks.lineTo(cx - 4, 41.5);
        locks.lineTo(cx + 4, 41.5);
        locks.lineTo(cx + 9.5, 42.5);
        locks.cubicTo(cx + 7.5, 38, cx + 9, 31, cx + 5.2, 28.5);
        locks.closeSubpath();
        p.setPen(outline);
        p.setBrush(hair);
        p.drawPath(locks);
    }

    // Front of the robe: a band of the second colour with gold buttons.
    p.setPen(Qt::NoPen);
    p.setBrush(trim);
    p.drawRect(QRectF(cx - 2.2, 40, 4.4, 8.6));
    p.setBrush(Gold);
    for (const double y : {42.8, 45.6}) p.drawEllipse(QPointF(cx, y), 0.9, 0.9);

    // Collar: ermine for the King, a white ruff for the others.
    QPainterPath collar;
    collar.moveTo(cx - 10.5, 39.4);
    collar.quadTo(cx, 45.5, cx + 10.5, 39.4);
    collar.quadTo(cx, 41.4, cx - 10.5, 39.4);
    p.setPen(QPen(QColor(120, 110, 100), 0.4));
    p.setBrush(CardWhite);
    p.drawPath(collar);
    if (rank == 13) {
        p.setPen(Qt::NoPen);
        p.setBrush(InkBlack);
        for (const double x : {-7.0, -3.5, 0.0, 3.5, 7.0})
            p.drawEllipse(QPointF(cx + x, 40.9 + (1 - std::abs(x) / 7.0) * 1.6), 0.45, 0.7);
    } else if (rank == 12) {
        p.setPen(QPen(QColor(180, 180, 190), 0.3));
        p.setBrush(QColor(250, 250, 255));
        for (int i = -3; i <= 3; ++i) {
            const double x = i * 2.0;
            p.drawEllipse(QPointF(cx + x, 41.7 + (1 - std::abs(x) / 6.5) * 1.3), 0.7, 0.7);
        }
    }

    // Jack: a page-boy cut, showing round the sides of the head.
    if (rank == 11) {
        QPainterPath bob;
        bob.moveTo(cx - 5.9, 34.6);
        bob.cubicTo(cx - 6.8, 27, cx + 6.8, 27, cx + 5.9, 34.6);
        bob.quadTo(cx, 33, cx - 5.9, 34.6);
        bob.closeSubpath();
        p.setPen(outline);
        p.setBrush(hair);
        p.drawPath(bob);
    }

    // Head.
    const QPointF head(cx, 32.3);
    p.setPen(outline);
    p.setBrush(Skin);
    p.drawEllipse(head, 4.8, 5.4);

    // King: a full white beard and moustache.
    if (rank == 13) {
        QPainterPath beard;
        beard.moveTo(cx - 4.6, 32.5);
        beard.cubicTo(cx - 5.0, 37.5, cx - 2, 41.5, cx, 42);
        beard.cubicTo(cx + 2, 41.5, cx + 5.0, 37.5, cx + 4.6, 32.5);
        beard.cubicTo(cx + 3.6, 35.6, cx + 1.5, 34.6, cx, 35.3);
        beard.cubicTo(cx - 1.5, 34.6, cx - 3.6, 35.6, cx - 4.6, 32.5);
        beard.closeSubpath();
        p.setPen(QPen(QColor(130, 130, 130), 0.4));
        p.setBrush(QColor(240, 240, 236));
        p.drawPath(beard);
    }

    // Eyes, nose and mouth.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 30, 30));
    p.drawEllipse(QPointF(cx - 1.8, 31.6), 0.55, 0.6);
    p.drawEllipse(QPointF(cx + 1.8, 31.6), 0.55, 0.6);
    p.setPen(QPen(QColor(170, 110, 80), 0.45, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx, 32.2), QPointF(cx - 0.5, 33.6));
    p.setPen(QPen(QColor(190, 50, 60), 0.65, Qt::SolidLine, Qt::RoundCap));
    if (rank == 13)
        p.drawLine(QPointF(cx - 0.9, 35.2), QPointF(cx + 0.9, 35.2));
    else
        p.drawLine(QPointF(cx - 1.2, 35.3), QPointF(cx + 1.2, 35.3));

    if (rank == 13) {
        // King: a tall five-pointed gold crown with a red jewel.
        QPainterPath crown;
        crown.moveTo(cx - 5.4, 28.8);
        crown.lineTo(cx - 6.6, 23.2);
        crown.lineTo(cx - 3.3, 26.0);
        crown.lineTo(cx, 22.4);
        crown.lineTo(cx + 3.3, 26.0);
        crown.lineTo(cx + 6.6, 23.2);
        crown.lineTo(cx + 5.4, 28.8);
        crown.closeSubpath();
        p.setPen(QPen(GoldDark, 0.5));
        p.setBrush(Gold);
        p.drawPath(crown);
        p.setPen(Qt::NoPen);
        p.setBrush(InkRed);
        p.drawEllipse(QPointF(cx, 27.3), 1.0, 0.9);
        p.setBrush(Gold);
        p.drawEllipse(QPointF(cx - 6.6, 23.2), 0.9, 0.9);
        p.drawEllipse(QPointF(cx + 6.6, 23.2), 0.9, 0.9);
        p.drawEllipse(QPointF(cx, 22.4), 0.9, 0.9);
    } else if (rank == 12) {
        // Queen: hair parted over the brow and a low tiara.
        QPainterPath fringe;
        fringe.moveTo(cx - 4.9, 32);
        fringe.cubicTo(cx - 5.6, 25.6, cx + 5.6, 25.6, cx + 4.9, 32);
        fringe.cubicTo(cx + 3.8, 29, cx + 1, 28.8, cx, 29.6);
        fringe.cubicTo(cx - 1, 28.8, cx - 3.8, 29, cx - 4.9, 32);
        fringe.closeSubpath();
        p.setPen(outline);
        p.setBrush(hair);
        p.drawPath(fringe);
        QPainterPath tiara;
        tiara.moveTo(cx - 4.4, 28.1);
        tiara.lineTo(cx - 3.6, 25.9);
        tiara.lineTo(cx - 1.8, 27.0);
        tiara.lineTo(cx, 24.6);
        tiara.lineTo(cx + 1.8, 27.0);
        tiara.lineTo(cx + 3.6, 25.9);
        tiara.lineTo(cx + 4.4, 28.1);
        tiara.quadTo(cx, 26.9, cx - 4.4, 28.1);
        tiara.closeSubpath();
        p.setPen(QPen(GoldDark, 0.4));
        p.setBrush(Gold);
        p.drawPath(tiara);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 140, 220));
        p.drawEllipse(QPointF(cx, 26.9), 0.75, 0.75);
    } else {
        // Jack: short hair under a flat cap with a feather.
        QPainterPath feather;
        feather.moveTo(cx + 3, 27.5);
        feather.cubicTo(cx + 7, 25.5, cx + 10, 23.5, cx + 12.5, 22.6);
        feather.cubicTo(cx + 10.8, 25.6, cx + 8, 27.8, cx + 3, 28.6);
        feather.closeSubpath();
        p.setPen(QPen(QColor(20, 100, 40), 0.4));
        p.setBrush(QColor(60, 170, 80));
        p.drawPath(feather);
        QPainterPath cap;
        cap.moveTo(cx - 7.4, 29.6);
        cap.cubicTo(cx - 7, 23.2, cx + 5.5, 22.6, cx + 7.4, 28.4);
        cap.quadTo(cx, 27.2, cx - 7.4, 29.6);
        cap.closeSubpath();
        p.setPen(outline);
        p.setBrush(trim);
        p.drawPath(cap);
        p.setPen(QPen(Gold, 1.0));
        p.drawLine(QPointF(cx - 6.9, 29.0), QPointF(cx + 6.9, 27.9));
    }

    // What each holds at the right shoulder: the King a sceptre, the Queen a rose, the Jack a halberd.
    const QPointF hand(cx + 13.5, 44.6);
    if (rank == 13) {
        p.setPen(QPen(GoldDark, 1.1, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(hand.x() - 0.3, 48.5), QPointF(hand.x() + 1.2, 27.5));
        p.setPen(QPen(GoldDark, 0.4));
        p.setBrush(Gold);
        p.drawEllipse(QPointF(hand.x() + 1.3, 26.0), 1.9, 1.9);
        p.setPen(QPen(GoldDark, 0.6));
        p.drawLine(QPointF(hand.x() + 1.4, 24.1), QPointF(hand.x() + 1.5, 22.3));
        p.drawLine(QPointF(hand.x() + 0.6, 23.0), QPointF(hand.x() + 2.3, 23.1));
    } else if (rank == 12) {
        p.setPen(QPen(QColor(40, 120, 40), 0.8));
        p.drawLine(hand, QPointF(hand.x() + 1.0, 35.5));
        p.setBrush(QColor(60, 150, 60));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(hand.x() + 1.8, 39.5), 1.4, 0.7);
        p.setPen(QPen(QColor(120, 10, 20), 0.35));
        p.setBrush(QColor(226, 44, 70));
        for (int i = 0; i < 5; ++i) {
            const double a = i * 2 * std::numbers::pi / 5 - std::numbers::pi / 2;
            p.drawEllipse(QPointF(hand.x() + 1.1 + 1.5 * std::cos(a), 33.6 + 1.5 * std::sin(a)), 1.3, 1.3);
        }
        p.setBrush(Gold);
        p.drawEllipse(QPointF(hand.x() + 1.1, 33.6), 0.8, 0.8);
    } else {
        p.setPen(QPen(QColor(120, 80, 40), 0.9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(hand.x() - 0.2, 48.5), QPointF(hand.x() + 1.3, 25));
        QPainterPath blade;
        blade.moveTo(hand.x() + 1.45, 21.6);
        blade.lineTo(hand.x() + 2.3, 25.2);
        blade.cubicTo(hand.x() + 3.6, 25.4, hand.x() + 4.4, 26.6, hand.x() + 4.5, 28.2);
        blade.lineTo(hand.x() + 1.1, 27.6);
        blade.lineTo(hand.x() - 1.4, 26.4);
        blade.lineTo(hand.x() + 0.5, 25.4);
        blade.closeSubpath();
        p.setPen(QPen(QColor(90, 90, 100), 0.4));
        p.setBrush(QColor(206, 210, 220));
        p.drawPath(blade);
    }
    p.setPen(outline);
    p.setBrush(Skin);
    p.drawEllipse(hand, 1.7, 1.5);

    // The suit on the robe, and the big letter in the frame's corner.
    DrawSuit(p, suit, QPointF(cx - 10, 45), 5.0, false, red ? Gold : CardWhite);
    double w = 0;
    const QPainterPath letter = LetterPath(RankText(rank), 9.5, 0.17, &w);
    p.fillPath(letter.translated(15.6, 22.6), ink);
}

static void PaintCourt(QPainter& p, int rank, int suit)
{
    const QRectF frame(13.5, 20.5, 44, 55);
    const QColor ink = SuitColor(suit);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 246, 218));
    p.drawRect(frame);

    for (int half = 0; half < 2; ++half) {
        p.save();
        if (half == 1) {
            p.translate(35.5, 48);
            p.rotate(180);
            p.translate(-35.5, -48);
        }
        p.setClipRect(QRectF(frame.left(), frame.top(), frame.width(), 48 - frame.top()));
        PaintCourtHalf(p, rank, suit);
        p.restore();
    }

    p.setPen(QPen(ink, 0.6));
    p.drawLine(QPointF(frame.left(), 48), QPointF(frame.right(), 48));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 1.0));
    p.drawRect(frame);
    p.setPen(QPen(Gold, 0.6));
    p.drawRect(frame.adjusted(1.2, 1.2, -1.2, -1.2));
}

static void PaintFace(QPainter& p, int card)
{
    const int rank = GetCardValue(card);
    const int suit = GetCardSuit(card);
    PaintBlankCard(p);
    if (rank == 1)
        PaintAce(p, suit);
    else if (rank <= 10)
        PaintPips(p, rank, suit);
    else
        PaintCourt(p, rank, suit);
    // The same index turned round in the opposite corner.
    for (int corner = 0; corner < 2; ++corner) {
        p.save();
        if (corner == 1) {
            p.translate(CardWidth, CardHeight);
            p.rotate(180);
        }
        PaintIndex(p, rank, suit);
        p.restore();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Backs: a white card whose inner field, inset by a white margin, carries the design.

static const QRectF BackField(4.5, 4.5, CardWidth - 9.0, CardHeight - 9.0);

static void PaintBalls(QPainter& p)
{
    QRadialGradient ground(BackField.center(), 55);
    ground.setColorAt(0, QColor(24, 44, 96));
    ground.setColorAt(1, QColor(8, 14, 44));
    p.fillRect(BackField, ground);
    const QColor colors[] = {QColor(232, 44, 44),  QColor(250, 200, 30), QColor(40, 176, 72),
                             QColor(46, 126, 236), QColor(244, 124, 24), QColor(184, 64, 208)};
    const double r = 4.9, dx = 11.6, dy = 10.4;
    int row = 0;
    for (double y = BackField.top() + 4.2; y < BackField.bottom() + r; y += dy, ++row) {
        int col = 0;
        for (double x = BackField.left() + (row % 2 ? 9.6 : 3.8); x < BackField.right() + r; x += dx, ++col) {
            const QColor c = colors[(row * 2 + col * 1 + (row / 2) * 3) % 6];
            QRadialGradient ball(QPointF(x, y), r, QPointF(x - r * 0.38, y - r * 0.42));
            ball.setColorAt(0, c.lighter(175));
            ball.setColorAt(0.35, c);
            ball.setColorAt(1, c.darker(210));
            p.setPen(Qt::NoPen);
            p.setBrush(ball);
            p.drawEllipse(QPointF(x, y), r, r);
        }
    }
}

// The plain backs: a fine diagonal lattice with a dot in each cell and a thin white line inside the field.
static void PaintLattice(QPainter& p, const QColor& base)
{
    p.fillRect(BackField, base);
    const QColor line = base.lighter(150);
    const double step = 4.0;
    const double h = BackField.height();
    std::vector<QLineF> lines;
    for (double x = BackField.left() - h; x < BackField.right() + h; x += step) {
        lines.emplace_back(x, BackField.top(), x + h, BackField.bottom());
        lines.emplace_back(x, BackField.bottom(), x + h, BackField.top());
    }
    p.setPen(QPen(line, 0.55));
    p.drawLines(lines.data(), static_cast<int>(lines.size()));
    // A dot in the middle of each cell: halfway between neighbouring lines of both directions.
    p.setPen(Qt::NoPen);
    p.setBrush(base.darker(130));
    const double down0 = BackField.left() - h - BackField.top() + step / 2;   // x - y of the first centres
    const double up0 = BackField.left() - h + BackField.bottom() + step / 2;  // x + y of the first centres
    const int count = static_cast<int>((BackField.width() + 2 * h) / step) + 1;
    const QRectF inside = BackField.adjusted(-1, -1, 1, 1);
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j) {
            const double a = down0 + i * step, b = up0 + j * step;
            const QPointF c((a + b) / 2, (b - a) / 2);
            if (inside.contains(c)) p.drawEllipse(c, 0.6, 0.6);
        }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 230), 0.8));
    p.drawRoundedRect(BackField.adjusted(2.5, 2.5, -2.5, -2.5), 1.5, 1.5);
    // A small medallion in the middle.
    const QPointF c = BackField.center();
    QPainterPath lozenge;
    lozenge.moveTo(c.x(), c.y() - 11);
    lozenge.lineTo(c.x() + 8, c.y());
    lozenge.lineTo(c.x(), c.y() + 11);
    lozenge.lineTo(c.x() - 8, c.y());
    lozenge.closeSubpath();
    p.setBrush(base.darker(125));
    p.drawPath(lozenge);
    p.setBrush(QColor(255, 255, 255, 230));
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, 2.2, 2.2);
}

static void PaintMountains(QPainter& p)
{
    const QRectF f = BackField;
    QLinearGradient sky(0, f.top(), 0, f.top() + 62);
    sky.setColorAt(0, QColor(36, 88, 176));
    sky.setColorAt(0.65, QColor(136, 184, 230));
    sky.setColorAt(1, QColor(250, 214, 170));
    p.fillRect(f, sky);

    // Sun with a soft glow.
    QRadialGradient glow(QPointF(50, 30), 14);
    glow.setColorAt(0, QColor(255, 246, 200, 255));
    glow.setColorAt(0.4, QColor(255, 236, 170, 200));
    glow.setColorAt(1, QColor(255, 236, 170, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(50, 30), 14, 14);

    auto ridge = [&](std::initializer_list<QPointF> points, double baseY) {
        QPainterPath path;
        path.moveTo(f.left(), baseY);
        for (const QPointF& pt : points) path.lineTo(pt);
        path.lineTo(f.right(), baseY);
        path.closeSubpath();
        return path;
    };
    // Far range.
    const QPainterPath far =
        ridge({{4.5, 52}, {14, 40}, {20, 45}, {30, 33}, {40, 44}, {48, 38}, {58, 47}, {66.5, 42}}, 80);
    p.setBrush(QColor(130, 140, 180));
    p.drawPath(far);
    // Near range with snow on the peaks.
    const QPainterPath nearRange =
        ridge({{4.5, 58}, {12, 50}, {24, 30}, {33, 44}, {38, 40}, {47, 26}, {58, 46}, {66.5, 54}}, 84);
    QLinearGradient rock(0, 26, 0, 80);
    rock.setColorAt(0, QColor(92, 100, 130));
    rock.setColorAt(1, QColor(44, 52, 78));
    p.setBrush(rock);
    p.drawPath(nearRange);
    p.save();
    p.setClipPath(nearRange);
    p.setBrush(QColor(248, 250, 255));
    p.drawPath(ridge(
        {{4.5, 40}, {20.5, 36}, {22.5, 38}, {26, 35}, {30, 38}, {42, 33}, {45, 35}, {49, 31}, {53, 34}, {66.5, 30}},
        0));
    p.restore();
    // Meadow and a still lake in the valley.
    QPainterPath meadow;
    meadow.moveTo(f.left(), 72);
    meadow.cubicTo(20, 66, 45, 70, f.right(), 66);
    meadow.lineTo(f.right(), f.bottom());
    meadow.lineTo(f.left(), f.bottom());
    meadow.closeSubpath();
    QLinearGradient grass(0, 66, 0, f.bottom());
    grass.setColorAt(0, QColor(84, 150, 70));
    grass.setColorAt(1, QColor(34, 90, 44));
    p.setBrush(grass);
    p.drawPath(meadow);
    p.setBrush(QColor(120, 170, 220));
    p.drawEllipse(QPointF(30, 80), 13, 2.8);
    // A few pines.
    p.setBrush(QColor(20, 64, 36));
    for (const QPointF base : {QPointF(9, 79), QPointF(13, 82), QPointF(55, 77), QPointF(60, 80)}) {
        QPainterPath pine;
        pine.moveTo(base.x(), base.y() - 9);
        pine.lineTo(base.x() + 2.8, base.y());
        pine.lineTo(base.x() - 2.8, base.y());
        pine.closeSubpath();
        p.drawPath(pine);
    }
}

static void PaintCheckerboard(QPainter& p)
{
    const QColor dark(26, 26, 30), light(204, 30, 36);
    p.fillRect(BackField, dark);
    const double s = 7.75;  // eight squares across the field
    const int rows = static_cast<int>(std::ceil(BackField.height() / s)) + 1;
    const double top = BackField.center().y() - rows * s / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 8; ++c)
            if ((r + c) % 2 == 0) p.drawRect(QRectF(BackField.left() + c * s, top + r * s, s, s));
}

// A treble clef on a staff whose bottom line is at y = 0 and whose lines are `s` apart.
static QPainterPath TrebleClef(double x, double s)
{
    QPainterPath c;
    c.moveTo(x + 0.5 * s, -1.6 * s);
    c.cubicTo(x + 0.5 * s, -2.3 * s, x - 0.8 * s, -2.3 * s, x - 0.8 * s, -1.1 * s);
    c.cubicTo(x - 0.8 * s, 0.1 * s, x + 1.3 * s, 0.2 * s, x + 1.3 * s, -1.3 * s);
    c.cubicTo(x + 1.3 * s, -2.6 * s, x - 0.3 * s, -3.3 * s, x + 0.1 * s, -4.9 * s);
    c.cubicTo(x + 0.3 * s, -5.9 * s, x + 1.1 * s, -5.8 * s, x + 0.7 * s, -4.7 * s);
    c.cubicTo(x + 0.5 * s, -3.5 * s, x + 0.1 * s, -1.0 * s, x + 0.2 * s, 1.2 * s);
    c.cubicTo(x + 0.2 * s, 2.0 * s, x - 0.7 * s, 2.0 * s, x - 0.6 * s, 1.3 * s);
    return c;
}

static void PaintMusic(QPainter& p)
{
    const QRectF f = BackField;
    QLinearGradient ground(f.topLeft(), f.bottomRight());
    ground.setColorAt(0, QColor(70, 28, 96));
    ground.setColorAt(1, QColor(36, 14, 58));
    p.fillRect(f, ground);
    const QColor ink(238, 200, 96);
    const double s = 2.3;  // staff line spacing
    const double staffBottoms[] = {24, 50, 76};
    // Each note: x, staff step (0 = bottom line, 1 = first space, ...), beamed to the next.
    struct Note {
        double X;
        int Step;
        bool Beam;
    };
    const Note tunes[3][5] = {{{21, 2, false}, {29, 4, true}, {35, 3, false}, {44, 5, false}, {53, 1, false}},
                              {{21, 5, true}, {27, 4, false}, {37, 2, false}, {46, 3, true}, {52, 6, false}},
                              {{21, 1, false}, {30, 3, false}, {38, 6, true}, {44, 4, false}, {53, 2, false}}};
    for (int staff = 0; staff < 3; ++staff) {
        const double y0 = staffBottoms[staff];
        p.setPen(QPen(ink, 0.45));
        for (int l = 0; l < 5; ++l) p.drawLine(QPointF(f.left() + 2, y0 - l * s), QPointF(f.right() - 2, y0 - l * s));
        p.setPen(QPen(ink, 0.5));
        p.drawLine(QPointF(f.right() - 2, y0), QPointF(f.right() - 2, y0 - 4 * s));
        QPen clefPen(ink, 0.75, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(clefPen);
        p.setBrush(Qt::NoBrush);
        p.save();
        p.translate(0, y0 - s);  // the clef curls round the second line
        p.drawPath(TrebleClef(10, s));
        p.restore();
        for (int n = 0; n < 5; ++n) {
            const Note& note = tunes[staff][n];
            const double y = y0 - note.Step * s / 2;
            const double stemTop = y - 3.3 * s;
            p.save();
            p.translate(note.X, y);
            p.rotate(-22);
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawEllipse(QPointF(0, 0), 1.55, 1.1);
            p.restore();
            p.setPen(QPen(ink, 0.5));
            p.drawLine(QPointF(note.X + 1.35, y - 0.3), QPointF(note.X + 1.35, stemTop));
            if (note.Beam && n + 1 < 5) {
                const Note& next = tunes[staff][n + 1];
                const double nextTop = y0 - next.Step * s / 2 - 3.3 * s;
                QPainterPath beam;
                beam.moveTo(note.X + 1.1, stemTop);
                beam.lineTo(next.X + 1.6, nextTop);
                beam.lineTo(next.X + 1.6, nextTop + 1.1);
                beam.lineTo(note.X + 1.1, stemTop + 1.1);
                beam.closeSubpath();
                p.setPen(Qt::NoPen);
                p.drawPath(beam);
            } else if (n == 0 || !tunes[staff][n - 1].Beam) {
                // An eighth note's flag.
                if (n % 2 == 1) {
                    QPainterPath flag;
                    flag.moveTo(note.X + 1.35, stemTop);
                    flag.cubicTo(note.X + 2.2, stemTop + 1.6, note.X + 4.2, stemTop + 2.4, note.X + 3.3, stemTop + 4.6);
                    p.setPen(QPen(ink, 0.6, Qt::SolidLine, Qt::RoundCap));
                    p.setBrush(Qt::NoBrush);
                    p.drawPath(flag);
                }
            }
        }
    }
    p.setPen(QPen(ink, 0.7));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(f.adjusted(1.5, 1.5, -1.5, -1.5), 1.5, 1.5);
}

static void PaintBack(QPainter& p, int design)
{
    PaintBlankCard(p);
    p.save();
    QPainterPath field;
    field.addRoundedRect(BackField, 2.5, 2.5);
    p.setClipPath(field);
    switch (design) {
    case 1: PaintBalls(p); break;
    case 2: PaintLattice(p, QColor(28, 72, 168)); break;
    case 3: PaintLattice(p, QColor(178, 24, 36)); break;
    case 4: PaintMountains(p); break;
    case 5: PaintCheckerboard(p); break;
    default: PaintMusic(p); break;
    }
    p.restore();
}

// ---------------------------------------------------------------------------------------------------------
// Empty-place symbols: light outlines on a transparent ground, with a faint dark shadow under each line so
// they also read on a pale table.

static void StrokeMark(QPainter& p, const QPainterPath& path, double width)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 80), width + 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(QColor(255, 255, 255, 215), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

static void PaintSymbol(QPainter& p, int symbol)
{
    QPainterPath frame;
    frame.addRoundedRect(QRectF(2.5, 2.5, CardWidth - 5.0, CardHeight - 5.0), 6, 6);
    StrokeMark(p, frame, 2.0);
    const QPointF c(35.5, 48);
    QPainterPath mark;
    if (symbol == 1) {
        const Glyph a = GlyphFor('A');
        QTransform t;
        t.translate(c.x() - 0.40 * 34, c.y() - 17);
        t.scale(34, 34);
        mark = t.map(a.Line);
    } else if (symbol == 2) {
        mark.moveTo(c + QPointF(-17, -23));
        mark.lineTo(c + QPointF(17, 23));
        mark.moveTo(c + QPointF(17, -23));
        mark.lineTo(c + QPointF(-17, 23));
    } else {
        mark.addEllipse(c, 19, 19);
    }
    StrokeMark(p, mark, 3.2);
}

// ---------------------------------------------------------------------------------------------------------
// The decorative card: a kestrel hovering against an evening sky.

static QPainterPath KestrelShape()
{
    // The right half, wingspan 2 units across, body centred on the origin; mirrored for the left.
    QPainterPath half;
    half.moveTo(-0.02, -0.40);  // a sliver past the middle, so the two halves overlap and merge
    half.lineTo(0, -0.40);
    half.cubicTo(0.045, -0.40, 0.075, -0.36, 0.075, -0.31);   // head
    half.cubicTo(0.075, -0.27, 0.062, -0.25, 0.066, -0.225);  // nape
    half.cubicTo(0.20, -0.25, 0.36, -0.31, 0.50, -0.30);      // inner wing to the wrist
    half.cubicTo(0.68, -0.28, 0.86, -0.20, 1.00, -0.08);      // outer wing to the pointed tip
    half.cubicTo(0.86, -0.07, 0.70, -0.05, 0.56, -0.01);      // primaries
    half.cubicTo(0.42, 0.04, 0.28, 0.13, 0.09, 0.12);         // secondaries, broad at the body
    half.cubicTo(0.075, 0.18, 0.07, 0.22, 0.07, 0.26);        // flank
    half.cubicTo(0.08, 0.42, 0.12, 0.58, 0.16, 0.76);         // long tail, a little fanned while hovering
    half.cubicTo(0.11, 0.81, 0.05, 0.82, 0.0, 0.82);
    half.lineTo(-0.02, 0.82);
    half.closeSubpath();
    const QPainterPath right = Enlarged(half);
    const QPainterPath left = QTransform::fromScale(-1, 1).map(right);
    return QTransform::fromScale(1 / Fine, 1 / Fine).map(right.united(left));
}

static void PaintPicture(QPainter& p)
{
    PaintBlankCard(p);
    p.save();
    QPainterPath field;
    field.addRoundedRect(BackField, 2.5, 2.5);
    p.setClipPath(field);
    const QRectF f = BackField;
    QLinearGradient sky(0, f.top(), 0, f.bottom());
    sky.setColorAt(0, QColor(28, 70, 160));
    sky.setColorAt(0.55, QColor(120, 176, 228));
    sky.setColorAt(0.85, QColor(252, 210, 150));
    sky.setColorAt(1, QColor(244, 160, 96));
    p.fillRect(f, sky);
    // Soft clouds.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    for (const QRectF& cloud :
         {QRectF(8, 16, 20, 5), QRectF(16, 13, 12, 6), QRectF(44, 64, 22, 4.5), QRectF(50, 61, 11, 5)})
        p.drawEllipse(cloud);
    // Far hills.
    QPainterPath hills;
    hills.moveTo(f.left(), 82);
    hills.cubicTo(18, 74, 30, 80, 40, 78);
    hills.cubicTo(52, 75, 60, 79, f.right(), 77);
    hills.lineTo(f.right(), f.bottom());
    hills.lineTo(f.left(), f.bottom());
    hills.closeSubpath();
    p.setBrush(QColor(70, 84, 70));
    p.drawPath(hills);
    // The bird, in russet with darker wing tips, as a hovering kestrel looks against the light.
    QTransform t;
    t.translate(35.5, 39);
    t.scale(28, 28);
    const QPainterPath bird = t.map(KestrelShape());
    QLinearGradient plumage(8, 0, 63, 0);
    plumage.setColorAt(0, QColor(40, 24, 18));
    plumage.setColorAt(0.3, QColor(120, 62, 30));
    plumage.setColorAt(0.5, QColor(150, 80, 40));
    plumage.setColorAt(0.7, QColor(120, 62, 30));
    plumage.setColorAt(1, QColor(40, 24, 18));
    p.setBrush(plumage);
    p.setPen(QPen(QColor(30, 18, 12), 0.5));
    p.drawPath(bird);
    // Dark tail band.
    p.save();
    p.setClipPath(bird);
    p.fillRect(QRectF(20, 57.6, 30, 1.9), QColor(30, 18, 12));
    p.restore();
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Gold, 0.9));
    p.drawRoundedRect(f.adjusted(1.5, 1.5, -1.5, -1.5), 1.5, 1.5);
}

// ---------------------------------------------------------------------------------------------------------

bool IsCardArt(CardArtKind kind, int number)
{
    switch (kind) {
    case CardArtKind::Face: return number >= 1 && number <= NumCardRecords;
    case CardArtKind::Back: return number >= 1 && number <= NumBackDesigns;
    case CardArtKind::Symbol: return number >= 1 && number <= NumSymbols;
    case CardArtKind::Picture: return number == PictureDecorative;
    }
    return false;
}

void PaintCardArt(QPainter& painter, CardArtKind kind, int number, const QRectF& rect)
{
    if (!IsCardArt(kind, number)) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.topLeft());
    painter.scale(rect.width() / CardWidth, rect.height() / CardHeight);
    switch (kind) {
    case CardArtKind::Face: PaintFace(painter, number); break;
    case CardArtKind::Back: PaintBack(painter, number); break;
    case CardArtKind::Symbol: PaintSymbol(painter, number); break;
    case CardArtKind::Picture: PaintPicture(painter); break;
    }
    painter.restore();
}
