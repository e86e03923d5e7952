#pragma once
// Where the table window opens and how big, by the number of tableau piles and the screen: the classic
// sizes, the screen check that refuses a game too wide for the screen, and the fit of the window into the
// part of the screen windows may take.

#include "program/program.h"

// The outer size and place the layout asks of the table window, in pixels.
struct WindowPlacement {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Sized = false;  // false: keep the size the window has (13 tableau piles)
};

// The least factor a table is scaled down to where its classic size does not fit the screen; below it the
// cards' corners grow too small to read, and a game the screen check knows is refused.
constexpr double LeastTableFactor = 0.75;
// The largest factor: beyond it a card is larger than anyone needs to read it.
constexpr double GreatestTableFactor = 3.0;
// The window of a table with thirteen tableau piles: wide enough for every card to stand clear of its
// neighbour, and as tall as the tallest classic window, so that long piles fit.
constexpr int ThirteenPileHeight = 680;

// The narrowest screen a game of that many tableau piles is played on; 0 when any screen will do.
int RequiredScreenWidth(int numTableaus);

// The window for a game of that many tableau piles on a screen of the given size, when the window has the
// given outer size before the layout.
WindowPlacement TableWindowPlacement(int numTableaus, int screenWidth, int screenHeight, int windowWidth,
                                     int windowHeight);

// The window at which the game's table is drawn unscaled: the placement of the written layout, and for
// thirteen piles (whose window keeps its size) the smallest window its piles fit in.
WindowPlacement ClassicTableWindow(int numTableaus, int screenWidth, int screenHeight);

// The window's size on the screen: the classic one, made smaller where it does not fit the area windows may
// take; and the factor that fits the classic table into what is left of it.
struct TableOnScreen {
    int Left = 0, Top = 0;      // the frame's corner
    int Width = 0, Height = 0;  // inside the frame: the menu bar, the table area and the status bar
    double Factor = 1;          // at most 1
    bool Fits = true;           // the classic table fits the area at LeastTableFactor at least, leaving out
                                // the frame and the status bar
};

// `placement` is the window the layout asks for (its height holds the menu bar, `menuBar` pixels high, above
// the table area); the status bar, `statusBar` high, lies below the table area; the window manager's frame
// takes `frameWidth` and `frameHeight` pixels more. The window is centred on the available area.
TableOnScreen FitTableWindow(const WindowPlacement& placement, int menuBar, int statusBar, int frameWidth,
                             int frameHeight, const ScreenArea& available);
