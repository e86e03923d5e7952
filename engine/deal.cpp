#include "engine/deal.h"

#include <algorithm>

#include "engine/autoplay.h"
#include "engine/piles.h"

bool SetUpGameRules(Table& t, const LayoutScreen& screen)
{
    if (t.CurrentGame >= 1 && t.CurrentGame <= NumNamedGames) return SetNamedGameRules(t, screen);
    return ComputeTableLayout(t, screen);
}

bool SetNamedGameRules(Table& t, const LayoutScreen& screen)
{
    t.Rules = Catalogue()[t.CurrentGame].Rules;
    return ComputeTableLayout(t, screen);
}

bool ComputeTableLayout(Table& t, const LayoutScreen& s)
{
    bool screenOK = true;
    const int T = t.Rules.NumTableaus;
    WindowPlacement& w = t.Placement;
    w.Sized = true;
    if (T == 8) {
        if (s.ScreenWidth < 700) {
            w.Width = 640, w.Height = 480;
        } else {
            w.Width = 790, w.Height = 550;
        }
    } else if (T == 9 || T == 10) {
        screenOK = !s.CheckScreenWidth || s.CheckScreenWidth(800);
        if (s.ScreenWidth > 900) {
            w.Width = 840, w.Height = 640;
        } else {
            w.Width = 790, w.Height = 550;
        }
    } else if (T == 11 || T == 12) {
        screenOK = !s.CheckScreenWidth || s.CheckScreenWidth(1024);
        w.Width = 950, w.Height = 680;
    } else {
        // Thirteen piles keep the size the window was given, unless that is too narrow for the cards to
        // stand side by side: then it is widened to fit (at most to the screen), so no card hides the
        // corner of its neighbour.
        w.Width = s.WindowWidth, w.Height = s.WindowHeight;
        const int needed = std::min((T + 1) * (CardWidth + 4), s.ScreenWidth);
        w.Sized = w.Width < needed;
        if (w.Sized) w.Width = needed;
    }
    w.Left = (s.ScreenWidth - w.Width) / 2;
    w.Top = (s.ScreenHeight - w.Height) / 2;

    t.AutoPlayAvailable = true;
    t.AutoPlay = true;
    t.NumCards = 104;
    t.NumPiles = T + 10;
    t.FirstTableau = 1;
    t.LastTableau = T;
    t.FirstFoundation = T + 1;
    t.LastFoundation = T + 8;
    t.StockPile = T + 9;
    t.WastePile = T + 10;
    t.LayoutColumns = T;
    t.CardOffset = T == 8 ? 20 : 22;
    t.FaceDownOffset = 6;
    t.GroupRule = GroupRuleFor(t.Rules, t.CurrentGame);
    return screenOK;
}

void ShuffleDeck(Table& t)
{
    if (t.NextDeck.size() == 104) {
        for (int i = 1; i <= 104; ++i) t.Deck[i] = t.NextDeck[i - 1];
        t.NextDeck.clear();
        return;
    }
    for (int i = 1; i <= 104; ++i) t.Deck[i] = static_cast<int16_t>(i);
    for (int round = 0; round < 10; ++round)
        for (int i = 1; i <= 104; ++i) {
            const int j = static_cast<int>(t.Rng.Next() * 104) + 1;
            std::swap(t.Deck[i], t.Deck[j]);
        }
}

namespace {

struct Rect {
    int Left, Right, Top, Bottom;
};

void SetPile(Pile& p, const Rect& r, int fanDown, int faceDown, int mark, int base, int build, bool autoSource)
{
    p = Pile{};
    p.Left = static_cast<int16_t>(r.Left);
    p.Right = static_cast<int16_t>(r.Right);
    p.Top = static_cast<int16_t>(r.Top);
    p.Bottom = static_cast<int16_t>(r.Bottom);
    p.StepX = 0;
    p.FanDown = static_cast<int16_t>(fanDown);
    p.FaceDownCount = static_cast<int16_t>(faceDown);
    p.EmptyMark = static_cast<int16_t>(mark);
    p.BaseValue = static_cast<int16_t>(base);
    p.BuildRule = static_cast<int16_t>(build);
    p.AutoSource = autoSource;
}

}  // namespace

