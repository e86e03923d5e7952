// The card pictures: sizes at both pixel densities, colours a player reads at a glance, distinct designs,
// the shared faces of the two decks, and a sheet of every picture to look at (written as a PNG when the
// environment variable KESTREL_CARDSHEET names an output path).

#include "cardlib/qt/cardart.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "cardlib/cardlib.h"

namespace {

struct Art {
    CardArtKind Kind;
    int Number;
};

std::vector<Art> EveryPicture()
{
    std::vector<Art> all;
    for (int n = 1; n <= 52; ++n) all.push_back({CardArtKind::Face, n});
    for (int n = 1; n <= NumBackDesigns; ++n) all.push_back({CardArtKind::Back, n});
    for (int n = 1; n <= NumSymbols; ++n) all.push_back({CardArtKind::Symbol, n});
    all.push_back({CardArtKind::Picture, PictureDecorative});
    return all;
}

QImage ImageOf(CardArtKind kind, int number, qreal dpr = 1.0)
{
    return CardPixmap(kind, number, dpr).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Share of pixels that differ clearly (more than a blur of antialiasing) between two images of one size.
double DifferentShare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return 1.0;
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 40 || std::abs(qGreen(p) - qGreen(q)) > 40 ||
                std::abs(qBlue(p) - qBlue(q)) > 40 || std::abs(qAlpha(p) - qAlpha(q)) > 40)
                ++differ;
        }
    return static_cast<double>(differ) / (a.width() * a.height());
}

// The ink of the top-left index: pixels clearly off the white ground, in the strip a fanned pile shows.
struct Ink {
    int Count = 0;
    double Red = 0, Green = 0, Blue = 0;
};

Ink IndexInk(const QImage& face)
{
    Ink ink;
    for (int y = 2; y < 19; ++y)
        for (int x = 2; x < 32; ++x) {
            const QRgb p = face.pixel(x, y);
            if (std::min({qRed(p), qGreen(p), qBlue(p)}) >= 128) continue;
            ++ink.Count;
            ink.Red += qRed(p);
            ink.Green += qGreen(p);
            ink.Blue += qBlue(p);
        }
    if (ink.Count) {
        ink.Red /= ink.Count;
        ink.Green /= ink.Count;
        ink.Blue /= ink.Count;
    }
    return ink;
}

// The test program's start-up made the offscreen application the pixmaps need.
class CardArtTest : public ::testing::Test {};

TEST_F(CardArtTest, EveryPictureIsMadeAtCardSizeForBothDensities)
{
    for (const qreal dpr : {1.0, 2.0}) {
        EXPECT_TRUE(PrepareCardArt(dpr));
        for (const Art& art : EveryPicture()) {
            const QPixmap& pm = CardPixmap(art.Kind, art.Number, dpr);
            SCOPED_TRACE(testing::Message()
                         << "kind " << static_cast<int>(art.Kind) << " number " << art.Number << " ratio " << dpr);
            ASSERT_FALSE(pm.isNull());
            EXPECT_EQ(pm.deviceIndependentSize(), QSizeF(CardWidth, CardHeight));
            EXPECT_EQ(pm.size(), QSize(qRound(CardWidth * dpr), qRound(CardHeight * dpr)));
            EXPECT_EQ(pm.devicePixelRatio(), dpr);
        }
    }
    EXPECT_EQ(CardPixmap(CardArtKind::Face, 40, 2.0).size(), QSize(142, 192));
}

TEST_F(CardArtTest, NumbersOutsideTheSetsGiveNullPixmaps)
{
    const Art outside[] = {{CardArtKind::Face, 0},      {CardArtKind::Face, 105}, {CardArtKind::Back, 0},
                           {CardArtKind::Back, 7},      {CardArtKind::Symbol, 0}, {CardArtKind::Symbol, 4},
                           {CardArtKind::Picture, 110}, {CardArtKind::Picture, 1}};
    for (const Art& art : outside) EXPECT_TRUE(CardPixmap(art.Kind, art.Number, 1.0).isNull()) << art.Number;
}

TEST_F(CardArtTest, PicturesAreKeptOnceMade)
{
    const QPixmap& first = CardPixmap(CardArtKind::Back, 4, 1.0);
    const QPixmap& again = CardPixmap(CardArtKind::Back, 4, 1.0);
    EXPECT_EQ(&first, &again);
    EXPECT_NE(&CardPixmap(CardArtKind::Back, 4, 2.0), &first);
}

