// The table played from the keyboard, key by key as a player presses them on the offscreen platform: the
// focus, takes and drops through the move protocol, refusals that change nothing, the menus' own keys, the
// mouse in between, and the double click.

#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QTest>
#include <map>

#include "engine/consistency.h"
#include "table/controller.h"
#include "table/focus.h"
#include "table/keyboard.h"
#include "table/sync.h"
#include "tests/support/enginefixture.h"
#include "tests/support/programfixture.h"
#include "ui/gameform.h"

namespace {

using namespace enginetest;

constexpr int FortyThieves = 1, Josephine = 9;
// Forty Thieves' piles: ten tableaus, eight foundations, the stock and the waste.
constexpr int Foundation1 = 11, Stock = 19, Waste = 20;

struct Keyboard : ::testing::Test {
    ProgramFixture F;
    Table& T = F.Prog.Game;
    CardLib& Pic = F.Prog.Window->Picture;
    TableFocus& Focus = F.Prog.Window->Focus;

    GameForm& Form() { return *F.Prog.Form; }
    CardTableView* View() { return Form().Table; }

    void Open(int game)
    {
        F.Open(game);
        ASSERT_NE(F.Prog.Form, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(F.Prog.Form));
        T.AutoPlay = false;
    }
    // A position put on the open table, as a deal would leave it.
    void Put(const std::vector<Layer>& layers)
    {
        Rig(T, layers);
        SyncTableWindow(F.Prog);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(View(), key, modifiers); }
    // Right until the focus is on pile p, as a player who hears where it is would press.
    void FocusOn(int p)
    {
        if (Focus.Pile == p && !Focus.Shown) {
            Key(Qt::Key_Right);
            Key(Qt::Key_Left);
        }
        for (int i = 0; i <= T.NumPiles && Focus.Pile != p; ++i) Key(Qt::Key_Right);
        ASSERT_EQ(Focus.Pile, p);
    }
    std::string Said() { return Form().lblAnnounce->text().toStdString(); }
    QPoint Centre(int card) const { return {GetCardX(Pic, card) + 35, GetCardY(Pic, card) + 60}; }
};

// Forty Thieves with every card placed: eight tableaus hold four to ace of a suit and pack each, two more the
// eights to fives of two of them, and the stock the rest, to be turned up in order. Nothing but sending cards
// to the foundations and turning the stock is needed, and no card moves by itself.
std::vector<Layer> InOrderToTheFoundations()
{
    std::vector<Layer> layers;
    const auto run = [](int suitPack, int high, int low) {
        std::vector<int> cards;
        for (int rank = high; rank >= low; --rank) cards.push_back(Card(rank, Suit(suitPack % 4), suitPack / 4));
        return cards;
    };
    for (int k = 0; k < 8; ++k) layers.push_back({k + 1, run(k, 4, 1)});
    layers.push_back({9, run(0, 8, 5)});
    layers.push_back({10, run(1, 8, 5)});
    std::vector<int> turnOrder;
    for (int k = 0; k < 8; ++k)
        for (int rank = k < 2 ? 9 : 5; rank <= 13; ++rank) turnOrder.push_back(Card(rank, Suit(k % 4), k / 4));
    layers.push_back({Stock, std::vector<int>(turnOrder.rbegin(), turnOrder.rend()), false});
    return layers;
}

TEST_F(Keyboard, AWholeGameIsWonByKeysAlone)
{
    Open(FortyThieves);
    Put(InOrderToTheFoundations());
    ASSERT_EQ(CheckTable(T), "");
    F.Boxes.AnswerNext(BoxAnswer::Cancel);
    // Each card that can go up goes by one of the three ways in turn: F, Enter twice, or a take and a drop
    // on the foundation itself; when none can, S turns the stock.
    int way = 0, keys = 0;
    while (F.Prog.Form && !T.GameOver && keys < 2000) {
        int from = 0;
        for (const int p : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, Waste})
            if (T.Piles[p].CardCount && FoundationFor(T, TopCard(T, p))) {
                from = p;
                break;
            }
        ++keys;
        if (from == 0) {
            Key(Qt::Key_S);
            continue;
        }
        FocusOn(from);
        const int card = TopCard(T, from), onto = FoundationFor(T, card);
        switch (way++ % 3) {
        case 0: Key(Qt::Key_F); break;
        case 1:
            Key(Qt::Key_Return);
            Key(Qt::Key_Enter);
            break;
        default:
            Key(Qt::Key_Space);
            FocusOn(onto);
            Key(Qt::Key_Space);
        }
        ASSERT_EQ(TopCard(T, onto), card) << way;
        ASSERT_EQ(CheckTable(T), "");
    }
    EXPECT_TRUE(T.GameOver);
    EXPECT_TRUE(AllOnFoundations(T));
    EXPECT_EQ(T.MovesMade, 104 + 64);  // every card sent up, every stock card turned
    ASSERT_EQ(F.Boxes.Asked.size(), 1u);
    EXPECT_EQ(F.Boxes.Asked[0].Text, "You won the game!");
}

