#pragma once
// The background colour dialog's behaviour: the table colour of any game for the current player.

struct Program;
class QWidget;

// Modal.
void ShowBackgroundColors(Program& prog, QWidget* parent);
