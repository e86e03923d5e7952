#include "cardlib/qt/suits.h"

#include <QTransform>
#include <array>

QPainterPath Enlarged(const QPainterPath& path) { return QTransform::fromScale(Fine, Fine).map(path); }

namespace {

QPainterPath FitToUnitHeight(const QPainterPath& path)
{
    const QRectF b = path.boundingRect();
    QTransform t;
    t.scale(1.0 / b.height(), 1.0 / b.height());
    t.translate(-b.center().x(), -b.center().y());
    return t.map(path);
}

QPainterPath HeartShape()
{
    QPainterPath p;
    p.moveTo(0, -0.25);
    p.cubicTo(-0.06, -0.50, -0.50, -0.54, -0.50, -0.19);
    p.cubicTo(-0.50, 0.07, -0.18, 0.24, 0.0, 0.50);
    p.cubicTo(0.18, 0.24, 0.50, 0.07, 0.50, -0.19);
    p.cubicTo(0.50, -0.54, 0.06, -0.50, 0.0, -0.25);
    p.closeSubpath();
    return p;
}

QPainterPath StemShape(double top)
{
    QPainterPath p;
    p.moveTo(-0.04, top);
    p.lineTo(0.04, top);
    p.cubicTo(0.045, 0.28, 0.12, 0.41, 0.26, 0.50);
    p.lineTo(-0.26, 0.50);
    p.cubicTo(-0.12, 0.41, -0.045, 0.28, -0.04, top);
    p.closeSubpath();
    return p;
}

QPainterPath MakeSuitPath(int suit)
{
    QPainterPath p;
    switch (suit) {
    case 0: {  // clubs: three leaves joined in the middle, on a flared stem
        QPainterPath leaves;
        leaves.setFillRule(Qt::WindingFill);  // the leaves overlap
        leaves.addEllipse(QPointF(0, -0.25), 0.245, 0.245);
        leaves.addEllipse(QPointF(-0.26, 0.09), 0.245, 0.245);
        leaves.addEllipse(QPointF(0.26, 0.09), 0.245, 0.245);
        QPainterPath heart;
        heart.moveTo(0, -0.15);
        heart.lineTo(0.2, 0.05);
        heart.lineTo(0, 0.2);
        heart.lineTo(-0.2, 0.05);
        heart.closeSubpath();
        p = Enlarged(leaves).united(Enlarged(heart)).united(Enlarged(StemShape(0.0)));
        break;
    }
    case 1: {  // diamonds: a lozenge with slightly drawn-in sides
        p.moveTo(0, -0.5);
        p.quadTo(0.16, -0.22, 0.37, 0);
        p.quadTo(0.16, 0.22, 0, 0.5);
        p.quadTo(-0.16, 0.22, -0.37, 0);
        p.quadTo(-0.16, -0.22, 0, -0.5);
        p.closeSubpath();
        break;
    }
    case 2: p = HeartShape(); break;
    default: {  // spades: an upturned heart on a flared stem
        QTransform t;
        t.translate(0, -0.08);
        t.scale(0.98, -0.86);
        p = Enlarged(t.map(HeartShape())).united(Enlarged(StemShape(0.0)));
        break;
    }
    }
    return FitToUnitHeight(p);
}

// A path of its own with the same elements: nothing of the original is shared, so another thread may draw it.
QPainterPath Unshared(const QPainterPath& path)
{
    QPainterPath copy;
    copy.setFillRule(path.fillRule());
    copy.addPath(path);
    return copy;
}

}  // namespace

const QPainterPath& SuitShape(int suit)
{
    // The shapes are made once (their boolean operations cost about a millisecond) and never drawn; each
    // thread draws copies of its own, because a path fills in caches of its own when it is first drawn, which
    // two threads must not do at once (pictures are painted on workers).
    static const std::array<QPainterPath, 4> Made = {MakeSuitPath(0), MakeSuitPath(1), MakeSuitPath(2),
                                                     MakeSuitPath(3)};
    static thread_local const std::array<QPainterPath, 4> Paths = {Unshared(Made[0]), Unshared(Made[1]),
                                                                   Unshared(Made[2]), Unshared(Made[3])};
    return Paths[static_cast<size_t>(suit & 3)];
}
