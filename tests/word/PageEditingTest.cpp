/*
 * Checks the page editor from end to end, editing pages in a live engine and reading back the
 * saved MHT archives. A typical test opens or creates a page in the lection directory, changes it
 * through keys, toolbar actions or direct calls to the window, saves with Ctrl+S, then parses the
 * file and often shows it in the viewer as well. Edits reach the page asynchronously, so steps are
 * parted by waits on the page, on the editing state or on stateChanged; without them the next step
 * could act on an older caret or selection.
 */
#include "EditorTesting.h"
#include "core/Error.h"
#include "engine/PageEditorSession.h"
#include "engine/PageEditorWindow.h"
#include "platform/mht/MhtArchive.h"
#include "tests/browser/ArchiveSamples.h"
#include "tests/support/CountingServer.h"
#include "tests/support/Files.h"
#include "tests/support/Printers.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWebEngineView>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

using namespace editing;

// GoogleTest builds a new fixture for each test, so directory, questions, errors and answers start
// fresh. The editor session belongs to the process, and what a test leaves open there is closed by
// EditorTest's destructor.
class PageEditingTest : public ::testing::Test, public EditorTest {
protected:
    // A page opened the way the lectures window's double click opens it.
    PageEditorWindow* open(const QString& file) {
        std::unique_ptr<WordApplication> word = this->word();
        word->setVisible(true);
        word->documents().open(file);
        word->activeWindowZoom().setPercentage(75);
        // The active window is taken to be the one just opened, so this has to follow the open
        // call directly, above all when a test has several windows.
        PageEditorWindow* window = PageEditorSession::instance().activeWindow();
        return waitUntilReady(window) ? window : nullptr;
    }

    // A new lecture page the way "Добавить" makes one, once its page is ready.
    PageEditorWindow* addLecture(const QString& title, const QString& file) {
        addLecturePage(title, file);
        PageEditorWindow* window = PageEditorSession::instance().activeWindow();
        return waitUntilReady(window) ? window : nullptr;
    }

    // Finds an action by its visible Russian label, so renaming a label breaks the tests that use
    // it. An unknown label fails the test and gives null.
    static QAction* action(PageEditorWindow* window, const QString& text) {
        for (QAction* candidate : window->findChildren<QAction*>()) {
            if (candidate->text() == text) {
                return candidate;
            }
        }
        ADD_FAILURE() << "no action " << text.toStdString();
        return nullptr;
    }

    // Triggers the action and waits until the page has reported a change.
    static void trigger(PageEditorWindow* window, const QString& text) {
        // Read before triggering, so a change reported while trigger() is still running counts
        // too.
        const int changes = window->editingState().value(QStringLiteral("changes")).toInt();
        QAction* triggered = action(window, text);
        // ASSERT leaves this function and not the calling test, which goes on to its next step.
        ASSERT_TRUE(triggered->isEnabled()) << text.toStdString();
        triggered->trigger();
        EXPECT_TRUE(waitUntil([&] {
            return window->editingState().value(QStringLiteral("changes")).toInt() > changes;
        })) << text.toStdString();
    }

    // An archive that cannot be parsed gives an empty string. A check that something is absent
    // would pass on it, so such checks need one for something present beside them.
    static QString savedPage(const QString& file) {
        const std::optional<MhtDocument> page = parseMht(fileContents(file), nullptr);
        return page ? page->html : QString();
    }
};

// A Word page with a picture, opened, a word made bold and saved: the viewer still shows its pictures
// and style sheet, and every part but the page is as Word wrote it.
TEST_F(PageEditingTest, WordPageWithAWordMadeBoldKeepsItsOtherPartsByteForByte) {
    const QString file = writeFile(QDir(lection()).filePath(QStringLiteral("0.mht")), samples::wordPage());
    PageEditorWindow* window = open(file);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(select(window, QStringLiteral("основы")));
    pressKey(window, Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return bodyHtml(window).contains(QStringLiteral("<b>основы</b>")); }))
        << bodyHtml(window).toStdString();
    // The modified flag follows the page's own report of the change, so it is waited for rather
    // than read at once.
    EXPECT_TRUE(waitUntil([&] { return window->isWindowModified(); }));
    pressKey(window, Qt::Key_End, Qt::ControlModifier);
    // The key reaches the page by another road than the picture's command: wait until it has moved
    // the caret off the bold word, or the picture could take the word's place.
    ASSERT_TRUE(waitUntil([&] {
        return evaluate(window->view()->page(), QStringLiteral("window.getSelection().isCollapsed")).toBool();
    }));
    // Set up after the bold command and the caret move have been waited for, and before the
    // insertion whose report it is to catch.
    QSignalSpy changed(window, &PageEditorWindow::stateChanged);
    window->insertPicture(writeFile(path(QStringLiteral("новый.png")), samples::picture(QSize(9, 4))));
    ASSERT_TRUE(changed.wait(engineTimeout));
    ASSERT_TRUE(saveByKeyboard(window));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(window->statusText(), QStringLiteral("Страница сохранена: ") + QDir::toNativeSeparators(file));

    const QByteArray saved = fileContents(file);
    // Pieces are compared raw, not as parsed parts, so a change in a part's headers or encoding
    // would show as well as one in its content.
    const QList<QByteArray> before = rawPieces(samples::wordPage());
    const QList<QByteArray> after = rawPieces(saved);
    ASSERT_EQ(after.size(), before.size() + 1) << "one part more, the new picture";
    EXPECT_EQ(after.first(), before.first());
    EXPECT_NE(after.at(1), before.at(1)) << "the page";
    // Piece 1 is the page, and the new picture goes in just before the last piece. With 6 pieces
    // before, 2 to 4 are compared here, the picture is at 5, and the old last piece, 5, is now at
    // 6.
    for (qsizetype i = 2; i + 1 < before.size(); ++i) {
        EXPECT_EQ(after.at(i), before.at(i)) << "part " << i;
    }
    EXPECT_TRUE(after.at(before.size() - 1)
                    .contains("Content-Location: file:///C:/Lectures/lecture_files/image004.png\r\n"))
        << "beside Word's pictures, numbered after them";
    EXPECT_EQ(after.last(), before.last());

    const QString html = savedPage(file);
    EXPECT_TRUE(html.contains(QStringLiteral("<b>основы</b>"))) << html.toStdString();
    // This reference is absolute and the next one relative: each has to come back in the form it
    // had, not in one common form.
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"file:///C:/Lectures/lecture_files/image002.png\"")))
        << "served references turn back into the archive's locations";
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"lecture_files/image001.png\"")));
    // The addresses by which the editor serves a page, and the attribute that makes it editable,
    // belong to the session and must not get into the file.
    EXPECT_FALSE(html.contains(QStringLiteral("larventa:")));
    EXPECT_FALSE(html.contains(QStringLiteral("/~cid/")));
    EXPECT_FALSE(html.contains(QStringLiteral("contenteditable")));

    const QJsonObject shown = showInViewer(file);
    EXPECT_TRUE(shown.value(QLatin1String("text")).toString().contains(samples::wordPageText()));
    // 7, 5 and 3 are the page's own pictures and 9 is the new one, 9 by 4 pixels. Its place at the
    // end shows that it went in at the caret after Ctrl+End.
    EXPECT_EQ(shown.value(QLatin1String("widths")).toArray(), (QJsonArray{7, 5, 3, 9}));
    EXPECT_EQ(shown.value(QLatin1String("margin")).toString(), QStringLiteral("37px"));
}

// What Word writes that a browser's DOM does not keep as such comes back as Word wrote it.
TEST_F(PageEditingTest, WordMarkupTheEngineRewritesIsRestoredOnSave) {
    MhtDocument word;
    word.location = QStringLiteral("file:///C:/Lectures/vml.htm");
    // An HTML parser turns a bare <![if !vml]> into an ordinary comment and quotes attribute
    // values, so the saved text cannot simply be the engine's serialization of the DOM.
    word.html = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"
        "<html xmlns:v=\"urn:schemas-microsoft-com:vml\" "
        "xmlns:o=\"urn:schemas-microsoft-com:office:office\">\n"
        "<head><meta http-equiv=Content-Type content=\"text/html; charset=windows-1251\">\n"
        "<!--[if gte mso 9]><xml><o:shapedefaults v:ext=\"edit\" spidmax=\"1026\"/></xml><![endif]-->\n"
        "</head>\n<body lang=RU>\n<p class=MsoNormal id=first>Рисунок:<o:p></o:p></p>\n"
        "<p class=MsoNormal><!--[if gte vml 1]><v:imagedata src=\"vml_files/image001.png\" o:title=\"\"/>"
        "<![endif]--><![if !vml]><img width=7 height=4 src=\"vml_files/image001.png\" "
        "v:shapes=\"_x0000_i1025\">"
        "<![endif]></p>\n</body>\n</html>\n");
    // The location is what the relative src "vml_files/image001.png" gives when resolved against
    // the page's own location, which is how the picture is found.
    word.resources = {{QStringLiteral("file:///C:/Lectures/vml_files/image001.png"),
                       QStringLiteral("image/png"), samples::picture(QSize(7, 4)), QString()}};
    const QString file = writeFile(QDir(lection()).filePath(QStringLiteral("1.mht")), composeMht(word));
    PageEditorWindow* window = open(file);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(select(window, QStringLiteral("Рисунок")));
    trigger(window, QStringLiteral("Курсив"));
    // Enter copies the paragraph's id into the new paragraph.
    ASSERT_TRUE(select(window, QStringLiteral(":")));
    // Right collapses the selection to its end, which puts the caret just after the colon, so that
    // Return does not replace the colon.
    pressKey(window, Qt::Key_Right);
    pressKey(window, Qt::Key_Return);
    ASSERT_TRUE(typeInto(window, QStringLiteral("подпись")));
    ASSERT_TRUE(saveByKeyboard(window));

    const QString html = savedPage(file);
    // The doctype's name comes back in lower case, "html" for "HTML", while its public identifier
    // is kept as written.
    EXPECT_TRUE(
        html.startsWith(QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n")))
        << html.left(200).toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<i>Рисунок</i>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<![if !vml]><img")));
    // The closing mark has to follow the picture's tag directly, as in the source, or the
    // conditional pair would enclose something else.
    EXPECT_TRUE(html.contains(QStringLiteral("_x0000_i1025\"><![endif]>")));
    EXPECT_TRUE(
        html.contains(QStringLiteral("<!--[if gte vml 1]><v:imagedata src=\"vml_files/image001.png\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("<!--[if gte mso 9]><xml><o:shapedefaults")));
    EXPECT_TRUE(html.contains(QStringLiteral("<o:p></o:p>")));
    // The new paragraph took over the id, and the saved page must hold it once, since an id is to
    // be unique in a document.
    EXPECT_EQ(html.count(QStringLiteral("id=\"first\"")), 1) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("подпись")));
    // One width, not two: the v:imagedata stands inside a comment for the engine, so the img alone
    // counts as a picture.
    EXPECT_EQ(showInViewer(file).value(QLatin1String("widths")).toArray(), (QJsonArray{7}));
}

TEST_F(PageEditingTest, ToolbarFormatsTheSelectionAndUndoTakesItBack) {
    PageEditorWindow* window = addLecture(QStringLiteral("Тема лекции"), QStringLiteral("0.mht"));
    ASSERT_NE(window, nullptr);
    // Each case gives the action's label, the markup expected and the key in the editing state.
    // The key is empty for headings, whose checked state is not looked at. The selection is the
    // word "Тема": character formats wrap that word, while headings and lists take in the whole
    // paragraph.
    const struct {
        QString action;
        QString markup;
        QString checked;
    } cases[] = {
        {QStringLiteral("Полужирный"), QStringLiteral("<b>Тема</b>"), QStringLiteral("bold")},
        {QStringLiteral("Курсив"), QStringLiteral("<i>Тема</i>"), QStringLiteral("italic")},
        {QStringLiteral("Подчёркнутый"), QStringLiteral("<u>Тема</u>"), QStringLiteral("underline")},
        {QStringLiteral("Заголовок 1"), QStringLiteral("<h1>Тема лекции</h1>"), QString()},
        {QStringLiteral("Заголовок 2"), QStringLiteral("<h2>Тема лекции</h2>"), QString()},
        {QStringLiteral("Маркированный список"), QStringLiteral("<ul><li>Тема лекции</li></ul>"),
         QStringLiteral("unorderedList")},
        {QStringLiteral("Нумерованный список"), QStringLiteral("<ol><li>Тема лекции</li></ol>"),
         QStringLiteral("orderedList")},
    };
    for (const auto& test : cases) {
        // Selected anew for each case, since the commands and undo before it rebuild the text
        // nodes that the old selection pointed to.
        ASSERT_TRUE(select(window, QStringLiteral("Тема")));
        trigger(window, test.action);
        EXPECT_TRUE(bodyHtml(window).contains(test.markup))
            << test.action.toStdString() << ": " << bodyHtml(window).toStdString();
        if (!test.checked.isEmpty()) {
            EXPECT_TRUE(window->editingState().value(test.checked).toBool()) << test.action.toStdString();
            EXPECT_TRUE(action(window, test.action)->isChecked()) << test.action.toStdString();
        }
        // Undo brings back the plain title, which the next case needs: without it the formats
        // would pile up and the exact markup would no longer match.
        trigger(window, QStringLiteral("Отменить"));
        EXPECT_FALSE(bodyHtml(window).contains(test.markup)) << test.action.toStdString() << " undone";
        EXPECT_TRUE(bodyHtml(window).contains(QStringLiteral("Тема лекции"))) << test.action.toStdString();
    }
    // Redo repeats what was undone last, the numbered list of the final case, so adding a case at
    // the end of the table changes what to expect here.
    trigger(window, QStringLiteral("Повторить"));
    EXPECT_TRUE(bodyHtml(window).contains(QStringLiteral("<ol><li>Тема лекции</li></ol>")));
    // Back to the plain title for the steps that follow.
    trigger(window, QStringLiteral("Отменить"));

    // Every button says in Russian what it does, to a screen reader too.
    static const QRegularExpression russian(QStringLiteral("^[А-ЯЁ][а-яё ]+"));
    for (QToolButton* button : window->findChild<QToolBar*>()->findChildren<QToolButton*>()) {
        // A toolbar has tool buttons of its own, such as the one that opens its overflow, and
        // these carry no action whose name could be checked.
        if (!button->defaultAction()) {
            continue;
        }
        EXPECT_TRUE(russian.match(button->accessibleName()).hasMatch()) << button->text().toStdString();
        EXPECT_TRUE(russian.match(button->toolTip()).hasMatch()) << button->toolTip().toStdString();
    }
    EXPECT_EQ(action(window, QStringLiteral("Полужирный"))->toolTip(), QStringLiteral("Полужирный (Ctrl+B)"));

    auto* style = window->findChild<QComboBox*>(QStringLiteral("blockStyle"));
    ASSERT_NE(style, nullptr);
    ASSERT_TRUE(select(window, QStringLiteral("Тема")));
    QSignalSpy changed(window, &PageEditorWindow::stateChanged);
    // Emits the signal a user's pick would send; setCurrentIndex would not emit it.
    style->activated(2);
    ASSERT_TRUE(changed.wait(engineTimeout));
    EXPECT_TRUE(bodyHtml(window).contains(QStringLiteral("<h2>Тема лекции</h2>")))
        << bodyHtml(window).toStdString();
    // Emitting activated does not itself move the box, so index 2 here means that the editor has
    // set it.
    EXPECT_EQ(style->currentIndex(), 2);

    // A list made out of a paragraph stands inside it in the engine; the saved page has it outside.
    ASSERT_TRUE(select(window, QStringLiteral("Тема")));
    // The paragraph is still a second-level heading from the step above. It has to be plain text
    // again for the list to be made out of a paragraph.
    trigger(window, QStringLiteral("Обычный текст"));
    ASSERT_TRUE(select(window, QStringLiteral("Тема")));
    trigger(window, QStringLiteral("Маркированный список"));
    ASSERT_TRUE(saveByKeyboard(window));
    const QString html = savedPage(QDir(lection()).filePath(QStringLiteral("0.mht")));
    EXPECT_TRUE(html.contains(QStringLiteral("<ul><li>Тема лекции</li></ul>"))) << html.toStdString();
    // A parser closes an open paragraph when it meets a list, so markup of this form would not be
    // read back as it was written.
    EXPECT_FALSE(html.contains(QStringLiteral("<p><ul>")));
}

// Tried as a new user would: two paragraphs under a heading, a list, a table and a picture.
TEST_F(PageEditingTest, NewPageWithHeadingListTableAndPictureShowsInTheViewer) {
    PageEditorWindow* window = addLecture(QStringLiteral("Введение"), QStringLiteral("3.mht"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(select(window, QStringLiteral("Введение")));
    trigger(window, QStringLiteral("Заголовок 1"));
    // Drops the selection and goes to the end of the heading, or Return would replace the selected
    // title.
    pressKey(window, Qt::Key_End);
    ASSERT_TRUE(pressEditingKey(window, Qt::Key_Return));
    ASSERT_TRUE(typeInto(window, QStringLiteral("Первый абзац о предмете курса.")));
    ASSERT_TRUE(pressEditingKey(window, Qt::Key_Return));
    ASSERT_TRUE(typeInto(window, QStringLiteral("Второй абзац: что нужно знать.")));
    ASSERT_TRUE(pressEditingKey(window, Qt::Key_Return));
    trigger(window, QStringLiteral("Маркированный список"));
    ASSERT_TRUE(typeInto(window, QStringLiteral("пункт один")));
    ASSERT_TRUE(pressEditingKey(window, Qt::Key_Return));
    ASSERT_TRUE(typeInto(window, QStringLiteral("пункт два")));
    // This Return opens an empty item, and the next one, pressed in that empty item, ends the
    // list, so the table goes in below it.
    ASSERT_TRUE(pressEditingKey(window, Qt::Key_Return));
    ASSERT_TRUE(pressEditingKey(window, Qt::Key_Return));
    // One spy serves the table and both pictures: wait() asks for a new emission each time, so
    // earlier ones do not satisfy it.
    QSignalSpy changed(window, &PageEditorWindow::stateChanged);
    window->insertTable(2, 3);
    ASSERT_TRUE(changed.wait(engineTimeout));
    // The caret is in the first cell, and Tab goes on to the next one, as in a word processor. The
    // engine moves the caret into the table a moment after the table appears.
    const auto inTable = [&] { return window->editingState().value(QStringLiteral("inTable")).toBool(); };
    ASSERT_TRUE(waitUntil(inTable));
    ASSERT_TRUE(typeInto(window, QStringLiteral("Язык")));
    pressKey(window, Qt::Key_Tab);
    // Tab moves the caret with a script of the editor's: type on only once it stands in the next cell.
    ASSERT_TRUE(waitUntil([&] {
        // The anchor is either a text node or an element, and closest() exists on elements, hence
        // the step to the parent. cellIndex counts from 0, so 1 is the second cell; -1 means that
        // the caret is outside any cell.
        return evaluate(window->view()->page(),
                        QStringLiteral("(function () { var node = document.getSelection().anchorNode;"
                                       " var cell = node && (node.nodeType === 1 ? node : node.parentElement)"
                                       ".closest('td'); return cell ? cell.cellIndex : -1; })()"))
                   .toInt() == 1;
    }));
    ASSERT_TRUE(typeInto(window, QStringLiteral("Год")));
    // Shows that each word went into its own cell. The third cell, untouched, reads as a line
    // break and not as an empty string.
    EXPECT_EQ(
        evaluate(window->view()->page(), QStringLiteral("Array.from(document.querySelector('table').rows[0]"
                                                        ".cells, function (c) { return c.innerText; })"))
            .toStringList(),
        (QStringList{QStringLiteral("Язык"), QStringLiteral("Год"), QStringLiteral("\n")}));
    pressKey(window, Qt::Key_End, Qt::ControlModifier);
    // The first picture is a small PNG, which should go in unchanged. The second is a wide BMP,
    // which calls for both conversion and scaling.
    const QString drawing =
        writeFile(path(QStringLiteral("схема.png")), samples::picture(QSize(30, 20), Qt::darkRed, "PNG"));
    window->insertPicture(drawing);
    ASSERT_TRUE(changed.wait(engineTimeout));
    const QString photo =
        writeFile(path(QStringLiteral("фото.bmp")), samples::picture(QSize(900, 300), Qt::darkRed, "BMP"));
    window->insertPicture(photo);
    ASSERT_TRUE(changed.wait(engineTimeout));
    ASSERT_TRUE(saveByKeyboard(window));

    const QString file = QDir(lection()).filePath(QStringLiteral("3.mht"));
    const std::optional<MhtDocument> page = parseMht(fileContents(file), nullptr);
    ASSERT_TRUE(page.has_value());
    ASSERT_EQ(page->resources.size(), 2) << page->html.toStdString();
    // A page saved as 3.mht keeps its pictures under 3_files beside it. The address is fully
    // encoded because part locations are URLs, and the name of the directory may hold characters
    // that need escaping.
    const QString folder = QUrl::fromLocalFile(QDir(lection()).filePath(QStringLiteral("3_files/")))
                               .toString(QUrl::FullyEncoded);
    EXPECT_EQ(page->resources.at(0).location, folder + QStringLiteral("image001.png"));
    // A PNG is stored byte for byte, not decoded and written again.
    EXPECT_EQ(page->resources.at(0).data, fileContents(drawing));
    EXPECT_EQ(page->resources.at(1).location, folder + QStringLiteral("image002.png"))
        << "a BMP goes in as PNG";
    EXPECT_EQ(page->resources.at(1).contentType, QStringLiteral("image/png"));
    // The width is brought down from 900 to 640 and the height keeps the proportion: 300 * 640 /
    // 900 is 213.3, written as 213.
    EXPECT_TRUE(
        page->html.contains(QStringLiteral("src=\"3_files/image002.png\" width=\"640\" height=\"213\"")))
        << "a wide picture is scaled to the page: " << page->html.toStdString();

    const QJsonObject shown = showInViewer(file);
    const QString text = shown.value(QLatin1String("text")).toString();
    for (const QString& part : {QStringLiteral("Введение"), QStringLiteral("Первый абзац о предмете курса."),
                                QStringLiteral("Второй абзац: что нужно знать."),
                                QStringLiteral("пункт один"), QStringLiteral("пункт два")}) {
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
    }
    // The second width is 900 and not 640: scaling is done by the attributes alone, and the stored
    // picture keeps all its pixels.
    EXPECT_EQ(shown.value(QLatin1String("widths")).toArray(), (QJsonArray{30, 900}));
    // One table, with 2 rows and 3 cells in the first, as insertTable(2, 3) was asked for.
    EXPECT_EQ(shown.value(QLatin1String("tables")).toArray(), (QJsonArray{QJsonArray{2, 3}}));
    EXPECT_TRUE(page->html.contains(QStringLiteral("<h1>Введение</h1>")));
    EXPECT_TRUE(page->html.contains(QStringLiteral("<li>пункт один</li><li>пункт два</li>")));
}

TEST_F(PageEditingTest, WhatIsNoPictureIsRefusedWithAMessage) {
    PageEditorWindow* window = addLecture(QStringLiteral("Тема"), QStringLiteral("0.mht"));
    ASSERT_NE(window, nullptr);
    // Three ways to be no picture: a file with a picture's extension but text inside, a path where
    // nothing exists, and a directory, which gets the same message as a missing file.
    const struct {
        QString file;
        QString message;
    } cases[] = {
        {writeFile(path(QStringLiteral("текст.png")), "не картинка"), QStringLiteral("не рисунок")},
        {path(QStringLiteral("нет.png")), QStringLiteral("файла нет")},
        {lection(), QStringLiteral("файла нет")},
    };
    for (const auto& test : cases) {
        try {
            // A refusal comes as an exception from the call itself, so the line after it runs only
            // if the file was accepted.
            window->insertPicture(test.file);
            ADD_FAILURE() << test.file.toStdString() << ": no error";
        } catch (const Error& error) {
            EXPECT_TRUE(error.message().contains(test.message)) << error.message().toStdString();
        }
    }
    // A refused file must leave no trace on the page, not even an empty picture element.
    EXPECT_FALSE(bodyHtml(window).contains(QStringLiteral("<img")));
}

// A picture pasted from elsewhere comes in as data or from another page of the program; the saved
// page holds it as a part of its own.
TEST_F(PageEditingTest, PicturesPastedFromElsewhereBecomePartsOfThePage) {
    const QString other = writeFile(QDir(lection()).filePath(QStringLiteral("0.mht")), samples::wordPage());
    PageEditorWindow* source = open(other);
    ASSERT_NE(source, nullptr);
    // Index 1 is the second picture of the sample page, the one 5 pixels wide, as the address
    // under which the editor serves it.
    const QString copied =
        evaluate(source->view()->page(), QStringLiteral("document.images[1].src")).toString();
    ASSERT_TRUE(copied.startsWith(QStringLiteral("larventa://"))) << copied.toStdString();

    PageEditorWindow* window = addLecture(QStringLiteral("Тема"), QStringLiteral("1.mht"));
    ASSERT_NE(window, nullptr);
    const QString inlined =
        QStringLiteral("data:image/png;base64,") +
        QString::fromLatin1(samples::picture(QSize(11, 2), Qt::darkRed, "PNG").toBase64());
    // Both addresses are filled in by one arg call, which replaces the two places in a single
    // pass, so a percent sign inside an address is not taken for a placeholder.
    evaluate(window->view()->page(),
             QStringLiteral("document.execCommand('insertHTML', false, '<img src=\"%1\"><img src=\"%2\">')")
                 .arg(inlined, copied));
    ASSERT_TRUE(saveByKeyboard(window));
    // The second save would show itself as extra parts in the count below if pictures already
    // taken in were added again.
    ASSERT_TRUE(saveByKeyboard(window)) << "a second save adds nothing";

    const QString file = QDir(lection()).filePath(QStringLiteral("1.mht"));
    const std::optional<MhtDocument> page = parseMht(fileContents(file), nullptr);
    ASSERT_TRUE(page.has_value());
    EXPECT_FALSE(page->html.contains(QStringLiteral("data:"))) << page->html.toStdString();
    EXPECT_FALSE(page->html.contains(QStringLiteral("larventa:")));
    ASSERT_EQ(page->resources.size(), 2);
    // Parts are stored with the picture from the other page first and the one from the data
    // second, the reverse of their order in the markup.
    EXPECT_EQ(page->resources.at(0).data, samples::picture(QSize(5, 4))) << "from the other page";
    EXPECT_EQ(page->resources.at(1).data, samples::picture(QSize(11, 2), Qt::darkRed, "PNG"))
        << "from the data";
    // The source page stays open until its picture has been saved into the new page. It is closed
    // before the viewer runs, so what is shown there comes from the archive.
    source->discard();
    ASSERT_TRUE(EditorTest::waitUntilClosed(source));
    // The viewer lists pictures in page order, so the 11 pixel one comes before the 5 pixel one,
    // unlike the parts above.
    EXPECT_EQ(showInViewer(file).value(QLatin1String("widths")).toArray(), (QJsonArray{11, 5}));
}

TEST_F(PageEditingTest, ClosingWithChangesUnsavedAsksAndKeepsTheWindowOnNo) {
    PageEditorWindow* window = addLecture(QStringLiteral("Тема"), QStringLiteral("0.mht"));
    ASSERT_NE(window, nullptr);
    const QString file = QDir(lection()).filePath(QStringLiteral("0.mht"));
    // The file as first saved, against which the closing without saving is compared below.
    const QByteArray saved = fileContents(file);
    pressKey(window, Qt::Key_End);
    ASSERT_TRUE(typeInto(window, QStringLiteral(" и её продолжение")));
    // Closing asks its question only for a modified page, so the flag has to be up before close()
    // is called.
    EXPECT_TRUE(waitUntil([&] { return window->isWindowModified(); }));

    answers = {false};
    window->close();
    // The question is waited for, as it need not have been asked by the time close() returns.
    ASSERT_TRUE(waitUntil([&] { return questions.size() == 1; }));
    EXPECT_EQ(questions.first(),
              QStringLiteral("Изменения на странице «0.mht» не сохранены. Закрыть окно без сохранения?"));
    EXPECT_TRUE(window->isVisible()) << "«Нет» keeps the window and its text";
    EXPECT_TRUE(bodyHtml(window).contains(QStringLiteral("и её продолжение")));

    // One more answer is queued, as the first was used up. The refused close must not keep the
    // window from being closed later.
    answers = {true};
    window->close();
    ASSERT_TRUE(EditorTest::waitUntilClosed(window));
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(fileContents(file), saved) << "closing without saving writes nothing";

    // The same file is opened again, to close it this time with nothing unsaved.
    PageEditorWindow* saving = open(file);
    ASSERT_NE(saving, nullptr);
    pressKey(saving, Qt::Key_End);
    ASSERT_TRUE(typeInto(saving, QStringLiteral("!")));
    ASSERT_TRUE(saveByKeyboard(saving));
    saving->close();
    ASSERT_TRUE(EditorTest::waitUntilClosed(saving));
    // The answer queue is empty by now: a question asked here would be answered no and the window
    // would stay, so the wait above would fail as well.
    EXPECT_EQ(questions.size(), 2) << "a saved page closes without a question";
}

// Every write reaches the disk or fails with the old file kept: here the disk takes only a few bytes.
TEST_F(PageEditingTest, SaveThatCannotBeWrittenWholeKeepsTheOldFileAndSaysSo) {
    PageEditorWindow* window = addLecture(QStringLiteral("Тема"), QStringLiteral("0.mht"));
    ASSERT_NE(window, nullptr);
    const QString file = QDir(lection()).filePath(QStringLiteral("0.mht"));
    // Kept to show that the failed save leaves the file's bytes as they were.
    const QByteArray saved = fileContents(file);
    pressKey(window, Qt::Key_End);
    // This text also serves as the mark by which the later, successful save is recognised.
    ASSERT_TRUE(typeInto(window, QString(200, QChar(u'ж'))));

    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit previous = limit;
    // Writing past the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write fails with an error instead, and that is what the editor has to
    // handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Lowers the soft limit alone. The hard one stays, which lets the process raise the soft limit
    // again without privileges.
    limit.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    QSignalSpy savedSignal(window, &PageEditorWindow::saved);
    // The key is sent directly because saveByKeyboard would wait for the saved signal, and this
    // save must not emit it.
    QTest::keyClick(window->view()->focusProxy(), Qt::Key_S, Qt::ControlModifier);
    waitUntil([&] { return !errors.isEmpty(); });
    // The limit and the handler are put back before any check: they hold for the whole process,
    // and a failing ASSERT would leave the test with them still in force.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("Не удаётся сохранить страницу")))
        << errors.first().toStdString();
    EXPECT_TRUE(errors.first().contains(QStringLiteral("Файл на диске не изменён")));
    EXPECT_TRUE(savedSignal.isEmpty());
    EXPECT_EQ(fileContents(file), saved);
    // The directory is listed because a save that goes through a temporary file could leave one
    // behind without touching the page itself.
    EXPECT_EQ(QDir(lection()).entryList(QDir::Files), QStringList{QStringLiteral("0.mht")})
        << "no half-written file beside it";
    // The text is still unsaved, and the flag must say so, or closing the window would lose it
    // without a question.
    EXPECT_TRUE(window->isWindowModified());

    ASSERT_TRUE(saveByKeyboard(window)) << "the next save, with room, goes through";
    EXPECT_TRUE(savedPage(file).contains(QString(200, QChar(u'ж'))));
}

// A page being edited reaches only its own archive, as it does in the viewer: nothing it refers to on
// the web is fetched, and a refresh does not take the editor's page away.
TEST_F(PageEditingTest, APageBeingEditedReachesNoWebServerAndStaysInItsArchive) {
    CountingServer server;
    for (const samples::PageReachingOut& page :
         samples::pagesReachingOut(server.origin(), server.secureOrigin())) {
        SCOPED_TRACE(page.name);
        // The server counts connections over the whole test, so each page is measured against the
        // count at its own start.
        const int before = server.connections();
        PageEditorWindow* window = open(writeFile(
            path(QStringLiteral("lection/%1.mht").arg(QString::fromLatin1(page.name))), page.archive));
        ASSERT_NE(window, nullptr);
        // A request that never comes gives no signal to wait for, so the page gets a fixed 1.5
        // seconds in which a fetch or a refresh would show itself.
        QEventLoop settling;
        QTimer::singleShot(1500, &settling, &QEventLoop::quit);
        settling.exec();
        // On failure the message shows the request at index before, the first past those already
        // counted; value() gives an empty one if there is none.
        EXPECT_EQ(server.connections(), before) << server.requests().value(before).toStdString();
        // A refresh that got through would have replaced the page, and the address would no longer
        // have the editor's scheme.
        EXPECT_EQ(window->view()->url().scheme(), QStringLiteral("larventa"))
            << window->view()->url().toString().toStdString();
        EXPECT_EQ(window->stage(), PageEditorWindow::Stage::Ready);
        // Closed and deleted before the next page opens, so that nothing this one still does is
        // counted against its successor.
        window->discard();
        ASSERT_TRUE(EditorTest::waitUntilClosed(window));
    }
}

} // namespace
