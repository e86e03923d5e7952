#pragma once
// Room for a window's picture to grow into. On X, Qt keeps a window's picture in memory it shares with the
// display and makes that memory anew whenever the window grows past it: every step of a window edge dragged
// outward paid for a new block, which the system clears and maps page by page (some 60 % of such a step's
// time). Whenever the window outgrows the room its picture has, the picture is asked for a quarter more each
// way, and the steps that follow reuse it: Qt keeps its memory for any picture that needs more than half of
// it and no more than all of it.

#include <QSize>

class QWidget;

// The room a window of `size` should have, given the room it has and the most worth having (the screen's
// size): the same room while `size` fits in it and needs more than half of it; a quarter more each way,
// within `most` but never less than `size`, once it outgrows it; `size` itself once it needs half or less.
QSize RoomFor(QSize size, QSize room, QSize most);

// Keeps a top-level window's picture with room to grow, on an X display; elsewhere it does nothing.
class RoomToGrow {
public:
    // After the window's resize event: asks its picture for more room when the window has outgrown it.
    void Resized(QWidget& window);
    QSize Room() const { return Kept; }

private:
    QSize Kept;
};
