#include "ui/helpviewer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextLayout>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "persistence/files.h"

namespace {

// A help file is a page of text; anything far bigger is not one, and reading it would stall the program.
constexpr qint64 MaxHelpFileBytes = 8 * 1024 * 1024;
// The same for a picture or a style sheet the page names, and for the size a picture unpacks to: a small
// file can hold a picture far too large to draw.
constexpr qint64 MaxHelpResourceBytes = 4 * 1024 * 1024;
constexpr qint64 MaxHelpImagePixels = 4096 * 4096;

// The name, within the help file's folder, of the file a resource address names; empty when it names
// anything else: another folder (also by way of ".."), an address that is not a local file, one with a
// query. Addresses arrive resolved against the page's base, the help file's folder.
QString HelpFolderFileName(const QString& folder, const QUrl& url)
{
    if (!url.isLocalFile() || url.hasQuery()) return {};
    const QString path = QDir::cleanPath(url.toLocalFile());
    const QFileInfo info(path);
    if (folder.isEmpty() || QDir::cleanPath(info.path()) != QDir::cleanPath(folder)) return {};
    const QString name = info.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return {};
    return name;
}

// What a picture the help may not show is drawn as: nothing (one transparent pixel). It has to be a
// picture: given none, the text document would go and read the file by its name itself.
QImage RefusedImage()
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

QImage DecodeHelpImage(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > MaxHelpImagePixels) return RefusedImage();
    const QImage image = reader.read();
    if (image.isNull() || qint64(image.width()) * image.height() > MaxHelpImagePixels) return RefusedImage();
    return image;
}

// A resource the help page names (a picture, a style sheet), loaded under the rules helpviewer.h states.
// Always a value, never an empty one: for an empty answer the text document would read the file
// itself, with none of these checks (and block on a named pipe, or fill the memory from /dev/zero).
QVariant LoadHelpResource(const QString& folder, int type, const QUrl& url)
{
    const bool image = type == QTextDocument::ImageResource;
    QByteArray bytes;
    bool loaded = false;
    if (const QString name = HelpFolderFileName(folder, url); !name.isEmpty()) {
        const int dir = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            // Never through a link: the file must be the folder's own.
            FileContents file =
                ReadRegularFile(QFile::encodeName(name).toStdString(), {dir, false, MaxHelpResourceBytes});
            close(dir);
            loaded = file.Result == FileRead::Read;
            if (loaded) bytes = QByteArray::fromStdString(file.Bytes);
        }
    }
    if (image) return loaded ? DecodeHelpImage(bytes) : RefusedImage();
    return loaded ? QString::fromUtf8(bytes) : QString(QLatin1String(""));
}

// The page view: a topic opened by number or by a link starts a little below the top edge, so its
// heading does not sit against the frame. Whatever the page names is loaded through LoadHelpResource.
// A topic's anchor's place in the page; -1 when the page has none of that name.
int AnchorPosition(const QTextDocument* document, const QString& name)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(name)) return it.fragment().position();
    return -1;
}

// The page view: a topic opened by number or by a link starts a little below the top edge, so its
// heading does not sit against the frame, and the reading position (the caret, which the keys move line by
// line) goes to the topic. Whatever the page names is loaded through LoadHelpResource.
class HelpPageBrowser : public QTextBrowser {
public:
    explicit HelpPageBrowser(QWidget* parent) : QTextBrowser(parent)
    {
        setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    }

    // The folder of the help file now shown: the one folder its pictures may come from.
    QString Folder;

    QVariant loadResource(int type, const QUrl& name) override { return LoadHelpResource(Folder, type, name); }

protected:
    void doSetSource(const QUrl& url, QTextDocument::ResourceType type) override
    {
        QTextBrowser::doSetSource(url, type);
        const int at = url.fragment().isEmpty() ? 0 : AnchorPosition(document(), url.fragment());
        if (at >= 0) {
            // The caret goes to the topic without moving the page the anchor has just been scrolled to.
            const int scrolled = verticalScrollBar()->value();
            QTextCursor caret(document());
            caret.setPosition(at);
            setTextCursor(caret);
            verticalScrollBar()->setValue(scrolled);
        }
        if (!url.fragment().isEmpty()) verticalScrollBar()->setValue(verticalScrollBar()->value() - HeadingClearance);
    }

private:
    static constexpr int HeadingClearance = 8;
};