TEST_F(Keyboard, KeysGoStraightToAPile)
{
    // Limited has twelve tableaus, Maria nine; Little Kestrel puts its stock and waste at the foot.
    constexpr int Limited = 7, Maria = 5;
    struct Case {
        int Game;
        int From;  // where the focus is before the keys
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> Keys;
        int To;
        const char* Said;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier, alt = Qt::AltModifier, shift = Qt::ShiftModifier;
    const auto tableau = [](int n) { return n; };
    const Case cases[] = {
        {FortyThieves, 5, {{Qt::Key_1, none}}, tableau(1), ""},
        {FortyThieves, 1, {{Qt::Key_7, none}}, tableau(7), ""},
        {FortyThieves, 1, {{Qt::Key_0, none}}, tableau(10), ""},
        {FortyThieves, 1, {{Qt::Key_4, Qt::KeypadModifier}}, tableau(4), ""},
        {FortyThieves, 1, {{Qt::Key_W, none}}, Waste, ""},
        {FortyThieves, 1, {{Qt::Key_T, none}}, Stock, ""},
        {FortyThieves, 1, {{Qt::Key_Home, none}}, Foundation1, ""},
        {FortyThieves, 1, {{Qt::Key_Home, none}, {Qt::Key_Home, none}}, Foundation1 + 1, ""},
        {FortyThieves, Foundation1 + 7, {{Qt::Key_Home, none}}, Foundation1, ""},
        {FortyThieves, 4, {{Qt::Key_Tab, none}}, Stock, ""},
        {FortyThieves, Waste, {{Qt::Key_Tab, none}}, Foundation1, ""},
        {FortyThieves, Foundation1 + 3, {{Qt::Key_Tab, none}}, tableau(1), ""},
        {FortyThieves, Stock, {{Qt::Key_Backtab, shift}}, tableau(1), ""},
        {FortyThieves, Foundation1 + 5, {{Qt::Key_Backtab, shift}}, Stock, ""},
        {FortyThieves, 3, {{Qt::Key_1, alt}}, 3, "There is no tableau 11."},
        {Limited, 1, {{Qt::Key_1, alt}}, tableau(11), ""},
        {Limited, 1, {{Qt::Key_2, alt}}, tableau(12), ""},
        {Limited, 1, {{Qt::Key_3, alt}}, 1, "There is no tableau 13."},
        {Maria, 2, {{Qt::Key_9, none}}, tableau(9), ""},
        {Maria, 2, {{Qt::Key_0, none}}, 2, "There is no tableau 10."},
        // Little Kestrel: foundations 9 to 16 above, the tableaus, stock 17 and waste 18 below.
        {GameLittleKestrel, 18, {{Qt::Key_Tab, none}}, 9, ""},
        {GameLittleKestrel, 12, {{Qt::Key_Tab, none}}, 1, ""},
        {GameLittleKestrel, 3, {{Qt::Key_Tab, none}}, 17, ""},
        {GameLittleKestrel, 3, {{Qt::Key_W, none}}, 18, ""},
    };
    int open = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Game) + " from " + std::to_string(c.From) + " to " + std::to_string(c.To));
        if (open != c.Game) {
            if (F.Prog.Form) Form().mnuExit->trigger();
            Open(c.Game);
            open = c.Game;
        }
        Focus.Pile = c.From;
        Form().lblAnnounce->clear();
        for (const auto& [key, modifiers] : c.Keys) Key(key, modifiers);
        EXPECT_EQ(Focus.Pile, c.To);
        EXPECT_EQ(Said(), c.Said);
        EXPECT_EQ(View()->FocusRing(), CardsArea(T, c.To, T.Piles[c.To].CardCount));
        EXPECT_EQ(T.MovesMade, 0) << "a key that goes to a pile moves no card";
    }
}

