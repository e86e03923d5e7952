#pragma once
// Making the controls of a window definition: a named control at its place in twips.

#include <QPalette>
#include <QPushButton>

#include "ui/twips.h"

inline QPushButton* PlaceButton(QWidget* parent, const char* name, const char* caption, QRect place)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    return button;
}

// The light grey of the dialogs (&H00C0C0C0) with black text, on top of the palette the window has.
inline QPalette LightGreyPalette(QPalette palette)
{
    const QColor grey(0xC0, 0xC0, 0xC0);
    palette.setColor(QPalette::Window, grey);
    palette.setColor(QPalette::Button, grey);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    return palette;
}