void SetUpPiles(Table& t)
{
    const int T = t.Rules.NumTableaus;
    const int H = t.ClientHeight;
    auto x = [&](int n, int k) { return ColumnX(t, n, k); };
    t.Piles.assign(t.NumPiles + 1, Pile{});
    for (int i = 1; i <= T; ++i)
        SetPile(t.Piles[i], {x(T, i), x(T, i + 1), 102, H}, 1, t.Rules.NumFace, 0, 0,
                BuildRuleFor(t.Rules.TableauMethod), true);
    for (int k = 1; k <= 8; ++k) {
        const Rect r = T == 9 ? Rect{x(10, k + 2), x(10, k + 3), 3, 102}
                              : Rect{x(T, T - 8 + k), x(T, T - 7 + k), 3, 102};
        SetPile(t.Piles[T + k], r, 0, 0, 1, 1, 1, false);
    }
    const int rowTop = T == 8 ? H - 99 : 3, rowBottom = T == 8 ? H : 102;
    const Rect stock = T == 9 ? Rect{x(10, 1), x(10, 2), 3, 102} : Rect{x(T, 1), x(T, 2), rowTop, rowBottom};
    const Rect waste = T == 9 ? Rect{x(10, 2), x(10, 3), 3, 102} : Rect{x(T, 2), x(T, 3), rowTop, rowBottom};
    SetPile(t.Piles[t.StockPile], stock, 0, 0, 3, 14, 0, true);
    SetPile(t.Piles[t.WastePile], waste, 0, 0, 3, 14, 0, true);
}

void DrawEmptyMarks(Table& t)
{
    for (int p = 1; p <= t.NumPiles; ++p) {
        const Pile& pile = t.Piles[p];
        if (pile.EmptyMark >= 1 && pile.EmptyMark <= 3)
            DrawSymbol(t.Lib, pile.EmptyMark, pile.Left, pile.Top);
        else if (pile.EmptyMark == 4)
            DrawBack(t.Lib, t.Lib.CurrentBack, pile.Left, pile.Top);
    }
}

void DealGame(Table& t)
{
    SetUpPiles(t);
    DrawEmptyMarks(t);
    for (int k = 1; k <= 104; ++k) {
        SetCardStatus(t.Lib, t.Deck[k], false);
        PlaceCard(t, t.Deck[k], t.StockPile, false);
    }
    const int T = t.Rules.NumTableaus;
    DealRows(t, t.StockPile, t.Rules.NumFace, 1, T, false, true);
    DealRows(t, t.StockPile, t.Rules.NumCardsTab - t.Rules.NumFace, 1, T, true, true);
    if (t.Piles[t.StockPile].CardCount > 0) {
        const int card = TopCard(t, t.StockPile);
        SetCardStatus(t.Lib, card, true);
        LiftCard(t, card, true);
        PlaceCard(t, card, t.WastePile, true);
    }
    t.UndoList.clear();
}

void NewGame(Table& t)
{
    t.GameOver = false;
    t.WinPending = false;
    ClearTable(t.Lib);
    SetDefaultValues(t.Lib);
    ShuffleDeck(t);
    t.Piles.assign(t.NumPiles + 1, Pile{});
    t.UndoList.clear();
    t.RedoList.clear();
    ResumeOrDeal(t);
}

void ResumeOrDeal(Table& t)
{
    if (t.LoadSavedGame && t.LoadSavedGame(t)) {
        LockFoundations(t);
        return;
    }
    DealGame(t);
    AfterMove(t);
}

void RestartGame(Table& t)
{
    ClearTable(t.Lib);
    SetDefaultValues(t.Lib);
    ResumeOrDeal(t);
}
