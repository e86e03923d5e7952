#include "ui/gameform.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QMenuBar>
#include <QResizeEvent>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ui/clocklabel.h"
#include "ui/elidinglabel.h"
#include "ui/icons.h"
#include "ui/roomtogrow.h"
#include "ui/toolbarpanel.h"
#include "ui/twips.h"

GameForm::GameForm(CardLib& lib, QWidget* parent) : QMainWindow(parent)
{
    setObjectName("GameForm");
    setWindowTitle(QString());
    setWindowIcon(ProgramIcon());
    setGeometry(TwipsRect(60, 690, 9480, 6450));

    Table = new CardTableView(lib, this);
    Table->setObjectName("Table");
    Table->SetTableColor(QColor(0xC0, 0xC0, 0xC0));
    setCentralWidget(Table);

    mnuGame = menuBar()->addMenu("&Game");
    mnuNew = mnuGame->addAction("&New Game");
    mnuNew->setShortcut(QKeySequence("Ctrl+N"));
    mnuReStart = mnuGame->addAction("&ReStart Game");
    mnuProperties = mnuGame->addAction("&Properties...");
    mnuSep = mnuGame->addSeparator();
    mnuExit = mnuGame->addAction("E&xit");
    mnuExit->setShortcut(QKeySequence("Ctrl+X"));
    mnuHintSep = mnuGame->addSeparator();
    mnuHint = mnuGame->addAction("&Hint");
    mnuHint->setShortcut(QKeySequence("H"));
    mnuWentWrong = mnuGame->addAction("&Where Did I Go Wrong?");
    mnuSelectDeal = mnuGame->addAction("Select &Deal...");

    mnuOptions = menuBar()->addMenu("&Options");
    mnuUndo = mnuOptions->addAction("&Undo");
    mnuUndo->setShortcut(QKeySequence("Ctrl+U"));
    mnuUndo->setEnabled(false);
    mnuRedo = mnuOptions->addAction("Re&Do");
    mnuRedo->setShortcut(QKeySequence("Ctrl+R"));
    mnuRedo->setEnabled(false);
    mnuOpSep = mnuOptions->addSeparator();
    mnuBack = mnuOptions->addMenu("Card Backs");
    BacksGroup = new QActionGroup(this);
    BacksGroup->setExclusive(true);
    const char* backs[NumBackDesigns] = {"Balls", "Blue", "Red", "Mountains", "Checkerboard", "Music"};
    for (int i = 0; i < NumBackDesigns; ++i) {
        mnuBacks[i] = mnuBack->addAction(backs[i]);
        mnuBacks[i]->setCheckable(true);
        BacksGroup->addAction(mnuBacks[i]);
    }
    mnuBacks[2]->setChecked(true);
    mnuSave = mnuOptions->addAction("Game Saving");
    mnuSave->setCheckable(true);
    mnuStatistics = mnuOptions->addAction("Statistics...");
    mnuStatistics->setVisible(false);
    mnuStatistics->setEnabled(false);
    mnuAuto = mnuOptions->addAction("AutoPlay");
    mnuAuto->setCheckable(true);
    mnuAuto->setVisible(false);
    mnuViewSep = mnuOptions->addSeparator();
    // Beside the status bar, the other bar of the window a player may hide.
    mnuToolbar = mnuOptions->addAction("&Toolbar");
    mnuToolbar->setCheckable(true);
    mnuToolbar->setChecked(true);
    mnuStatusBar = mnuOptions->addAction("Status &Bar");
    mnuStatusBar->setCheckable(true);
    mnuStatusBar->setChecked(true);
    mnuScaleCards = mnuOptions->addAction("&Scale Cards to Window");
    mnuScaleCards->setCheckable(true);
    mnuScaleCards->setChecked(true);
    mnuAnimate = mnuOptions->addAction("&Animate Cards");
    mnuAnimate->setCheckable(true);
    mnuAnimate->setChecked(true);
    mnuWinnableOnly = mnuOptions->addAction("Deal &Winnable Games Only");
    mnuWinnableOnly->setCheckable(true);
    mnuCheckWinnable = mnuOptions->addAction("&Check Winnability While Playing");
    mnuCheckWinnable->setCheckable(true);
    mnuCheckWinnable->setChecked(true);

    mnuHelp = menuBar()->addMenu("&Help");
    mnuContents = mnuHelp->addAction("Contents");
    mnuHow = mnuHelp->addAction("How to Play");
    mnuHow->setShortcut(QKeySequence("F1"));
    mnuHSep = mnuHelp->addSeparator();
    mnuAbout = mnuHelp->addAction("About");
    mnuAbout->setShortcut(QKeySequence("Ctrl+A"));

    // Every item answers to its own name, as the definition gives it.
    const std::pair<QObject*, const char*> names[] = {
        {mnuGame, "mnuGame"},
        {mnuNew, "mnuNew"},
        {mnuReStart, "mnuReStart"},
        {mnuProperties, "mnuProperties"},
        {mnuSep, "mnuSep"},
        {mnuExit, "mnuExit"},
        {mnuOptions, "mnuOptions"},
        {mnuUndo, "mnuUndo"},
        {mnuRedo, "mnuRedo"},
        {mnuOpSep, "mnuOpSep"},
        {mnuBack, "mnuBack"},
        {mnuSave, "mnuSave"},
        {mnuStatistics, "mnuStatistics"},
        {mnuAuto, "mnuAuto"},
        {mnuHelp, "mnuHelp"},
        {mnuContents, "mnuContents"},
        {mnuHow, "mnuHow"},
        {mnuHSep, "mnuHSep"},
        {mnuAbout, "mnuAbout"},
        {&Timer1, "Timer1"},
        {mnuViewSep, "mnuViewSep"},
        {mnuToolbar, "mnuToolbar"},
        {mnuStatusBar, "mnuStatusBar"},
        {mnuScaleCards, "mnuScaleCards"},
        {mnuAnimate, "mnuAnimate"},
        {mnuHintSep, "mnuHintSep"},
        {mnuHint, "mnuHint"},
        {mnuWentWrong, "mnuWentWrong"},
        {mnuWinnableOnly, "mnuWinnableOnly"},
        {mnuSelectDeal, "mnuSelectDeal"},
        {mnuCheckWinnable, "mnuCheckWinnable"},
    };
    for (const auto& [object, name] : names) object->setObjectName(name);
    for (QAction* back : mnuBacks) back->setObjectName("mnuBacks");

    Toolbar = new ToolbarPanel("Toolbar", this);
    addToolBar(Toolbar);
    Toolbar->setObjectName("Toolbar");
    // It stays where it is, above the table: the window's size is fitted with it there.
    Toolbar->setMovable(false);
    Toolbar->setFloatable(false);
    Toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const std::pair<QAction*, const char*> buttons[] = {
        {mnuNew, "New Game"}, {mnuReStart, "Restart"}, {mnuUndo, "Undo"}, {mnuRedo, "Redo"}, {mnuHint, "Hint"}};
    for (const auto& [action, text] : buttons) {
        action->setIconText(text);
        const QString keys = action->shortcut().toString(QKeySequence::NativeText);
        action->setToolTip(keys.isEmpty() ? QString(text) : QString("%1 (%2)").arg(text, keys));
        Toolbar->addAction(action);
    }
    mnuReStart->setToolTip("Restart: the same deal again");
    // The Options menu says whether the bar is shown; the window offers no menu of its bars of its own.
    setContextMenuPolicy(Qt::NoContextMenu);

    lblDeal = new QLabel(this);
    lblStock = new QLabel(this);
    lblFoundations = new QLabel(this);
    lblMoves = new QLabel(this);
    lblTime = new ClockLabel(this);
    lblWinnable = new QLabel(this);
    const std::pair<QLabel*, const char*> fields[] = {
        {lblDeal, "lblDeal"},   {lblStock, "lblStock"},       {lblFoundations, "lblFoundations"},
        {lblMoves, "lblMoves"}, {lblWinnable, "lblWinnable"}, {lblTime, "lblTime"}};
    for (const auto& [label, name] : fields) {
        label->setObjectName(name);
        label->setContentsMargins(6, 0, 18, 0);
        if (label == lblTime || label == lblWinnable)
            statusBar()->addPermanentWidget(label);
        else
            statusBar()->addWidget(label);
    }
    lblAnnounce = new ElidingLabel(this);
    lblAnnounce->setObjectName("lblAnnounce");
    lblAnnounce->setContentsMargins(6, 0, 6, 0);
    // However long the text, the window keeps its width: the label takes the room left and cuts the rest.
    lblAnnounce->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblAnnounce->setAccessibleDescription("Announcements");
    statusBar()->addWidget(lblAnnounce, 1);
    statusBar()->setSizeGripEnabled(true);
    statusBar()->installEventFilter(this);
    ClockTimer.setSingleShot(true);
    ClockTimer.setTimerType(Qt::PreciseTimer);  // on the second, not up to a twentieth of it late
    // Room for an hour and more from the start: a longer game widens the field once.
    lblTime->setFixedSize(TimeRoom("Time: 00:00"));
    TimeRoomFor = 11;
    lblTime->setText("Time: 0:00");

    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Tick(); });
    Timer1.start();
}

