#include "ui/zoom.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

QRect ZoomRect(int w, int h, int i)
{
    const double Fraction = i / static_cast<double>(ZoomSteps);
    const long Ww = std::lround(w * Fraction);
    const long Hh = std::lround(h * Fraction);
    const long X = std::lround((w - Ww) / 2.0);
    const long Y = std::lround((h - Hh) / 2.0);
    return QRect(static_cast<int>(X), static_cast<int>(Y), static_cast<int>(Ww), static_cast<int>(Hh));
}

std::vector<QRect> ZoomRects(int w, int h)
{
    std::vector<QRect> Rects;
    Rects.reserve(ZoomSteps);
    for (int i = 1; i <= ZoomSteps; ++i) Rects.push_back(ZoomRect(w, h, i));
    return Rects;
}

int ZoomStepAt(long long elapsedMs)
{
    const long long Step = 1 + std::max(0LL, elapsedMs) * (ZoomSteps - 1) / ZoomDurationMs;
    return static_cast<int>(std::min<long long>(Step, ZoomSteps));
}

bool AnimationsEnabled(const QWidget* window)
{
    if (qEnvironmentVariableIsSet("KESTREL_NO_ANIMATIONS")) return false;
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return false;
    const QStyle* Style = window ? window->style() : nullptr;
    return !Style || Style->styleHint(QStyle::SH_Widget_Animation_Duration, nullptr, window) > 0;
}

namespace {

// Covers the window while the rectangle grows; the clock starts when the window (and with it the overlay)
// is first shown, so a window shown a moment after ZoomOpen still gets the whole effect.
class ZoomOverlay : public QWidget {
public:
    ZoomOverlay(QWidget* window, QColor colour, std::function<long long()> clock)
        : QWidget(window), Colour(colour), Now(std::move(clock))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(window->rect());
        raise();
        Frames.setInterval(10);
        connect(&Frames, &QTimer::timeout, this, [this] { Tick(); });
    }

    int CurrentStep() const { return Step; }

protected:
    void showEvent(QShowEvent*) override
    {
        if (!Clock.isValid()) {
            Clock.start();
            Frames.start();
        }
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter Painter(this);
        const QRect Area = ZoomRect(width(), height(), Step);
        // The window's contents stay hidden until the rectangle has reached its full size; around the
        // rectangle lies a dark shade of its colour, so the window seems to open out of the dark.
        Painter.fillRect(rect(), Colour.darker(250));
        Painter.fillRect(Area, Colour);
        Painter.setPen(QPen(Colour.darker(300), 1));
        Painter.setBrush(Qt::NoBrush);
        // A one-pixel outline on the rectangle's own edge pixels.
        Painter.drawRect(Area.adjusted(0, 0, -1, -1));
    }

private:
    void Tick()
    {
        if (parentWidget() && geometry() != parentWidget()->rect()) setGeometry(parentWidget()->rect());
        if (Step >= ZoomSteps) {
            // The full rectangle has been on screen for a frame: reveal the window.
            Frames.stop();
            deleteLater();
            return;
        }
        const int Due = ZoomStepAt(Now ? Now() : Clock.elapsed());
        if (Due != Step) {
            Step = Due;
            raise();
            update();
        }
    }

    QColor Colour;
    std::function<long long()> Now;
    int Step = 1;
    QElapsedTimer Clock;
    QTimer Frames;
};

}  // namespace

QWidget* StartZoomOverlay(QWidget* window, QColor colour, std::function<long long()> clock)
{
    auto* Overlay = new ZoomOverlay(window, colour, std::move(clock));
    Overlay->show();
    return Overlay;
}

int ZoomOverlayStep(const QWidget* overlay)
{
    const auto* Zoom = dynamic_cast<const ZoomOverlay*>(overlay);
    return Zoom ? Zoom->CurrentStep() : 0;
}

void ZoomOpen(QWidget* window, QColor colour)
{
    if (!window || !AnimationsEnabled(window)) return;
    StartZoomOverlay(window, colour);
}