TEST_F(Keyboard, ATableausNumberDropsWhatIsHeldThere)
{
    Open(FortyThieves);
    Put({{2, {Card(5, Clubs)}},
         {3, {Card(8, Diamonds)}},
         {4, {Card(8, Spades)}},
         {Waste, {Card(9, Hearts), Card(7, Spades)}}});
    // The waste's card to tableau 4: three keys.
    for (const Qt::Key key : {Qt::Key_W, Qt::Key_Space, Qt::Key_4}) Key(key);
    EXPECT_EQ(PileCards(T, 4), (std::vector<int>{Card(8, Spades), Card(7, Spades)}));
    EXPECT_EQ(Said(), "Seven of spades on the eight of spades, tableau 4.");
    EXPECT_EQ(Focus.Pile, 4);
    EXPECT_EQ(T.MovesMade, 1);
    // Refused: the card goes home and the reason is said; the focus stays where the number sent it.
    for (const Qt::Key key : {Qt::Key_W, Qt::Key_Space, Qt::Key_2}) Key(key);
    EXPECT_EQ(Said(), "Tableau 2 does not take the nine of hearts on the five of clubs: it builds down by suit.");
    EXPECT_EQ(TopCard(T, Waste), Card(9, Hearts));
    EXPECT_EQ(Focus.Pile, 2);
    // The keys that go to a pile keep what is held; the number of its own pile puts it back.
    for (const Qt::Key key : {Qt::Key_3, Qt::Key_Space, Qt::Key_W, Qt::Key_T, Qt::Key_Home, Qt::Key_Tab}) Key(key);
    EXPECT_EQ(Focus.HeldCard, Card(8, Diamonds));
    Key(Qt::Key_3);
    EXPECT_EQ(Said(), "Eight of diamonds put back.");
    EXPECT_EQ(Focus.HeldCard, 0);
    EXPECT_FALSE(Holding(T));
    EXPECT_EQ(T.MovesMade, 1);
    EXPECT_EQ(CheckTable(T), "");
}

TEST_F(Keyboard, NoKeyOfTheTableIsAShortcutOfTheMenus)
{
    Open(FortyThieves);
    int shortcuts = 0;
    for (QAction* a : Form().findChildren<QAction*>()) {
        for (const QKeySequence& sequence : a->shortcuts()) {
            const QKeyCombination key = sequence[0];
            ++shortcuts;
            EXPECT_FALSE(IsTableKey(key.key(), key.keyboardModifiers())) << sequence.toString().toStdString();
        }
        // A menu's Alt with its underlined letter.
        const QKeySequence mnemonic = QKeySequence::mnemonic(a->text());
        if (!mnemonic.isEmpty()) {
            EXPECT_FALSE(IsTableKey(mnemonic[0].key(), mnemonic[0].keyboardModifiers()))
                << mnemonic.toString().toStdString();
        }
    }
    EXPECT_GE(shortcuts, 7);
    // H is the menu's: a hint, never a key of the table.
    EXPECT_FALSE(IsTableKey(Qt::Key_H, Qt::NoModifier));
}

TEST_F(Keyboard, NoTwoCommandsOfAMenuShareTheirUnderlinedLetter)
{
    // Two alike would make the letter go from one to the other instead of acting.
    Open(FortyThieves);
    int menus = 0;
    for (QMenu* menu : Form().findChildren<QMenu*>()) {
        ++menus;
        std::map<QString, QString> taken;
        for (QAction* a : menu->actions()) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(a->text());
            if (mnemonic.isEmpty()) continue;
            const auto [at, fresh] = taken.emplace(mnemonic.toString(), a->text());
            EXPECT_TRUE(fresh) << menu->title().toStdString() << ": " << a->text().toStdString() << " and "
                               << at->second.toStdString();
        }
    }
    EXPECT_GE(menus, 3);
}

