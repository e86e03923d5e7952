// The help window and the help file: every topic the program asks for opens at its own page with that
// page's heading at the top, a topic the file lacks falls back to the contents with a notice, a missing or
// broken file is explained, links and Back/Forward move through the page, and each game's page tells the
// layout and rules the catalogue actually deals.

#include "ui/helpviewer.h"
#include "engine/rules.h"
#include "tests/support/helpbrowser.h"

#include <gtest/gtest.h>
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

QString HelpFilePath()
{
    const QString dir = qEnvironmentVariable("KESTREL_HELP_DIR");
    return dir.isEmpty() ? QString() : QDir(dir).filePath(QStringLiteral("Kestri.hlp"));
}

// The first line of text that shows at the top of the browser's view.
QString TopLineOfView(QTextBrowser* browser)
{
    const int top = browser->verticalScrollBar()->value();
    QAbstractTextDocumentLayout* layout = browser->document()->documentLayout();
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        if (layout->blockBoundingRect(block).bottom() > top + 1 && !block.text().trimmed().isEmpty())
            return block.text().trimmed();
    }
    return {};
}

QPushButton* WindowButton(QTextBrowser* browser, const QString& caption)
{
    for (QPushButton* button : browser->window()->findChildren<QPushButton*>())
        if (button->text() == caption) return button;
    return nullptr;
}

using helpbrowser::ClickLink;

class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Path = HelpFilePath();
        ASSERT_FALSE(Path.isEmpty()) << "KESTREL_HELP_DIR must name the folder that holds Kestri.hlp";
        ASSERT_TRUE(QFile::exists(Path)) << Path.toStdString();
    }
    void TearDown() override
    {
        if (HelpBrowser()) HelpBrowser()->window()->close();
    }
    QString Path;
};

struct TopicCase {
    int Topic;
    const char* Heading;
};

TEST_F(HelpViewerTest, EveryTopicOpensWithItsHeadingAtTheTop)
{
    const TopicCase cases[] = {
        {0, "Kestrel Solitaire"}, {1005, "The Game Wizard"}, {1100, "Games made with the Game Wizard"},
        {1101, "Forty Thieves"},  {1102, "Indian"},          {1103, "Rank and File"},
        {1104, "Number Ten"},     {1105, "Maria"},           {1106, "Midshipman"},
        {1107, "Limited"},        {1108, "Little Kestrel"},  {1109, "Josephine"},
        {1110, "Congress"},       {1111, "Diplomat"},        {0, "Kestrel Solitaire"},
    };
    for (const TopicCase& c : cases) {
        SCOPED_TRACE(c.Topic);
        ShowHelpTopic(nullptr, Path, c.Topic);
        QTextBrowser* browser = HelpBrowser();
        ASSERT_NE(browser, nullptr);
        EXPECT_TRUE(browser->window()->isVisible());
        EXPECT_EQ(HelpShownTopic(), c.Topic);
        EXPECT_EQ(TopLineOfView(browser), QString::fromUtf8(c.Heading));
        EXPECT_FALSE(browser->toPlainText().contains(QStringLiteral("no page for topic")));
        // The reading position is at the heading too, where the keys and a screen reader go on from.
        EXPECT_EQ(browser->textCursor().block().text().trimmed(), QString::fromUtf8(c.Heading));
    }
}

// What a screen reader reads of the help window: a window, its page as text with line breaks where the page
// has its tables and paragraphs, read from the caret the keys move.
TEST_F(HelpViewerTest, AScreenReaderReadsThePageAsTextFromWhereItOpens)
{
    ShowHelpTopic(nullptr, Path, 1102);
    QTextBrowser* browser = HelpBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(browser->window()));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(browser->window());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Kestrel Solitaire Help"));
    EXPECT_EQ(QApplication::focusWidget(), browser) << "the keys read the page at once";

    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(browser);
    ASSERT_NE(page, nullptr);
    QAccessibleTextInterface* text = page->textInterface();
    ASSERT_NE(text, nullptr);
    const QString all = text->text(0, text->characterCount());
    // The page keeps its tables and paragraphs as characters of their own; none of them is read.
    ASSERT_TRUE(browser->document()->toRawText().contains(QChar(0xFDD0)));
    for (const QChar marker : {QChar(0xFDD0), QChar(0xFDD1), QChar(0x2029), QChar(0xFFFC)})
        EXPECT_FALSE(all.contains(marker)) << int(marker.unicode());
    EXPECT_EQ(all.size(), browser->document()->characterCount() - 1) << "a character for each of the page's";
    EXPECT_TRUE(all.contains(QStringLiteral("\nIndian\n")));
    int start = 0, end = 0;
    EXPECT_EQ(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end).trimmed(),
              QStringLiteral("Indian"));
    // Down moves the reading position on to the page below the heading.
    const int at = text->cursorPosition();
    QTest::keyClick(browser, Qt::Key_Down);
    EXPECT_GT(text->cursorPosition(), at);
    EXPECT_EQ(text->text(text->cursorPosition(), text->cursorPosition() + 1), all.mid(text->cursorPosition(), 1));
    // A line is a line of the page as laid out: the next Down says the rest of a long paragraph, not all of
    // it again.
    const QString paragraph = browser->textCursor().block().text();
    const QString line = text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end);
    ASSERT_TRUE(paragraph.startsWith(line.trimmed())) << line.toStdString();
    EXPECT_LT(line.trimmed().size(), paragraph.trimmed().size());
    const QString next = text->textAfterOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end);
    EXPECT_TRUE(paragraph.contains(next.trimmed())) << next.toStdString();
    EXPECT_EQ(start, browser->textCursor().block().position() + int(line.size()));
    // A link followed within the page takes the reading position with it.
    ShowHelpTopic(nullptr, Path, 0);
    ClickLink(browser, QStringLiteral("playing with the keyboard"));
    EXPECT_EQ(browser->textCursor().block().text().trimmed(), QStringLiteral("Playing with the keyboard"));
}