TEST_F(CardArtTest, RedSuitIndicesAreRedAndBlackSuitIndicesAreDark)
{
    for (int card = 1; card <= 52; ++card) {
        SCOPED_TRACE(card);
        const Ink ink = IndexInk(ImageOf(CardArtKind::Face, card));
        ASSERT_GT(ink.Count, 40) << "the index must be bold enough to read";
        if (GetCardColor(card) == 1) {
            EXPECT_GT(ink.Red, 150);
            EXPECT_GT(ink.Red - std::max(ink.Green, ink.Blue), 110);
        } else {
            EXPECT_LT(std::max({ink.Red, ink.Green, ink.Blue}), 70);
        }
    }
}

TEST_F(CardArtTest, TopStripOfEveryFaceIsDistinct)
{
    // A fanned pile shows only the top 20 pixels of each covered card: rank and suit must both read there.
    std::vector<QImage> strips;
    for (int card = 1; card <= 52; ++card) strips.push_back(ImageOf(CardArtKind::Face, card).copy(0, 0, 36, 20));
    for (int a = 0; a < 52; ++a)
        for (int b = a + 1; b < 52; ++b)
            EXPECT_GT(DifferentShare(strips[a], strips[b]), 0.03) << "cards " << a + 1 << " and " << b + 1;
}

TEST_F(CardArtTest, BottomRightIndexIsTheTopLeftTurnedRound)
{
    for (const int card : {1, 10, 23, 37, 52}) {
        const QImage face = ImageOf(CardArtKind::Face, card);
        const QImage topLeft = face.copy(0, 0, 34, 20);
        const QImage bottomRight = face.copy(CardWidth - 34, CardHeight - 20, 34, 20).mirrored(true, true);
        EXPECT_LT(DifferentShare(topLeft, bottomRight), 0.01) << card;
    }
}

TEST_F(CardArtTest, BothDecksShareTheirFaces)
{
    for (int card = 1; card <= 52; ++card)
        EXPECT_EQ(ImageOf(CardArtKind::Face, card), ImageOf(CardArtKind::Face, card + 52)) << card;
}

TEST_F(CardArtTest, DistinctDesignsLookDifferent)
{
    struct Set {
        CardArtKind Kind;
        int Count;
    };
    for (const Set set : {Set{CardArtKind::Back, NumBackDesigns}, Set{CardArtKind::Symbol, NumSymbols}})
        for (int a = 1; a <= set.Count; ++a)
            for (int b = a + 1; b <= set.Count; ++b)
                EXPECT_GT(DifferentShare(ImageOf(set.Kind, a), ImageOf(set.Kind, b)), 0.05)
                    << "kind " << static_cast<int>(set.Kind) << ": " << a << " and " << b;
}

TEST_F(CardArtTest, CardsHaveRoundedCornersAndSymbolsAClearGround)
{
    for (const Art& art : EveryPicture()) {
        const QImage img = ImageOf(art.Kind, art.Number);
        SCOPED_TRACE(art.Number);
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(img.pixel(CardWidth - 1, CardHeight - 1)), 0);
        if (art.Kind == CardArtKind::Symbol) {
            // Light lines on a transparent ground, so any table colour shows through.
            int clear = 0, light = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QRgb p = img.pixel(x, y);
                    clear += qAlpha(p) == 0;
                    light += qAlpha(p) > 150 && qGray(p) > 200;
                }
            EXPECT_GT(clear, img.width() * img.height() * 6 / 10);
            EXPECT_GT(light, 300);
        } else {
            EXPECT_EQ(qAlpha(img.pixel(35, 48)), 255);
            EXPECT_EQ(qAlpha(img.pixel(3, 48)), 255);
        }
    }
}

TEST_F(CardArtTest, PaintingAtAnySizeMatchesThePixmap)
{
    // Drawing into a rectangle twice the size gives the same pixels as the ratio-2 pixmap.
    for (const Art art : {Art{CardArtKind::Face, 25}, Art{CardArtKind::Back, 6}, Art{CardArtKind::Picture, 111}}) {
        QImage big(142, 192, QImage::Format_ARGB32_Premultiplied);
        big.fill(Qt::transparent);
        QPainter p(&big);
        PaintCardArt(p, art.Kind, art.Number, QRectF(0, 0, 142, 192));
        p.end();
        EXPECT_LT(DifferentShare(big.convertToFormat(QImage::Format_ARGB32), ImageOf(art.Kind, art.Number, 2.0)), 0.002)
            << art.Number;
    }
}

