#pragma once
// Making the controls of a window definition: a named control at its place in twips.

#include <QPushButton>

#include "ui/twips.h"

inline QPushButton* PlaceButton(QWidget* parent, const char* name, const char* caption, QRect place)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    return button;
}