TEST_F(Keyboard, ARefusedOrCancelledTakeChangesNothingAndSaysWhy)
{
    Open(FortyThieves);
    struct Case {
        const char* What;
        std::vector<Qt::Key> Keys;  // Tab stands for "the focus goes to the pile named next"
        std::vector<int> Piles;
        const char* Said;
    };
    const Case cases[] = {
        {"a tableau that builds by suit",
         {Qt::Key_Space, Qt::Key_Tab, Qt::Key_Space},
         {3, 2},
         "Tableau 2 does not take the seven of spades on the nine of clubs: it builds down by suit."},
        {"an empty foundation",
         {Qt::Key_Space, Qt::Key_Tab, Qt::Key_Space},
         {3, Foundation1},
         "Foundation 1 does not take the seven of spades: empty, it takes only an ace."},
        {"the waste",
         {Qt::Key_Space, Qt::Key_Tab, Qt::Key_Space},
         {3, Waste},
         "Waste does not take the seven of spades on the jack of hearts: nothing is put there."},
        {"Escape", {Qt::Key_Space, Qt::Key_Escape}, {3}, "Seven of spades put back."},
        {"Space twice", {Qt::Key_Space, Qt::Key_Space}, {3}, "Seven of spades put back."},
        {"Enter twice, no foundation",
         {Qt::Key_Return, Qt::Key_Return},
         {3},
         "No foundation takes the seven of spades. Seven of spades put back."},
        {"F, no foundation", {Qt::Key_F}, {3}, "No foundation takes the seven of spades."},
        {"an empty tableau", {Qt::Key_Space}, {4}, "Tableau 4 is empty."},
        {"a foundation's card", {Qt::Key_Space}, {Foundation1 + 1}, "Ace of hearts stays on its foundation."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Put({{1, {Card(8, Spades)}},
             {2, {Card(9, Clubs)}},
             {3, {Card(7, Spades)}},
             {Foundation1 + 1, {Card(1, Hearts)}},
             {Waste, {Card(11, Hearts)}}});
        const TableState before = Snapshot(T);
        FocusOn(c.Piles[0]);
        std::size_t next = 1;
        for (const Qt::Key key : c.Keys)
            if (key == Qt::Key_Tab)
                FocusOn(c.Piles[next++]);
            else
                Key(key);
        EXPECT_EQ(Said(), c.Said);
        EXPECT_EQ(Snapshot(T), before);
        EXPECT_TRUE(T.UndoList.empty());
        EXPECT_EQ(T.MovesMade, 0);
        EXPECT_FALSE(Holding(T));
        EXPECT_TRUE(View()->HeldRing().isEmpty());
        EXPECT_EQ(Focus.Pile, c.Piles.back()) << "the focus stays where the player put it";
        EXPECT_EQ(CheckTable(T), "");
    }
}

TEST_F(Keyboard, UpAndDownChooseAGroupThatMovesAsOneAndTheRingsShowIt)
{
    Open(Josephine);
    Put({{1, {Card(5, Clubs), Card(9, Hearts), Card(8, Hearts), Card(7, Hearts)}}, {2, {Card(10, Hearts)}}});
    FocusOn(1);
    EXPECT_EQ(View()->FocusRing(), CardsArea(T, 1, 4));
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(Focus.FromTop, 2);
    Key(Qt::Key_Up);  // the five of clubs does not lead the run
    EXPECT_EQ(Focus.FromTop, 2);
    EXPECT_EQ(View()->FocusRing(), CardsArea(T, 1, 2));
    Key(Qt::Key_Space);
    EXPECT_EQ(T.Drag.DragMode, Dragging::Group);
    EXPECT_EQ(Said(), "Holding the nine of hearts and 2 cards on it.");
    EXPECT_EQ(View()->HeldRing(), CardsArea(T, 1, 2));
    Key(Qt::Key_Right);
    EXPECT_EQ(View()->FocusRing(), CardsArea(T, 2, 1));
    Key(Qt::Key_Space);
    EXPECT_EQ(PileCards(T, 2), (std::vector<int>{Card(10, Hearts), Card(9, Hearts), Card(8, Hearts), Card(7, Hearts)}));
    EXPECT_EQ(Said(), "Nine of hearts and 2 cards on it, on the ten of hearts, tableau 2.");
    // The focus stays on the cards that landed; nothing is held any more.
    EXPECT_EQ(Focus.FromTop, 2);
    EXPECT_EQ(View()->FocusRing(), CardsArea(T, 2, 2));
    EXPECT_TRUE(View()->HeldRing().isEmpty());
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(Focus.FromTop, 0);
    EXPECT_EQ(T.MovesMade, 1);
    EXPECT_EQ(CheckTable(T), "");
}

TEST_F(Keyboard, AFocusStepChangesOnlyTheRingsWhichShowOnEveryTableColour)
{
    Open(FortyThieves);
    F.EndPaintHold();
    FocusOn(1);
    const QImage before = View()->grab().toImage();
    const QRect from = View()->FocusRing();
    Key(Qt::Key_Right);
    const QImage after = View()->grab().toImage();
    const QRegion rings = View()->FocusRingPixels(from) + View()->FocusRingPixels(View()->FocusRing());
    int changed = 0, outside = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                ++changed;
                outside += !rings.contains(QPoint(x, y));
            }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(outside, 0);
    int ringArea = 0;
    for (const QRect& r : rings) ringArea += r.width() * r.height();
    EXPECT_LT(ringArea * 50, after.width() * after.height()) << "two rings are a small part of the table";

    // Below a tableau's top card lies the bare table: the ring's line and band there, and the table beyond.
    const QRect card = View()->ToPixels(View()->FocusRing()).adjusted(1, 1, -1, -1);
    const auto luma = [](QColor c) { return 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF(); };
    const QColor highlight = View()->palette().color(QPalette::Highlight);
    for (const QColor table : {QColor(Qt::white), QColor(Qt::black), QColor(128, 128, 128), highlight,
                               QColor(0, 0, 128), QColor(0, 128, 0), QColor(128, 128, 64), QColor(150, 200, 230)}) {
        View()->SetTableColor(table);
        const QImage shot = View()->grab().toImage();
        const int x = card.center().x();
        const QColor line = shot.pixelColor(x, card.bottom() + 3), band = shot.pixelColor(x, card.bottom() + 1);
        EXPECT_EQ(shot.pixelColor(x, card.bottom() + 8), table);
        EXPECT_EQ(band, highlight);
        EXPECT_GE(std::abs(luma(line) - luma(table)), 0.45) << table.name().toStdString();
    }
}

