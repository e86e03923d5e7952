#pragma once
// What happens after every move: exposed face-down tableau cards are turned up, cards go to the
// foundations by themselves when AutoPlay is on, the foundations' top cards are locked, and a win is found.

#include "engine/table.h"

void AfterMove(Table& t);
void RunAutoPlay(Table& t);
// Moves the top card of pile p to the first foundation that takes it; false when none does.
bool AutoPlayCard(Table& t, int p);
// Records a single-card move and lets the card glide onto the pile.
void MoveCardTo(Table& t, int card, int pile);
// Disables the top card of every foundation that has cards, so it cannot be dragged away.
void LockFoundations(Table& t);
void CheckForWin(Table& t);
// The engine's side of a win: the game is over, AutoPlay is as the player had it, and the window is told.
void GameWon(Table& t);
