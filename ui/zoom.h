#pragma once
// The opening effect of the table window and the About box: a rectangle in the window's colour grows from
// the window's centre to its full size in about a quarter of a second, drawn by a short-lived overlay that
// hides the window's own contents until it is done (so it works wherever the program may not draw on the
// screen outside its windows).

#include <QColor>
#include <QRect>
#include <functional>
#include <vector>

class QWidget;

constexpr int ZoomSteps = 80;
constexpr int ZoomDurationMs = 250;

// Rectangle i (1 to ZoomSteps) of the zoom over a window of w x h pixels, in the window's coordinates.
QRect ZoomRect(int w, int h, int i);
// All ZoomSteps rectangles, from the smallest around the centre to the whole window.
std::vector<QRect> ZoomRects(int w, int h);
// Which rectangle is due after `elapsedMs` of the effect (1 at once, ZoomSteps from ZoomDurationMs on);
// frames in between are skipped when painting falls behind the clock.
int ZoomStepAt(long long elapsedMs);

// Whether opening effects are wanted: not when KESTREL_NO_ANIMATIONS is set, not on the offscreen platform,
// not when the widget style turns animations off.
bool AnimationsEnabled(const QWidget* window);

// Starts the effect over `window` (which the caller shows right afterwards) unless animations are off, in
// which case it does nothing. Returns at once; the overlay removes itself when the effect is over.
void ZoomOpen(QWidget* window, QColor colour);

// Starts the effect whatever the animation settings say and returns the overlay (for tests). `clock` gives
// the milliseconds since the effect began; by default the wall clock from the moment the window is shown.
QWidget* StartZoomOverlay(QWidget* window, QColor colour, std::function<long long()> clock = {});
// The rectangle an overlay shows now (1 to ZoomSteps), 0 for anything that is not an overlay.
int ZoomOverlayStep(const QWidget* overlay);
