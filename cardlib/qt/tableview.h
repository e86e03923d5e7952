#pragma once
// The widget that shows the card library's picture of a table: the background colour, the empty-place
// marks and every shown card in stacking order, with the glides running on a frame clock. It passes the
// mouse and the keys on to whoever plays on it and asks them, before each paint, to bring the picture up to
// date; over the picture it shows the keyboard's focus ring and the cards the keyboard holds where told.
//
// The picture is in table units; the widget shows it scaled by one factor (the same across and down) and
// moved by an offset, so everything behind it (hit-testing, drags, the rules, saved positions) stays in
// table units. At factor 1 and offset 0 a unit is one pixel. Cards are blitted from pictures painted for
// the scaled card size at the screen's pixel ratio; only what changed is painted again.

#include <QColor>
#include <QElapsedTimer>
#include <QPointF>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <tuple>

#include "cardlib/cardlib.h"
#include "cardlib/qt/cardart.h"
#include "cardlib/qt/tablefit.h"

// How often the glides move on, in milliseconds.
constexpr int GlideFrameMs = 30;
// How long a new card size must stay before its pictures are asked for, in milliseconds: the steps of a
// resize in between show the pictures of another size, scaled.
constexpr int SizeSettleMs = 200;

class CardTableView : public QWidget, public CardSurface {
public:
    explicit CardTableView(CardLib& lib, QWidget* parent = nullptr);
    ~CardTableView() override;

    void SetTableColor(const QColor& color);
    QColor TableColor() const { return Color; }

    // Table point t is shown at pixel offset + factor * t. Paints everything again; the first paint starts
    // making the pictures of the new card size on worker threads, and the old size's stand in, scaled, until
    // they come. A factor that follows another within SizeSettleMs is a step of a resize, and so is the first
    // one of a shown table that the player resizes: its pictures are asked for once the factor has stayed put
    // that long, or, if what stands in is far from the size, those it shows at once (painted as they come).
    void SetTableScale(double factor, QPointF offset = {});
    double TableFactor() const { return Factor; }
    QPointF TableOffset() const { return Offset; }
    // Scales the table to fill the widget as FitTable says for a game's classic table area, and returns the
    // fit: its Width and Height are the area in table units to lay the piles out in.
    TableFit FitToWidget(int classicWidth, int classicHeight, double minFactor = 1.0, double maxFactor = 3.0);
    // The table point under a pixel (whole units: the unit the pixel lies in).
    QPoint ToTable(QPointF pixel) const;
    // The pixels a table rectangle is painted on, rounded outward.
    QRect ToPixels(const QRect& table) const;

    // Runs before every paint (the program's repaint of the piles, unless it is held back).
    std::function<void()> OnPaint;
    // Runs when the widget has changed size (the table window fits the table to it again).
    std::function<void()> OnResize;
    // Where the pointer was last seen over the widget, in pixels (a held card follows it to a new scale).
    QPointF PointerAt() const { return Pointer; }
    // Mouse input in table units.
    std::function<void(Qt::MouseButton, int, int)> OnMousePress;
    std::function<void(int, int)> OnMouseMove;
    std::function<void(Qt::MouseButton, int, int)> OnMouseRelease;
    // A double click's second press; without it the second press is a press like the first.
    std::function<void(Qt::MouseButton, int, int)> OnMouseDoubleClick;
    // A key; true when it was the table's. Keys it leaves go on to the window.
    std::function<bool(int key, Qt::KeyboardModifiers, bool autoRepeat)> OnKeyPress;

    // The keyboard's focus ring goes around one table rectangle and the cards it holds are tinted in another
    // (an empty rectangle shows none): a band of the highlight colour between contrasting lines, so the ring
    // shows on every table colour. Only the pixels the ring and the tint leave and enter are painted again: returns
    // them.
    QRegion SetFocusRings(const QRect& focus, const QRect& held);
    QRect FocusRing() const { return Focus; }
    QRect HeldRing() const { return Held; }
    // The pixels the focus ring around a table rectangle covers.
    QRegion FocusRingPixels(const QRect& table) const;
    // A hint: the cards to be moved glow in one table rectangle and the pile they go to is ringed in another,
    // in a colour of their own (an empty rectangle shows none). Returns the pixels painted again.
    QRegion SetHintMarks(const QRect& cards, const QRect& target);
    QRect HintCards() const { return HintFrom; }
    QRect HintTarget() const { return HintTo; }

    void PictureChanged() override;
    void PictureChangedIn(int x, int y, int width, int height) override;

    // Paints the part of the picture inside `area` (pixels of this widget), with the rings over it, into any
    // painter whose device has the ratio (also used by the benchmarks and the tests). Returns false when a
    // picture of the card size was not made yet and another size stood in for it.
    bool PaintPicture(QPainter& painter, qreal dpr, const QRegion& area) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Tick();
    void RunGlideClock();
    // Paints again once every picture asked for has arrived.
    void AwaitArt();
    // Starts making the size's pictures for this table on the workers: the faces, the symbols and the backs
    // it shows.
    void MakeTableArt(const CardArtSize& size) const;
    QPixmap SymbolOnTable(int symbol, const QPixmap& art) const;
    // A stack of `count` like pictures on one place, as it shows over what lies beneath it (`beneath`, an
    // opaque picture whose `from` part lies under the stack, or the bare table when null): kept per stack.
    QPixmap StackOnPlace(const QPixmap& art, int count, const QPixmap* beneath, QPoint from) const;
    CardArt InterimArt(CardArtKind kind, int number, const CardArtSize& size, const CardArt& standIn) const;
    void PaintRings(QPainter& p, const QRegion& area) const;
    int RingLine() const;

    CardLib& Lib;
    QColor Color{0, 128, 0};
    double Factor = 1;
    QPointF Offset;
    QPointF Pointer;
    QTimer FrameTimer;
    QElapsedTimer Clock;
    bool Painting = false;
    QRect Changed;              // around what the picture reported changed since the last paint, in pixels
    bool AwaitingArt = false;   // painted with stand-ins: paint again when the pictures arrive
    bool SizeChanging = false;  // a resize is going on: the pictures of its sizes are not asked for
    bool Resizing = false;      // the shown widget's resize is being passed on
    bool PaintedOnce = false;
    bool StandInsShown = false;      // some of what is shown is stand-ins
    mutable bool PaintHeld = false;  // the last paint asked for nothing, the size still changing
    mutable qreal PaintedDpr = 1;    // the ratio the last paint was for
    QElapsedTimer SinceSizeChange;
    QTimer SizeSettle;
    // The stand-ins scaled to the card size that has no pictures yet, per kind, number and picture.
    mutable std::map<std::tuple<int, int, qint64>, CardArt> Interim;
    mutable CardArtSize InterimSize;
    QRect Focus, Held;       // the rings, in table units
    QRect HintFrom, HintTo;  // the hint's marks, in table units
    // The empty-place symbols blended onto the table colour, per symbol and picture.
    mutable std::map<std::tuple<int, int, int, qint64>, QPixmap> Symbols;
    mutable QColor SymbolsColor;
    // The stacks of like pictures (a stock's backs) as they show, per picture, height and what is beneath.
    mutable std::map<std::tuple<qint64, int, qint64, int, int, QRgb>, QPixmap> Stacks;
};

// Starts making the card pictures for the widget's screen on worker threads; 0 when they cannot be made.
int InitializeDeck(QWidget* window);