void GameForm::Timer1Tick()
{
    Timer1.stop();
    if (OnTimer1) OnTimer1();
}

void GameForm::RunClock(int ms)
{
    ClockWanted = ms >= 0;
    if (!ClockWanted || isMinimized()) {
        ClockTimer.stop();
        return;
    }
    // Already on its way to the same moment: left alone, so that the syncs after every event cost nothing.
    if (ClockTimer.isActive() && std::abs(ClockTimer.remainingTime() - ms) <= 20) return;
    ClockTimer.start(ms);
}

QSize GameForm::TimeRoom(const QString& text) const
{
    const QFontMetrics metrics = lblTime->fontMetrics();
    QChar widest = QLatin1Char('0');
    for (char d = '1'; d <= '9'; ++d)
        if (metrics.horizontalAdvance(QLatin1Char(d)) > metrics.horizontalAdvance(widest)) widest = QLatin1Char(d);
    QString room = text;
    for (QChar& c : room)
        if (c.isDigit()) c = widest;
    const QMargins m = lblTime->contentsMargins();
    return QSize(metrics.horizontalAdvance(room) + m.left() + m.right() + 2, metrics.height() + m.top() + m.bottom());
}

void GameForm::ShowTime(const QString& text)
{
    if (text == lblTime->text()) return;
    // The room is measured again only for a time of more digits than the field was last measured for: a tick
    // that only turns a digit costs no shaping of the text.
    if (text.size() > TimeRoomFor) {
        TimeRoomFor = static_cast<int>(text.size());
        if (const QSize room = TimeRoom(text); room.width() > lblTime->maximumWidth()) lblTime->setFixedSize(room);
    }
    lblTime->ShowTime(text);
}