TEST_F(Keyboard, LeftAndRightFollowThePilesAsTheyStandOnTheScreen)
{
    // Forty Thieves: stock, waste and foundations in the top row, the tableaus below. Little Kestrel: the
    // foundations above, the eight tableaus, and the stock and waste in a row at the foot.
    struct Case {
        int Game;
        std::vector<int> Order;
    };
    for (const Case& c : {Case{FortyThieves, {19, 20, 11, 12, 13, 14, 15, 16, 17, 18, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                          Case{GameLittleKestrel, {9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8, 17, 18}}}) {
        ProgramFixture f;
        f.Open(c.Game);
        ASSERT_NE(f.Prog.Form, nullptr);
        EXPECT_EQ(PilesInScreenOrder(f.Prog.Game), c.Order) << c.Game;
        QWidget* view = f.Prog.Form->Table;
        const TableFocus& focus = f.Prog.Window->Focus;
        QTest::keyClick(view, Qt::Key_Right);
        EXPECT_EQ(focus.Pile, 2) << "the first arrow moves the focus";
        QTest::keyClick(view, Qt::Key_Left);
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.Order.size(); ++i) {
            QTest::keyClick(view, Qt::Key_Left);
            seen.insert(seen.begin(), focus.Pile);
        }
        std::vector<int> expected = c.Order;
        std::rotate(expected.begin(), std::find(expected.begin(), expected.end(), 1), expected.end());
        EXPECT_EQ(seen, expected) << c.Game << ": round the table, back to the first tableau";
    }
}

TEST_F(Keyboard, TheFocusSurvivesUndoRedoANewGameAndAResizeAndTheMenuKeysStillWork)
{
    Open(FortyThieves);
    Put({{4, {Card(9, Spades)}}, {5, {Card(8, Spades)}}});
    FocusOn(5);
    Key(Qt::Key_Space);
    FocusOn(4);
    Key(Qt::Key_Space);
    ASSERT_EQ(PileCards(T, 4), (std::vector<int>{Card(9, Spades), Card(8, Spades)}));
    EXPECT_EQ(Said(), "Eight of spades on the nine of spades, tableau 4.");

    struct Step {
        const char* What;
        Qt::Key Key;
        const char* Said;
    };
    for (const Step& s : {Step{"undo", Qt::Key_U, "Undone: eight of spades back to tableau 5."},
                          Step{"redo", Qt::Key_R, "Redone: eight of spades on the nine of spades, tableau 4."},
                          Step{"new game", Qt::Key_N, "Forty Thieves dealt."}}) {
        SCOPED_TRACE(s.What);
        Key(s.Key, Qt::ControlModifier);
        EXPECT_EQ(Said(), s.Said);
        EXPECT_EQ(Focus.Pile, 4);
        EXPECT_EQ(Focus.FromTop, 0);
        EXPECT_EQ(View()->FocusRing(), CardsArea(T, 4, T.Piles[4].CardCount));
    }
    Form().resize(Form().width() + 200, Form().height() + 120);
    View()->repaint();
    EXPECT_EQ(Focus.Pile, 4);
    EXPECT_EQ(View()->FocusRing(), CardsArea(T, 4, T.Piles[4].CardCount));
    EXPECT_EQ(CheckTable(T), "");
}

TEST_F(Keyboard, AResumedGameIsToldByTheMovesItHolds)
{
    Players& r = F.Prog.Roster;
    r.NumPlayers = 1;
    r.PlayerNames = {"", "Ann"};
    r.PlayerSaving = {0, -1};
    r.PlayerStats = {0, 0};
    r.CurrentPlayer = 1;
    Open(FortyThieves);
    EXPECT_EQ(Said(), "Forty Thieves dealt.");
    Key(Qt::Key_S);
    Key(Qt::Key_S);
    Form().mnuExit->trigger();
    ASSERT_EQ(F.Prog.Form, nullptr);
    Open(FortyThieves);
    EXPECT_EQ(Said(), "Forty Thieves resumed: 2 moves made.");
    Key(Qt::Key_S);
    EXPECT_EQ(Said().rfind("Stock turned: ", 0), 0u) << "the resumed history is not news: " << Said();
}

TEST_F(Keyboard, AKeyboardTakeWhileACardGlidesLandsTheGlideFirst)
{
    F.Prog.Window->GlideMs = 110;
    F.Prog.Window->GlideStaggerMs = 14;
    Open(FortyThieves);
    Put({{1, {Card(9, Hearts)}}, {Stock, {Card(2, Clubs), Card(8, Hearts)}, false}});
    // The mouse turns the stock; the eight of hearts glides to the waste.
    const int eight = Card(8, Hearts);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, Centre(eight));
    ASSERT_TRUE(GlidesRunning(Pic));
    EXPECT_TRUE(View()->FocusRing().isEmpty()) << "the mouse hides the ring";
    FocusOn(Waste);
    Key(Qt::Key_Space);
    EXPECT_FALSE(GlidesRunning(Pic)) << "the take lands the glide first";
    EXPECT_EQ(T.Drag.DragCard, eight);
    FocusOn(1);
    Key(Qt::Key_Space);
    EXPECT_EQ(PileCards(T, 1), (std::vector<int>{Card(9, Hearts), eight}));
    // Now the keys turn the stock and the two of clubs glides; the focus moves meanwhile, and a press of the
    // mouse on the gliding card lands it before it takes it.
    Key(Qt::Key_S);
    const int two = Card(2, Clubs);
    ASSERT_TRUE(CardInMotion(Pic, two));
    Key(Qt::Key_Left);
    const QPoint onWaste = Centre(two);
    QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, onWaste);
    EXPECT_FALSE(GlidesRunning(Pic));
    EXPECT_EQ(T.Drag.DragCard, two);
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, onWaste);
    EXPECT_EQ(TopCard(T, Waste), two);
    EXPECT_EQ(CheckTable(T), "");
    EXPECT_EQ(T.MovesMade, 3);
}

