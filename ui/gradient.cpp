#include "ui/gradient.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

std::vector<std::pair<QRect, QColor>> GradientBands(int width, int height)
{
    const int Band = static_cast<int>(std::lround(height / static_cast<double>(GradientBandCount)));
    std::vector<std::pair<QRect, QColor>> Bands;
    Bands.reserve(GradientBandCount + 1);
    for (int i = 0; i < GradientBandCount; ++i)
        Bands.emplace_back(QRect(0, i * Band, width, Band), QColor(0, 0, 255 - 4 * i));
    // Rounding the band down leaves up to 32 pixels below the last band; the black strip covers them.
    Bands.emplace_back(QRect(0, GradientBandCount * Band, width, GradientBlackFill), QColor(0, 0, 0));
    return Bands;
}

void GradientBackground(QWidget* window, QPainter& painter)
{
    const QRect Client = window->rect();
    for (const auto& [Area, Colour] : GradientBands(Client.width(), Client.height())) painter.fillRect(Area, Colour);
}

void MakeGradientLabel(QLabel* label, QColor colour)
{
    label->setAutoFillBackground(false);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette Palette = label->palette();
    Palette.setColor(QPalette::WindowText, colour);
    label->setPalette(Palette);
}

void FitLabelFont(QLabel* label, qreal smallestPoints)
{
    const int Margin = label->margin();
    // An indent pushes the text in from its aligned side; room for it has to be kept too.
    const int Indent = std::max(0, label->indent());
    const QRectF Room = label->contentsRect().adjusted(Margin, Margin, -Margin - Indent, -Margin);
    const int Flags = (label->wordWrap() ? Qt::TextWordWrap : 0) | Qt::AlignLeft | Qt::AlignTop;
    QFont Font = label->font();
    while (Font.pointSizeF() > smallestPoints) {
        const QRectF Needed = QFontMetricsF(Font).boundingRect(Room, Flags, label->text());
        if (Needed.width() <= Room.width() && Needed.height() <= Room.height()) break;
        Font.setPointSizeF(std::max(smallestPoints, Font.pointSizeF() - 0.5));
    }
    label->setFont(Font);
}
