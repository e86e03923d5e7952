#pragma once
// The widget that shows the card library's picture of a table: the background colour, the empty-place
// marks and every shown card in stacking order, with the glides running on a frame clock. It passes the
// mouse on to whoever plays on it and asks them, before each paint, to bring the picture up to date.

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "cardlib/cardlib.h"

class CardTableView : public QWidget, public CardSurface {
public:
    explicit CardTableView(CardLib& lib, QWidget* parent = nullptr);
    ~CardTableView() override;

    void SetTableColor(const QColor& color);
    QColor TableColor() const { return Color; }

    // Runs before every paint (the program's repaint of the piles, unless it is held back).
    std::function<void()> OnPaint;
    // Mouse input in table pixels.
    std::function<void(Qt::MouseButton, int, int)> OnMousePress;
    std::function<void(int, int)> OnMouseMove;
    std::function<void(Qt::MouseButton, int, int)> OnMouseRelease;

    void PictureChanged() override;
    void PictureChangedIn(int x, int y, int width, int height) override;

    // Paints the part of the picture inside `area` into any painter (also used by the benchmarks).
    void PaintPicture(QPainter& painter, qreal dpr, const QRect& area) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Tick();

    CardLib& Lib;
    QColor Color{0, 128, 0};
    QTimer FrameTimer;
    QElapsedTimer Clock;
    bool Painting = false;
};

// Makes the card pictures for the widget's screen; 0 when they cannot be made.
int InitializeDeck(QWidget* window);
