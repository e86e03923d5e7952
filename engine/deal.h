#pragma once
// Setting up the table for the current rules and dealing: window size and place, where every pile lies,
// the shuffle, the deal, a new game and a restart of the same deal.

#include <functional>

#include "engine/table.h"

// What the layout needs to know of the screen and the window.
struct LayoutScreen {
    int ScreenWidth = 0, ScreenHeight = 0;
    int WindowWidth = 0, WindowHeight = 0;  // the window's outer size before the layout
    // The screen check: shows its message and returns false when the screen is narrower than the width.
    std::function<bool(int minWidth)> CheckScreenWidth;
};

// Brings Rules into line with CurrentGame and lays the table out; returns the screen check's result.
bool SetUpGameRules(Table& t, const LayoutScreen& screen);
bool SetNamedGameRules(Table& t, const LayoutScreen& screen);
bool ComputeTableLayout(Table& t, const LayoutScreen& screen);

void ShuffleDeck(Table& t);
void DealGame(Table& t);
void NewGame(Table& t);
void ResumeOrDeal(Table& t);
// The ReStart Game command: the same deck dealt again (or the saved position back).
void RestartGame(Table& t);
// Paints the empty-place mark of every pile.
void DrawEmptyMarks(Table& t);
// Sets up every pile's geometry and kind fields for the current layout and client size; no cards.
void SetUpPiles(Table& t);