TEST_F(CardArtTest, ASizeIsTheCardTimesScaleAndRatioInWholeDevicePixels)
{
    struct Case {
        double Scale;
        qreal Dpr;
        int Width, Height;
    };
    for (const Case c : {Case{1, 1, 71, 96}, Case{1, 2, 142, 192}, Case{2, 1, 142, 192}, Case{1.6, 1, 114, 154},
                         Case{1.75, 2, 249, 336}, Case{3, 1, 213, 288}, Case{0.75, 1, 53, 72}}) {
        EXPECT_EQ(CardArtSizeFor(c.Scale, c.Dpr), (CardArtSize{c.Width, c.Height, c.Dpr})) << c.Scale << "@" << c.Dpr;
        const QPixmap& pm = CardPixmap(CardArtKind::Face, 12, CardArtSizeFor(c.Scale, c.Dpr));
        EXPECT_EQ(pm.size(), QSize(c.Width, c.Height));
        EXPECT_EQ(pm.devicePixelRatio(), c.Dpr);
    }
}

// A card at twice the scale is painted for its size: the very picture of the classic card at ratio 2, which
// has the same pixels, and not the classic picture stretched.
TEST_F(CardArtTest, AScaledPictureIsPaintedForItsSize)
{
    for (const Art art : {Art{CardArtKind::Face, 36}, Art{CardArtKind::Face, 50}, Art{CardArtKind::Back, 1},
                          Art{CardArtKind::Symbol, 2}}) {
        const QImage scaled = CardPixmap(art.Kind, art.Number, CardArtSizeFor(2.0, 1.0)).toImage();
        QImage dense = ImageOf(art.Kind, art.Number, 2.0);
        dense.setDevicePixelRatio(1);
        EXPECT_EQ(scaled.convertToFormat(QImage::Format_ARGB32), dense) << art.Number;
        const QImage stretched =
            ImageOf(art.Kind, art.Number).scaled(142, 192, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_GT(DifferentShare(stretched, dense), 0.01) << art.Number;
    }
}

// The cache holds the sizes in use, the last used first, and drops the least recently used beyond the
// limit, but never the latest complete set of a ratio (what stands in while new sizes are being made); a
// kept picture is the same pixmap when asked again, a dropped one is made anew.
TEST_F(CardArtTest, TheSizesInUseAreKeptAndTheRestDropped)
{
    const CardArtSize classic = CardArtSizeFor(1.0, 1.0);
    ASSERT_TRUE(PrepareCardArt(1.0));
    const qint64 classicKey = CardPixmap(CardArtKind::Face, 3, classic).cacheKey();
    std::vector<CardArtSize> asked;
    for (const double scale : {1.1, 1.2, 1.3, 1.4, 1.5, 1.6}) {
        asked.push_back(CardArtSizeFor(scale, 1.0));
        EXPECT_FALSE(CardPixmap(CardArtKind::Face, 3, asked.back()).isNull());
    }
    const auto kept = [] { return CardArtSizesKept(); };
    const auto isKept = [&](const CardArtSize& size) {
        const std::vector<CardArtSize> sizes = kept();
        return std::find(sizes.begin(), sizes.end(), size) != sizes.end();
    };
    // (Complete sets of other ratios, which other tests made, may take the remaining places.)
    ASSERT_EQ(kept().size(), static_cast<size_t>(MaxCardArtSizes));
    EXPECT_EQ(kept()[0], asked[5]);
    EXPECT_TRUE(isKept(classic)) << "the only complete set of ratio 1, though the least recently used";
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(isKept(asked[static_cast<size_t>(i)])) << i;
    EXPECT_EQ(CardPixmap(CardArtKind::Face, 3, classic).cacheKey(), classicKey);
    EXPECT_FALSE(ReadyCardPixmap(CardArtKind::Face, 3, asked[5]).isNull());
    const QPixmap remade = CardPixmap(CardArtKind::Face, 3, asked[0]);
    EXPECT_EQ(remade.size(), QSize(asked[0].Width, asked[0].Height));
    EXPECT_EQ(kept()[0], asked[0]);
    EXPECT_EQ(kept().size(), static_cast<size_t>(MaxCardArtSizes));
}

// What a picture is taken to hide beneath it must be opaque to the last pixel at every size (a paint leaves
// out what lies under it), and for a card it is nearly all of it; a symbol hides nothing.
TEST_F(CardArtTest, TheOpaquePartOfEveryPictureIsOpaque)
{
    for (const double scale : {0.75, 1.0, 1.6, 3.0})
        for (const Art& art : EveryPicture()) {
            const CardArt& made = CardArtNow(art.Kind, art.Number, CardArtSizeFor(scale, 1.0));
            SCOPED_TRACE(testing::Message()
                         << "kind " << static_cast<int>(art.Kind) << " number " << art.Number << " scale " << scale);
            const QImage image = made.Pixmap.toImage();
            if (art.Kind == CardArtKind::Symbol) {
                EXPECT_TRUE(made.Opaque.isEmpty());
                continue;
            }
            ASSERT_FALSE(made.Opaque.isEmpty());
            EXPECT_GT(made.Opaque.width() * made.Opaque.height(), image.width() * image.height() * 8 / 10);
            int clear = 0;
            for (int y = made.Opaque.top(); y <= made.Opaque.bottom(); ++y)
                for (int x = made.Opaque.left(); x <= made.Opaque.right(); ++x)
                    clear += qAlpha(image.pixel(x, y)) != 255;
            EXPECT_EQ(clear, 0);
        }
}

// Lays out every picture on a green table at ratio 2: the 52 faces by suit, the backs, the symbols and the
// decorative card, and fanned columns (cards 20 pixels apart) as a tableau shows them.
TEST_F(CardArtTest, CardSheet)
{
    const qreal dpr = 2.0;
    const int gap = 8, pitchX = CardWidth + gap, pitchY = CardHeight + gap;
    const int fanRows = 13, fan = 20;
    const QSize logical(gap + 13 * pitchX, gap + 5 * pitchY + (fanRows - 1) * fan + CardHeight + gap);
    QImage sheet(logical * dpr, QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(dpr);
    const QColor table(0, 128, 0);
    sheet.fill(table);
    QPainter p(&sheet);
    std::vector<QPoint> placed;
    auto put = [&](CardArtKind kind, int number, QPoint at) {
        p.drawPixmap(at, CardPixmap(kind, number, dpr));
        if (kind != CardArtKind::Symbol) placed.push_back(at);  // symbols let the table show through
    };
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            put(CardArtKind::Face, suit * 13 + rank, QPoint(gap + (rank - 1) * pitchX, gap + suit * pitchY));
    int x = gap;
    for (int n = 1; n <= NumBackDesigns; ++n, x += pitchX) put(CardArtKind::Back, n, QPoint(x, gap + 4 * pitchY));
    for (int n = 1; n <= NumSymbols; ++n, x += pitchX) put(CardArtKind::Symbol, n, QPoint(x, gap + 4 * pitchY));
    put(CardArtKind::Picture, PictureDecorative, QPoint(x, gap + 4 * pitchY));
    // Fanned columns: each suit from King down, then two of alternating colours.
    const int fanTop = gap + 5 * pitchY;
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < fanRows; ++row) {
            const int rank = 13 - row;
            const int suit = column < 4 ? column : column == 4 ? (row % 2 ? 1 : 3) : (row % 2 ? 0 : 2);
            put(CardArtKind::Face, suit * 13 + rank, QPoint(gap + column * pitchX, fanTop + row * fan));
        }
    p.end();

    // Every card covers its place: no table green left in the middle of its top strip.
    for (const QPoint at : placed) {
        const QPoint inside = (at + QPoint(CardWidth / 2, 10)) * dpr;
        EXPECT_NE(QColor(sheet.pixel(inside)), table) << at.x() << "," << at.y();
    }
    const QByteArray out = qgetenv("KESTREL_CARDSHEET");
    if (!out.isEmpty()) {
        ASSERT_TRUE(sheet.save(QString::fromLocal8Bit(out), "PNG"));
        EXPECT_EQ(QImage(QString::fromLocal8Bit(out)).size(), logical * dpr);
    }
}

}  // namespace