// The page as a screen reader reads it: its text with a line break wherever the page has a paragraph or
// table boundary (the document keeps those as characters of its own, which a reader would spell out), and
// the caret, the selection and the place of each character as the browser has them.
class HelpPageAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit HelpPageAccessible(HelpPageBrowser* browser) : QAccessibleWidget(browser, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) return QStringLiteral("Help page");
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    QString text(int start, int end) const override
    {
        const QString& all = PlainText();
        start = std::clamp(start, 0, int(all.size()));
        end = std::clamp(end < 0 ? int(all.size()) : end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(PlainText().size()); }

    // A line is a line as the page is laid out, so that a reader going down by lines says each once.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        if (type != QAccessible::LineBoundary) return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
        LineAt(offset, start, end);
        return text(*start, *end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, type, start, end);
        LineAt(offset, start, end);
        if (*start == 0) {
            *end = 0;
            return {};
        }
        LineAt(*start - 1, start, end);
        return text(*start, *end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, type, start, end);
        LineAt(offset, start, end);
        if (*end >= characterCount()) {
            *start = *end = characterCount();
            return {};
        }
        LineAt(*end, start, end);
        return text(*start, *end);
    }

    int cursorPosition() const override { return Browser()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor caret = Browser()->textCursor();
        caret.setPosition(std::clamp(position, 0, characterCount()));
        Browser()->setTextCursor(caret);
    }
    void selection(int index, int* start, int* end) const override
    {
        const QTextCursor caret = Browser()->textCursor();
        *start = *end = 0;
        if (index != 0 || !caret.hasSelection()) return;
        *start = caret.selectionStart();
        *end = caret.selectionEnd();
    }
    int selectionCount() const override { return Browser()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override
    {
        QTextCursor caret = Browser()->textCursor();
        caret.clearSelection();
        Browser()->setTextCursor(caret);
    }
    void setSelection(int, int start, int end) override
    {
        QTextCursor caret(Browser()->document());
        caret.setPosition(std::clamp(start, 0, characterCount()));
        caret.setPosition(std::clamp(end, 0, characterCount()), QTextCursor::KeepAnchor);
        Browser()->setTextCursor(caret);
    }
    QRect characterRect(int offset) const override
    {
        QTextCursor at(Browser()->document());
        at.setPosition(std::clamp(offset, 0, characterCount()));
        QRect r = Browser()->cursorRect(at);
        const QString c = text(offset, offset + 1);
        r.setWidth(std::max(1, Browser()->fontMetrics().horizontalAdvance(c.isEmpty() ? QStringLiteral(" ") : c)));
        return QRect(Browser()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = Browser()->viewport()->mapFromGlobal(point);
        if (!Browser()->viewport()->rect().contains(local)) return -1;
        return Browser()->cursorForPosition(local).position();
    }
    void scrollToSubstring(int start, int end) override
    {
        setSelection(0, start, end);
        Browser()->ensureCursorVisible();
    }
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        (void)offset;
        return {};
    }

private:
    HelpPageBrowser* Browser() const { return static_cast<HelpPageBrowser*>(widget()); }

    // The laid-out line that holds the character at offset, with the line break that ends it.
    void LineAt(int offset, int* start, int* end) const
    {
        const int count = characterCount();
        offset = std::clamp(offset, 0, std::max(0, count - 1));
        const QTextBlock block = Browser()->document()->findBlock(offset);
        const QTextLayout* layout = block.isValid() ? block.layout() : nullptr;
        const QTextLine line = layout ? layout->lineForTextPosition(offset - block.position()) : QTextLine();
        if (!line.isValid()) {
            // A table's edge: a character of its own.
            *start = offset;
            *end = std::min(count, offset + 1);
            return;
        }
        *start = block.position() + line.textStart();
        const bool last = line.lineNumber() == layout->lineCount() - 1;
        *end = std::min(count, last ? block.position() + block.length() : *start + line.textLength());
    }

    // The page's characters, one for one, its boundaries read as line breaks; made again when the page changes.
    const QString& PlainText() const
    {
        const QTextDocument* document = Browser()->document();
        if (document != Seen || document->revision() != SeenRevision) {
            Text = document->toRawText();
            for (QChar& c : Text) {
                const char16_t u = c.unicode();
                if (u == 0x2029 || u == 0x2028 || u == 0xFDD0 || u == 0xFDD1) c = u'\n';
                if (u == 0xFFFC) c = u' ';
            }
            Seen = document;
            SeenRevision = document->revision();
        }
        return Text;
    }

    mutable const QTextDocument* Seen = nullptr;
    mutable int SeenRevision = -1;
    mutable QString Text;
};

