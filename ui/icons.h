#pragma once
// The program's pictures: the program icon (window frame and task bar), one icon per named game beside the
// start window's game buttons, and the Game Wizard's image. They are painted with QPainter at whatever size
// and pixel density is asked for, so they stay crisp from a 16-pixel title bar to a high-density screen.

#include <QIcon>

// Two aces, hearts and spades, fanned on a dark red square.
QIcon ProgramIcon();
// The icon of a named game, 1 to 11 in catalogue order; any other number gives the program icon.
QIcon GameIcon(int game);
// A hand holding a magic wand, with a sparkle at its tip.
QIcon WizardIcon();
