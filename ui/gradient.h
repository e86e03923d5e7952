#pragma once
// The blue gradient behind the About, Statistics and Game Properties dialogs: 64 bands from bright blue at
// the top to nearly black, then a black strip that covers whatever the rounding of the bands left below.

#include <QColor>
#include <QRect>
#include <utility>
#include <vector>

class QLabel;
class QPainter;
class QWidget;

constexpr int GradientBandCount = 64;
constexpr int GradientBlackFill = 64;

// The 64 bands and the black fill (65 rectangles, top to bottom) for a client area of the given size.
std::vector<std::pair<QRect, QColor>> GradientBands(int width, int height);

// Paints the bands over the window's client area.
void GradientBackground(QWidget* window, QPainter& painter);

// A label that stands on the gradient: only its text is drawn, in the given colour (white unless told).
void MakeGradientLabel(QLabel* label, QColor colour = QColor(255, 255, 255));

// Shrinks the label's font (in half points, down to `smallestPoints`) until its text fits inside the label,
// so that a long player or game name or a hand-edited counter is never cut off.
void FitLabelFont(QLabel* label, qreal smallestPoints = 6);
