#include "cardlib/qt/tableview.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "cardlib/qt/cardart.h"

CardTableView::CardTableView(CardLib& lib, QWidget* parent) : QWidget(parent), Lib(lib)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    FrameTimer.setInterval(15);
    FrameTimer.setTimerType(Qt::PreciseTimer);
    connect(&FrameTimer, &QTimer::timeout, this, [this] { Tick(); });
    Lib.Surface = this;
}

CardTableView::~CardTableView()
{
    if (Lib.Surface == this) Lib.Surface = nullptr;
}

void CardTableView::SetTableColor(const QColor& color)
{
    Color = color;
    update();
}

void CardTableView::PictureChanged()
{
    // The program's repaint redraws every card while a paint runs; that must not ask for another paint.
    if (Painting) return;
    update();
    if (GlidesRunning(Lib) && !FrameTimer.isActive()) {
        Clock.start();
        FrameTimer.start();
    }
}

void CardTableView::PictureChangedIn(int x, int y, int width, int height)
{
    if (Painting) return;
    update(x, y, width, height);
}

void CardTableView::Tick()
{
    const double ms = static_cast<double>(Clock.restart());
    AdvanceGlides(Lib, ms);
    if (!GlidesRunning(Lib)) FrameTimer.stop();
}

void CardTableView::PaintPicture(QPainter& p, qreal dpr, const QRect& area) const
{
    p.fillRect(area, Color);
    const auto outside = [&](double x, double y) {
        return !area.intersects(QRect(static_cast<int>(x), static_cast<int>(y), CardWidth + 1, CardHeight + 1));
    };
    for (const TableMark& m : Lib.Marks) {
        if (outside(m.X, m.Y)) continue;
        const QPixmap& pm = CardPixmap(m.IsBack ? CardArtKind::Back : CardArtKind::Symbol, m.Number, dpr);
        p.drawPixmap(QPoint(m.X, m.Y), pm);
    }
    for (const int card : CardsInPaintOrder(Lib)) {
        const CardRecord& r = Lib.Cards[card];
        if (outside(r.PicX, r.PicY)) continue;
        const QPixmap& pm = r.FaceUp ? CardPixmap(CardArtKind::Face, card, dpr)
                                     : CardPixmap(CardArtKind::Back, Lib.CurrentBack, dpr);
        p.drawPixmap(QPointF(r.PicX, r.PicY), pm);
    }
}

void CardTableView::paintEvent(QPaintEvent* event)
{
    Painting = true;
    if (OnPaint) OnPaint();
    Painting = false;
    QPainter p(this);
    PaintPicture(p, devicePixelRatioF(), event->rect());
}

void CardTableView::mousePressEvent(QMouseEvent* e)
{
    if (OnMousePress) OnMousePress(e->button(), e->position().toPoint().x(), e->position().toPoint().y());
}

void CardTableView::mouseMoveEvent(QMouseEvent* e)
{
    if (OnMouseMove) OnMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
}

void CardTableView::mouseReleaseEvent(QMouseEvent* e)
{
    if (OnMouseRelease) OnMouseRelease(e->button(), e->position().toPoint().x(), e->position().toPoint().y());
}

int InitializeDeck(QWidget* window)
{
    const qreal dpr = window ? window->devicePixelRatioF() : 1.0;
    return PrepareCardArt(dpr) ? 1 : 0;
}
