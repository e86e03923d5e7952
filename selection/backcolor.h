#pragma once
// The background colour dialog's behaviour: the table colour of any game for the current player.

#include <memory>

struct Program;
class BackgrndDialog;
class QWidget;

// Modal.
void ShowBackgroundColors(Program& prog, QWidget* parent);
// The dialog loaded and wired as ShowBackgroundColors opens it (list filled, first entry shown, centred),
// not yet shown: ShowBackgroundColors runs it modally; a test drives it directly.
std::unique_ptr<BackgrndDialog> LoadBackgroundColors(Program& prog, QWidget* parent);
