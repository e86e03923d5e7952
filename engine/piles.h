#pragma once
// The pile primitives: the only code that changes a pile during play (apart from undo, redo and the
// saved-position loader). Each keeps the Piles array, the card library's records and the picture in step,
// and most of them write their step into the move history.

#include "engine/table.h"

// Where the card at position n (1 = bottom) of a pile lies.
int CardPositionX(const Table& t, const Pile& pile, int n);
int CardPositionY(const Table& t, const Pile& pile, int n);

void PlaceCard(Table& t, int card, int pile, bool slide);
void LiftCard(Table& t, int card, bool keepImage);
int TopCard(const Table& t, int pile);
bool AllOnFoundations(const Table& t);
int ColumnX(const Table& t, int columns, int col);
void DealRows(Table& t, int source, int passes, int first, int last, bool faceUp, bool slide);
void MoveDragCard(Table& t, int target);
void MoveDragBlock(Table& t, int target);
void TurnCards(Table& t, int count, int from, int to);
void TurnUpTableau(Table& t);

inline bool IsTableau(const Table& t, int p) { return p >= t.FirstTableau && p <= t.LastTableau; }
inline bool IsFoundation(const Table& t, int p) { return p >= t.FirstFoundation && p <= t.LastFoundation; }