QAccessibleInterface* HelpPageFactory(const QString&, QObject* object)
{
    auto* browser = dynamic_cast<HelpPageBrowser*>(object);
    return browser ? new HelpPageAccessible(browser) : nullptr;
}

// The one help window of the program and what it currently shows. Created on the first help request and
// kept (hidden when closed) until the program ends; the pointers clear themselves if Qt tears it down.
struct HelpWindowState {
    QPointer<QWidget> Window;
    QPointer<HelpPageBrowser> Browser;
    QPushButton* Back = nullptr;
    QPushButton* Forward = nullptr;
    QString Path;        // the help file the window was last asked to show
    QString LoadedHtml;  // the page text now in the browser, to avoid reloading (and losing history)
    bool FellBack = false;
    int Shown = -1;
    Dialogs* Boxes = nullptr;  // asks before a link leaves for the web; given with every help request
};

HelpWindowState& HelpState()
{
    static HelpWindowState state;
    return state;
}

// The text of the help file, or the reason there is none (Error not empty).
struct HelpFileText {
    QString Html;
    QString Error;
};

HelpFileText ReadHelpFile(const QString& path)
{
    // The file itself may be a link (an installation may keep it elsewhere); what it leads to must be a file.
    const FileContents file = ReadRegularFile(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString(),
                                              {AT_FDCWD, true, MaxHelpFileBytes});
    switch (file.Result) {
    case FileRead::Read: break;
    case FileRead::Missing: return {{}, QStringLiteral("The help file was not found.")};
    case FileRead::Folder: return {{}, QStringLiteral("The help file's name belongs to a folder, not to a file.")};
    case FileRead::NotAFile:
        return {{}, QStringLiteral("The help file's name belongs to a device or a named pipe, not to a file.")};
    case FileRead::TooLarge: return {{}, QStringLiteral("The file is far too large to be the help file.")};
    case FileRead::Failed:
        return {{},
                QStringLiteral("The help file could not be read (%1).")
                    .arg(QString::fromLocal8Bit(std::strerror(file.Error)))};
    }
    QStringDecoder decode(QStringDecoder::Utf8);
    QString html = decode(QByteArrayView(file.Bytes.data(), qsizetype(file.Bytes.size())));
    if (html.trimmed().isEmpty()) return {{}, QStringLiteral("The help file is empty.")};
    return {html, {}};
}

// A link out of the help to the web opens in the player's browser, but only once the player has seen the
// address and said yes: the help file may have been edited by someone else.
void OpenWebLink(QWidget* window, const QUrl& url)
{
    Dialogs& boxes = HelpState().Boxes ? *HelpState().Boxes : QtDialogs();
    const QString text = QStringLiteral(
                             "This link leads out of the help to a page on the internet:\n\n%1\n\n"
                             "Open it in your web browser?")
                             .arg(url.toString(QUrl::FullyEncoded));
    const BoxRequest question{text, QStringLiteral("Kestrel Solitaire Help"), BoxIcon::Question, BoxButtons::YesNo};
    if (boxes.Message(window, question) == BoxAnswer::Yes) QDesktopServices::openUrl(url);
}

QString TopicAnchor(int topic) { return QStringLiteral("topic-%1").arg(topic); }

