#pragma once
// The table window's settings: the card back and the window placement (global), and the current player's
// table colour and AutoPlay choice for the game being played, read when a table opens and written when it
// closes.

struct Program;
class GameForm;

// Card back, size, place and state of the window from the settings file.
void LoadWindowSettings(Program& prog, GameForm& form);
// The player's colour and AutoPlay choice for the current game.
void LoadGameSettings(Program& prog, GameForm& form);
// Written when the table closes: colour and AutoPlay into the game's section, then card back and placement.
void StoreTableSettings(Program& prog, GameForm& form);