TEST_F(Keyboard, AMousePressEndsAKeyboardTakeAndTheMouseDragStandsAlone)
{
    Open(FortyThieves);
    Put({{1, {Card(9, Hearts)}}, {2, {Card(8, Hearts)}}, {3, {Card(5, Clubs)}}});
    FocusOn(3);
    Key(Qt::Key_Space);
    ASSERT_EQ(T.Drag.DragCard, Card(5, Clubs));
    // The mouse takes another card; the keys then drop nothing of the keyboard's.
    QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, Centre(Card(8, Hearts)));
    EXPECT_EQ(Focus.HeldCard, 0);
    EXPECT_EQ(Focus.Pile, 2) << "the focus follows the press";
    QTest::mouseMove(View(), Centre(Card(9, Hearts)));
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, Centre(Card(9, Hearts)));
    EXPECT_EQ(PileCards(T, 1), (std::vector<int>{Card(9, Hearts), Card(8, Hearts)}));
    EXPECT_EQ(PileCards(T, 3), (std::vector<int>{Card(5, Clubs)}));
    EXPECT_EQ(Said(), "Eight of hearts on the nine of hearts, tableau 1.");
    EXPECT_EQ(CheckTable(T), "");
}

TEST_F(Keyboard, ADoubleClickSendsATopCardToItsFoundationAndIsAPressElsewhere)
{
    Open(FortyThieves);
    Put({{1, {Card(2, Hearts)}},
         {Foundation1 + 2, {Card(1, Hearts)}},
         {Stock, {Card(9, Clubs), Card(5, Spades)}, false}});
    const auto doubleClick = [&](QPoint at) {
        QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(View(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, at);
    };
    doubleClick(Centre(Card(2, Hearts)));
    EXPECT_EQ(TopCard(T, Foundation1 + 2), Card(2, Hearts));
    EXPECT_EQ(T.Piles[1].CardCount, 0);
    EXPECT_EQ(T.MovesMade, 1);
    // On the stock a double click is two presses, as it always was: two cards turned.
    doubleClick(Centre(Card(5, Spades)));
    EXPECT_EQ(PileCards(T, Waste), (std::vector<int>{Card(5, Spades), Card(9, Clubs)}));
    EXPECT_EQ(T.MovesMade, 3);
    EXPECT_EQ(CheckTable(T), "");
}

TEST_F(Keyboard, KeysWithModifiersAndKeysHeldDownAreNotTheTables)
{
    Open(FortyThieves);
    Put({{1, {Card(9, Hearts)}}, {Stock, {Card(2, Clubs), Card(8, Hearts), Card(3, Spades)}, false}});
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers m, bool repeat) {
        QKeyEvent e(QEvent::KeyPress, key, m, QString(), repeat);
        QApplication::sendEvent(View(), &e);
        return e.isAccepted();
    };
    const int stock = T.Piles[Stock].CardCount;
    EXPECT_FALSE(press(Qt::Key_S, Qt::ShiftModifier, false));
    EXPECT_FALSE(press(Qt::Key_A, Qt::NoModifier, false));
    EXPECT_EQ(T.Piles[Stock].CardCount, stock);
    EXPECT_TRUE(press(Qt::Key_S, Qt::NoModifier, false));
    EXPECT_TRUE(press(Qt::Key_S, Qt::NoModifier, true)) << "held down: taken, and nothing done";
    EXPECT_TRUE(press(Qt::Key_S, Qt::NoModifier, true));
    EXPECT_EQ(T.Piles[Stock].CardCount, stock - 1);
    EXPECT_EQ(Said(), "Stock turned: three of spades.");
}

}  // namespace