bool HasTopic(const QString& html, int topic)
{
    if (topic < 0) return false;
    const QRegularExpression anchor(QStringLiteral(R"(<a\s[^>]*\bname\s*=\s*["']?%1(?![0-9]))").arg(TopicAnchor(topic)),
                                    QRegularExpression::CaseInsensitiveOption);
    return anchor.match(html).hasMatch();
}

// Puts a block of HTML at the very top of the page, just inside <body> when there is one.
QString InsertAtTop(const QString& html, const QString& block)
{
    static const QRegularExpression body(QStringLiteral(R"(<body\b[^>]*>)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = body.match(html);
    QString result = html;
    result.insert(match.hasMatch() ? match.capturedEnd() : 0, block);
    return result;
}

QString NoPageNotice(int topic)
{
    // A Wizard game's topic never gets a page of its own ("yet" would promise one); any other may, in a newer file.
    const bool wizardGame = topic > 1111 && topic < 1200;
    QString text = QStringLiteral(
                       "<table width=\"100%\" cellpadding=\"8\" cellspacing=\"0\" border=\"1\" "
                       "style=\"border-color:#c9a227; border-style:solid; background-color:#fff6d5;\">"
                       "<tr><td><b>There is no page for topic %1 in this help file%2</b>, so the contents "
                       "are shown instead.")
                       .arg(topic)
                       .arg(wizardGame ? QString() : QStringLiteral(" yet"));
    if (wizardGame)
        text += QStringLiteral(
            " Games saved from the Game Wizard have no pages of their own: <b>Properties...</b> in the "
            "table's Game menu shows the rules of the game you are playing, and "
            "<a href=\"#topic-1100\">Games made with the Game Wizard</a> tells how such a game is played.");
    text += QStringLiteral("</td></tr></table>");
    return text;
}

QString ErrorPage(const QString& path, const QString& reason)
{
    return QStringLiteral(
               "<h2>The help is not available</h2>"
               "<p><b>%1</b></p>"
               "<p>Kestrel Solitaire looks for its help in this file:</p>"
               "<p style=\"margin-left:16px;\"><tt>%2</tt></p>"
               "<p>The help file, Kestri.hlp, comes with the program and belongs in that folder. "
               "Put it back there and press <b>Contents</b> to try again.</p>")
        .arg(reason.toHtmlEscaped(), QDir::toNativeSeparators(path).toHtmlEscaped());
}

// Lets the last topic of the page scroll up to the top of the window like every other one.
void PadPageBottom(QTextBrowser* browser)
{
    QTextFrame* root = browser->document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    const int pad = std::max(browser->viewport()->height(), 200);
    if (format.bottomMargin() != pad) {
        format.setBottomMargin(pad);
        root->setFrameFormat(format);
    }
}

int TopicOfUrl(const QUrl& url)
{
    static const QRegularExpression topic(QStringLiteral(R"(^topic-([0-9]{1,6})$)"));
    const QRegularExpressionMatch match = topic.match(url.fragment());
    if (match.hasMatch()) return match.captured(1).toInt();
    return HelpState().FellBack ? -1 : 0;
}

void PlaceWindow(QWidget* window, QWidget* parent)
{
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QPoint centre = parent ? parent->window()->frameGeometry().center() : available.center();
    // No taller or wider than the screen's free part, with a frame like the window it is opened from.
    const QWidget* framed = parent ? parent->window() : nullptr;
    const QSize frameExtra = framed ? framed->frameGeometry().size() - framed->geometry().size() : QSize(0, 0);
    window->resize(window->size().boundedTo(available.size() - frameExtra));
    QRect frame(QPoint(0, 0), window->size() + frameExtra);
    frame.moveCenter(centre);
    frame.moveRight(std::min(frame.right(), available.right()));
    frame.moveBottom(std::min(frame.bottom(), available.bottom()));
    frame.moveLeft(std::max(frame.left(), available.left()));
    frame.moveTop(std::max(frame.top(), available.top()));
    window->move(frame.topLeft());
}

void CreateHelpWindow(QWidget* parent)
{
    HelpWindowState& state = HelpState();
    static const bool readable = [] {
        QAccessible::installFactory(HelpPageFactory);
        return true;
    }();
    (void)readable;
    // A main window of its own, so that a screen reader knows it for a window.
    auto* window = new QMainWindow(nullptr);
    window->setWindowTitle(QStringLiteral("Kestrel Solitaire Help"));
    window->setAttribute(Qt::WA_QuitOnClose, false);  // an open help window never keeps the program alive
    window->resize(640, 560);
    auto* page = new QWidget(window);
    window->setCentralWidget(page);

    auto* contents = new QPushButton(QStringLiteral("&Contents"), page);
    auto* back = new QPushButton(QStringLiteral("&Back"), page);
    auto* forward = new QPushButton(QStringLiteral("&Forward"), page);
    back->setEnabled(false);
    forward->setEnabled(false);
    for (QPushButton* button : {contents, back, forward}) button->setAutoDefault(false);

    auto* browser = new HelpPageBrowser(page);
    browser->setOpenLinks(false);  // links are followed below: inside the page only
    browser->document()->setDocumentMargin(14);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(buttons);
    layout->addWidget(browser);

    QObject::connect(contents, &QPushButton::clicked, window, [window] {
        ShowHelpTopic(window, HelpState().Path, 0, HelpState().Boxes ? *HelpState().Boxes : QtDialogs());
    });
    QObject::connect(back, &QPushButton::clicked, browser, &QTextBrowser::backward);
    QObject::connect(forward, &QPushButton::clicked, browser, &QTextBrowser::forward);
    QObject::connect(browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    QObject::connect(browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    QObject::connect(browser, &QTextBrowser::sourceChanged, window,
                     [](const QUrl& url) { HelpState().Shown = TopicOfUrl(url); });
    // Links move within the page; a web address is offered to the browser; any other link (another file,
    // another scheme) leads nowhere.
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [browser, window](const QUrl& url) {
        if (url.isRelative() && url.path().isEmpty() && url.hasFragment())
            browser->setSource(url);
        else if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            OpenWebLink(window, url);
    });
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(close, &QShortcut::activated, window, &QWidget::close);

    PlaceWindow(window, parent);
    state.Window = window;
    state.Browser = browser;
    state.Back = back;
    state.Forward = forward;
    state.LoadedHtml.clear();
}

// Replaces the page in the browser; the history of the old page means nothing in the new one.
void LoadPage(HelpPageBrowser* browser, const QString& html, const QString& path)
{
    HelpWindowState& state = HelpState();
    const QString folder = QFileInfo(path).absolutePath();
    if (state.LoadedHtml == html && !html.isEmpty() && browser->Folder == folder) return;
    browser->clearHistory();
    browser->Folder = folder;
    browser->document()->setBaseUrl(QUrl::fromLocalFile(folder + QLatin1Char('/')));
    browser->setHtml(html);
    state.LoadedHtml = html;
    state.Back->setEnabled(false);
    state.Forward->setEnabled(false);
}

}  // namespace

void ShowHelpTopic(QWidget* parent, const QString& helpPath, int topic, Dialogs& boxes)
{
    HelpWindowState& state = HelpState();
    if (!state.Window || !state.Browser) CreateHelpWindow(parent);
    QWidget* window = state.Window;
    HelpPageBrowser* browser = state.Browser;
    state.Path = helpPath;
    state.Boxes = &boxes;

    // Shown before the page is set: the browser only scrolls to an anchor once it is visible and laid out.
    if (window->isVisible() && !window->isActiveWindow()) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
    }
    window->show();
    window->activateWindow();
    // The keys and a screen reader read the page from where it opens.
    browser->setFocus();

    const HelpFileText file = ReadHelpFile(helpPath);
    if (!file.Error.isEmpty()) {
        state.FellBack = true;
        LoadPage(browser, ErrorPage(helpPath, file.Error), helpPath);
        state.Shown = -1;
        browser->verticalScrollBar()->setValue(0);
        return;
    }

    const bool found = HasTopic(file.Html, topic);
    const bool contentsAnchor = HasTopic(file.Html, 0);
    state.FellBack = !found && topic != 0;
    LoadPage(browser, state.FellBack ? InsertAtTop(file.Html, NoPageNotice(topic)) : file.Html, helpPath);
    PadPageBottom(browser);

    // The contents are the top of the page when the file has no anchor of its own for them; a fallback
    // always shows the very top, where the notice is.
    QUrl target;
    if (found)
        target.setFragment(TopicAnchor(topic));
    else if (!state.FellBack && contentsAnchor)
        target.setFragment(TopicAnchor(0));
    else
        target.setFragment(QString(""));
    browser->setSource(target, QTextDocument::HtmlResource);  // scrolls even when it is the page shown
    state.Shown = found ? topic : (state.FellBack ? -1 : 0);
}

QTextBrowser* HelpBrowser() { return HelpState().Browser; }

int HelpShownTopic() { return HelpState().Browser ? HelpState().Shown : -1; }
