#pragma once
// The table's full repaint: the empty-place marks, then every pile from the last to the first, each from
// its bottom card up, so overlapping cards of a fanned pile lie in the right order.

struct Table;

void Repaint(Table& t, bool paintHold);
