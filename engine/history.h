#pragma once
// The move history: every change to the table during play is written as a small step into UndoList as it
// happens; Undo moves steps to RedoList, ReDo carries them out again. A step that only turned up an exposed
// tableau card is undone together with the step beneath it. No limit on the number of steps.
//
// Kinds: 0 one card went FromPile -> ToPile; 1 a group of Card cards (the Card kind-0 entries directly
// below it, top card lowest); 2 card Card on pile FromPile was turned face up; 3 Card cards turned one by
// one from FromPile onto ToPile; 5 closes a deal's DealRows (never undone: the deal empties the list).

#include "engine/table.h"

void RecordMove(Table& t, int kind, int card, int from, int to);
void PushRedo(Table& t, const HistoryEntry& entry);
void UndoStep(Table& t);
void RedoStep(Table& t);

inline bool CanUndo(const Table& t) { return !t.UndoList.empty(); }
inline bool CanRedo(const Table& t) { return !t.RedoList.empty(); }
