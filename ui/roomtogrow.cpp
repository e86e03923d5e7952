#include "ui/roomtogrow.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdint>

namespace {

int64_t Area(QSize s) { return int64_t{s.width()} * s.height(); }

// Whether a widget of the window is painting: the window's picture is then in use, and a new size for it would
// pull it from under the painter (the table fits its window to the screen from within its paint).
bool Painting(const QWidget& window)
{
    if (window.testAttribute(Qt::WA_WState_InPaintEvent)) return true;
    const QList<QWidget*> widgets = window.findChildren<QWidget*>();
    return std::any_of(widgets.begin(), widgets.end(),
                       [](const QWidget* w) { return w->testAttribute(Qt::WA_WState_InPaintEvent); });
}

}  // namespace

QSize RoomFor(QSize size, QSize room, QSize most)
{
    if (size.isEmpty()) return room;
    const int64_t needs = Area(size);
    const int64_t has = room.isEmpty() ? 0 : Area(room);
    if (needs <= has && 2 * needs > has) return room;
    if (2 * needs <= has) return size;
    const int w = std::max(size.width(), std::min(size.width() + size.width() / 4, most.width()));
    const int h = std::max(size.height(), std::min(size.height() + size.height() / 4, most.height()));
    return {w, h};
}

void RoomToGrow::Resized(QWidget& window)
{
    // Only X's pictures keep their memory across sizes; elsewhere a second size would be a picture more.
    static const bool onX = QGuiApplication::platformName() == QLatin1String("xcb");
    if (!onX || !window.isVisible() || Painting(window)) return;
    QBackingStore* store = window.backingStore();
    if (!store) return;
    const QSize size = window.size();
    const QSize most = window.screen() ? window.screen()->size() : size;
    const QSize room = RoomFor(size, Kept, most);
    if (room == Kept) return;
    Kept = room;
    // Asked for now, the memory is made at the room's size; when the window paints next, Qt sizes its picture
    // to the window again in that same memory.
    if (room != size) store->resize(room);
}
