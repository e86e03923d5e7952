#pragma once
// Driving the help window's browser as a player does, for the tests of the help window.

#include <gtest/gtest.h>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

namespace helpbrowser {

// Clicks the first link of the page whose text is exactly `text`.
inline void ClickLink(QTextBrowser* browser, const QString& text)
{
    QTextCursor found(browser->document());
    do {
        found = browser->document()->find(text, found, QTextDocument::FindCaseSensitively);
    } while (!found.isNull() && found.charFormat().anchorHref().isEmpty());
    ASSERT_FALSE(found.isNull()) << "no link " << text.toStdString();
    QTextCursor inside = found;
    inside.setPosition(found.selectionStart() + 1);
    browser->setTextCursor(inside);
    browser->ensureCursorVisible();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(inside).center());
}

}  // namespace helpbrowser