TEST_F(HelpViewerTest, OneNonModalWindowThatClosingOnlyHides)
{
    ShowHelpTopic(nullptr, Path, 1101);
    QTextBrowser* first = HelpBrowser();
    ASSERT_NE(first, nullptr);
    QWidget* window = first->window();
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestrel Solitaire Help"));
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    EXPECT_GE(window->width(), 560);
    EXPECT_GE(window->height(), 480);

    window->close();
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(HelpBrowser(), first);  // kept, not destroyed

    QWidget parent;
    ShowHelpTopic(&parent, Path, 1109);
    EXPECT_EQ(HelpBrowser(), first);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(HelpShownTopic(), 1109);
    EXPECT_EQ(TopLineOfView(first), QStringLiteral("Josephine"));
}

TEST_F(HelpViewerTest, ATopicTheFileLacksShowsTheContentsUnderANotice)
{
    ShowHelpTopic(nullptr, Path, 1112);
    QTextBrowser* browser = HelpBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(HelpShownTopic(), -1);
    EXPECT_EQ(browser->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(TopLineOfView(browser).startsWith(QStringLiteral("There is no page for topic 1112 in this help file,")))
        << TopLineOfView(browser).toStdString() << ": a Wizard game's topic never gets a page of its own";
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Forty Thieves")));  // the contents follow

    // A topic that exists takes the notice away again.
    ShowHelpTopic(nullptr, Path, 1107);
    EXPECT_EQ(HelpShownTopic(), 1107);
    EXPECT_EQ(TopLineOfView(browser), QStringLiteral("Limited"));
    EXPECT_FALSE(browser->toPlainText().contains(QStringLiteral("no page for topic")));
}

TEST_F(HelpViewerTest, LinksAndTheNavigationButtonsMoveThroughThePage)
{
    ShowHelpTopic(nullptr, Path, 0);
    QTextBrowser* browser = HelpBrowser();
    ASSERT_NE(browser, nullptr);
    QPushButton* back = WindowButton(browser, QStringLiteral("&Back"));
    QPushButton* forward = WindowButton(browser, QStringLiteral("&Forward"));
    QPushButton* contents = WindowButton(browser, QStringLiteral("&Contents"));
    ASSERT_TRUE(back && forward && contents);

    ClickLink(browser, QStringLiteral("Maria"));
    EXPECT_EQ(HelpShownTopic(), 1105);
    EXPECT_EQ(TopLineOfView(browser), QStringLiteral("Maria"));
    EXPECT_TRUE(back->isEnabled());

    ClickLink(browser, QStringLiteral("Contents"));  // the link at the end of the page
    EXPECT_EQ(HelpShownTopic(), 0);
    ClickLink(browser, QStringLiteral("the Game Wizard"));
    EXPECT_EQ(HelpShownTopic(), 1005);

    back->click();
    EXPECT_EQ(HelpShownTopic(), 0);
    back->click();
    EXPECT_EQ(HelpShownTopic(), 1105);  // where the reader left it, which is the link at its foot
    EXPECT_TRUE(forward->isEnabled());
    forward->click();
    forward->click();
    EXPECT_EQ(HelpShownTopic(), 1005);
    EXPECT_FALSE(forward->isEnabled());

    contents->click();
    EXPECT_EQ(HelpShownTopic(), 0);
    EXPECT_EQ(TopLineOfView(browser), QStringLiteral("Kestrel Solitaire"));
}

struct BrokenFileCase {
    const char* Name;
    const char* Contents;  // nullptr: nothing is created; "/": a folder is made under the name
    const char* Reason;
};

TEST_F(HelpViewerTest, AMissingOrUnusableFileIsExplainedWithItsPath)
{
    const BrokenFileCase cases[] = {
        {"missing", nullptr, "not found"},
        {"folder", "/", "folder"},
        {"empty", "  \n", "empty"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const BrokenFileCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = dir.filePath(QString::fromUtf8(c.Name) + QStringLiteral("/Kestri.hlp"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (c.Contents && QByteArray(c.Contents) == "/") {
            QDir().mkpath(path);
        } else if (c.Contents) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.Contents);
        }
        ShowHelpTopic(nullptr, path, 1101);
        QTextBrowser* browser = HelpBrowser();
        ASSERT_NE(browser, nullptr);
        EXPECT_TRUE(browser->window()->isVisible());
        EXPECT_EQ(HelpShownTopic(), -1);
        const QString text = browser->toPlainText();
        EXPECT_TRUE(text.contains(QStringLiteral("The help is not available")));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.Reason))) << text.toStdString();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path))) << text.toStdString();
    }

    // Once the file is back, the same window shows it.
    ShowHelpTopic(nullptr, Path, 1103);
    EXPECT_EQ(HelpShownTopic(), 1103);
    EXPECT_EQ(TopLineOfView(HelpBrowser()), QStringLiteral("Rank and File"));
}