void GameForm::FitStatusFields()
{
    QStatusBar* bar = statusBar();
    if (!bar->isVisibleTo(this)) return;
    // The room beside the clock, the size grip and the gaps between the fields.
    constexpr int gap = 6;
    int room = bar->width() - lblTime->width() - 2 * gap - (bar->isSizeGripEnabled() ? 16 : 0);
    // The fields in the order they are given room. The live text takes whatever room is left unless it is an
    // answer the player asked for: then it comes after the solver's word and before the counts.
    const std::vector<QLabel*> order =
        AnnouncementFirst ? std::vector<QLabel*>{lblWinnable, lblAnnounce, lblStock, lblFoundations, lblMoves, lblDeal}
                          : std::vector<QLabel*>{lblStock, lblFoundations, lblMoves, lblWinnable, lblDeal};
    for (QLabel* field : order) {
        if (!field->isVisibleTo(bar)) continue;
        if (field == lblAnnounce) {
            const QMargins m = field->contentsMargins();
            room -= field->fontMetrics().horizontalAdvance(field->text()) + m.left() + m.right() + gap;
            continue;
        }
        const int need = field->sizeHint().width();
        const int most = need + gap <= room ? QWIDGETSIZE_MAX : 0;
        if (most != 0) room -= need + gap;
        if (field->maximumWidth() != most) field->setMaximumWidth(most);
    }
}

void GameForm::SetAnnouncementFirst(bool first)
{
    if (AnnouncementFirst == first) return;
    AnnouncementFirst = first;
    FitStatusFields();
}

bool GameForm::eventFilter(QObject* watched, QEvent* event)
{
    // A new size of the bar, or a field's new text (which asks the bar to lay it out again).
    if (watched == statusBar() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        FitStatusFields();
    return QMainWindow::eventFilter(watched, event);
}

void GameForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    if (OnWindowStateChange) OnWindowStateChange();
    if (isMinimized())
        ClockTimer.stop();
    else if (ClockWanted && !ClockTimer.isActive())
        ClockTimer.start(0);
}

void GameForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    PictureRoom.Resized(*this);
}

void GameForm::closeEvent(QCloseEvent* event)
{
    if (!Unloaded) {
        Unloaded = true;
        if (OnUnload) OnUnload();
    }
    event->accept();
}
