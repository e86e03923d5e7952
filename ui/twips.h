#pragma once
// Window layouts are written in twips, the unit the window definitions use; the screen works in pixels at
// 15 twips per pixel.

#include <QRect>

constexpr int TwipsPerPixel = 15;

// Twips to whole pixels, rounded to the nearest (halves away from zero).
constexpr int Twips(int twips)
{
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

// A control's place (left, top, width, height in twips) in pixels.
inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}
