#pragma once
// GAMEFORM, the game table window: the table widget on which the cards are drawn and dragged, the one-shot
// timer that ends the quiet first second, the whole menu tree and the toolbar. It holds no game state: the table
// controller connects its menu items and mouse to the game and sets the menus from the state afterwards.

#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>

#include "cardlib/qt/tableview.h"
#include "ui/clocklabel.h"
#include "ui/roomtogrow.h"

class QAction;
class QActionGroup;
class QMenu;
class QToolBar;

class GameForm : public QMainWindow {
public:
    explicit GameForm(CardLib& lib, QWidget* parent = nullptr);

    CardTableView* Table;
    QTimer Timer1;

    QMenu* mnuGame;
    QAction* mnuNew;
    QAction* mnuReStart;
    QAction* mnuProperties;
    QAction* mnuSep;
    QAction* mnuExit;
    // Beyond the classic menu: the solver's commands below a separator.
    QAction* mnuHintSep;
    QAction* mnuHint;
    QAction* mnuWentWrong;
    // Beyond the classic menu: a deal chosen by its number.
    QAction* mnuSelectDeal;
    QMenu* mnuOptions;
    QAction* mnuUndo;
    QAction* mnuRedo;
    QAction* mnuOpSep;
    QMenu* mnuBack;
    std::array<QAction*, NumBackDesigns> mnuBacks;
    QActionGroup* BacksGroup;
    QAction* mnuSave;
    QAction* mnuStatistics;
    QAction* mnuAuto;
    // Beyond the classic menu: a separator, then the view options.
    QAction* mnuViewSep;
    QAction* mnuToolbar;
    QAction* mnuStatusBar;
    QAction* mnuScaleCards;
    QAction* mnuAnimate;
    QAction* mnuWinnableOnly;
    QAction* mnuCheckWinnable;
    QMenu* mnuHelp;
    QAction* mnuContents;
    QAction* mnuHow;
    QAction* mnuHSep;
    QAction* mnuAbout;

    // The bar above the table area with the commands played most: New Game, ReStart Game, Undo, ReDo and
    // Hint. Its buttons are the menu's own items, so they are enabled exactly as the menu's are.
    QToolBar* Toolbar;

    // The status bar below the table area: the deal's number, cards in the stock, cards on the foundations,
    // moves made, time.
    QLabel* lblDeal;
    QLabel* lblStock;
    QLabel* lblFoundations;
    QLabel* lblMoves;
    ClockLabel* lblTime;
    // Whether the position can still be won, as the solver finds out in the background.
    QLabel* lblWinnable;
    // The live text beside them: what the last move, refused drop or win was, for the eye and the screen reader.
    QLabel* lblAnnounce;
    // Ticks as the time of a game in progress turns to its next second, while the status bar shows it and
    // the window is not minimised; a window shown again ticks at once, to show the time it missed.
    QTimer ClockTimer;
    // Runs the clock's next tick in `ms` milliseconds (or holds it while the window is minimised); a negative
    // value stops the clock.
    void RunClock(int ms);
    // Gives each field of the status bar its whole width while the bar has room for it, the counts before
    // the solver's word and the deal's number; a field there is no room for gives its room up whole, so that
    // none shows a number cut short. Runs as the bar changes size or a field its text; changes nothing (and
    // lays nothing out) while the fields fit as they are.
    void FitStatusFields();
    // Whether the live text is one the player asked for (a hint): it then has its whole width before the
    // counts and the deal's number, which give their room up to it until the next text.
    void SetAnnouncementFirst(bool first);
    // Shows the time in its field. The field is of a fixed size, only ever widened for a longer time, so a
    // new time repaints the field alone and lays nothing out again.
    void ShowTime(const QString& text);

    // The closing sequence; runs once, whatever closes the window.
    std::function<void()> OnUnload;
    // The one tick of Timer1, which then stops itself.
    std::function<void()> OnTimer1;
    // The window was minimised, restored, maximised or made full screen.
    std::function<void()> OnWindowStateChange;
    void Timer1Tick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The time field's width for a text: each digit as wide as the widest one, so the next second fits too.
    QSize TimeRoom(const QString& text) const;
    int TimeRoomFor = 0;  // the length of the longest time the clock's field was measured for
    bool Unloaded = false;
    bool ClockWanted = false;
    bool AnnouncementFirst = false;
    RoomToGrow PictureRoom;  // the window's picture made with room for the next steps of a resize
};