TEST_F(HelpViewerTest, AFileWithoutAContentsAnchorStartsAtTheTopAndItsShortLastTopicStillOpensAtTheTop)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Kestri.hlp"));
    QByteArray html = "<html><body><h1>Our Help</h1>";
    for (int i = 0; i < 60; ++i)
        html += "<p>Something worth reading about patience, line " + QByteArray::number(i) + ".</p>";
    html += "<h2><a name='topic-1101'></a>Short Page</h2><p>One line.</p></body></html>";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(html);
    file.close();

    ShowHelpTopic(nullptr, path, 1101);
    QTextBrowser* browser = HelpBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(HelpShownTopic(), 1101);
    EXPECT_EQ(TopLineOfView(browser), QStringLiteral("Short Page"));

    ShowHelpTopic(nullptr, path, 0);
    EXPECT_EQ(HelpShownTopic(), 0);
    EXPECT_EQ(browser->verticalScrollBar()->value(), 0);
    EXPECT_EQ(TopLineOfView(browser), QStringLiteral("Our Help"));

    ShowHelpTopic(nullptr, path, 1102);
    EXPECT_EQ(HelpShownTopic(), -1);
    EXPECT_TRUE(
        TopLineOfView(browser).startsWith(QStringLiteral("There is no page for topic 1102 in this help file yet")));
}

// The plain text of one topic of the help file, from its anchor to the next one.
QString TopicText(const QString& html, int topic)
{
    const QString anchor = QStringLiteral("<a name=\"topic-%1\">").arg(topic);
    const int start = html.indexOf(anchor);
    if (start < 0) return {};
    int end = html.indexOf(QStringLiteral("<a name=\"topic-"), start + anchor.size());
    QString text = html.mid(start, end < 0 ? -1 : end - start);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.replace(tag, QStringLiteral(" ")).replace(blanks, QStringLiteral(" "));
}

TEST_F(HelpViewerTest, EachGamePageTellsTheLayoutAndRulesItIsDealtWith)
{
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    const char* building[] = {"Building down in the same suit", "Building down in alternate colours",
                              "Building down in the same colour", "Building down in any suit but the card's own",
                              "Building down regardless of suit"};
    for (int game = 1; game <= NumNamedGames; ++game) {
        const CatalogueEntry& entry = Catalogue()[game];
        const GameRules& r = entry.Rules;
        SCOPED_TRACE(entry.Name);
        const QString text = TopicText(html, 1100 + game);
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.startsWith(QStringLiteral(" ") + QString::fromUtf8(entry.Name)));

        const QString layout = QStringLiteral("Tableau %1 piles of %2 card").arg(r.NumTableaus).arg(r.NumCardsTab);
        EXPECT_TRUE(text.contains(layout)) << layout.toStdString();
        const QString stock = QStringLiteral("Stock %1 cards, turned one at a time onto the waste; no redeal")
                                  .arg(104 - r.NumTableaus * r.NumCardsTab);
        EXPECT_TRUE(text.contains(stock)) << stock.toStdString();
        if (r.NumFace == 0)
            EXPECT_FALSE(text.contains(QStringLiteral("face down")));
        else if (r.NumFace == 1)
            EXPECT_TRUE(text.contains(QStringLiteral("the bottom card of each is face down")));
        else
            EXPECT_TRUE(text.contains(QStringLiteral("the lowest %1 of each are face down").arg(r.NumFace)));
        EXPECT_TRUE(text.contains(QString::fromUtf8(building[r.TableauMethod])));
        EXPECT_EQ(text.contains(QStringLiteral("moves as a unit")), r.BlockMoving != 0);
        EXPECT_EQ(text.contains(QStringLiteral("Moving one card at a time")), r.BlockMoving == 0);
        EXPECT_TRUE(text.contains(QStringLiteral("all 104 cards")));
        EXPECT_TRUE(text.contains(QStringLiteral("Tip:")));
    }
}

}  // namespace
