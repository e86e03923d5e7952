#pragma once
// Pictures of a widget on a real X display, for the tests that compare what the display shows with what the
// widget paints.

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

// What the display shows of a widget, from the screen itself.
inline QImage OnScreen(QWidget* w)
{
    const QPoint at = w->mapToGlobal(QPoint());
    return w->screen()
        ->grabWindow(0, at.x(), at.y(), w->width(), w->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// What the widget paints of itself.
inline QImage Grabbed(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }
