/*
 * Drives the page editor through its automation object and checks the results on disk, in the
 * editor window and in the rendered page. A test takes a WordApplication from word(), issues calls
 * through documents(), selection() and activeDocument(), and mostly lets the object go at the end
 * of an inner scope. The window stays behind and is reached through the PageEditorSession
 * singleton. Web content loads asynchronously, so waitUntilReady() comes before a look at the
 * view, while files are read as soon as a save returns.
 */
#include "EditorTesting.h"
#include "core/Error.h"
#include "engine/PageEditorSession.h"
#include "engine/PageEditorWindow.h"
#include "platform/mht/MhtArchive.h"
#include "tests/browser/ArchiveSamples.h"
#include "tests/support/Files.h"
#include "tests/support/Printers.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

using namespace editing;

class PageEditorAutomationTest : public ::testing::Test, public EditorTest {};

// What "Добавить" does for a fifth lecture.
TEST_F(PageEditorAutomationTest, NewPageTypedAndSavedIsAWebArchiveAtOnceAndShowsInTheViewer) {
    // The title carries two things the archive must convert: the ampersand, written as an entity,
    // and the CR LF, which splits the text into two paragraphs.
    const QString title = QStringLiteral("Лекция 5. Указатели & ссылки\r\nи массивы");
    PageEditorWindow* window = nullptr;
    {
        std::unique_ptr<WordApplication> word = this->word();
        word->setVisible(true);
        word->documents().add();
        word->selection().typeText(title);
        word->changeFileOpenDirectory(lection() + QDir::separator());
        word->activeDocument().saveAs(QStringLiteral("4.mht"));

        // No event loop is run between saveAs() and this read, so a save that finished later would
        // leave the file missing or incomplete here.
        const QByteArray saved = fileContents(QDir(lection()).filePath(QStringLiteral("4.mht")));
        ASSERT_FALSE(saved.isEmpty()) << "the page is written when SaveAs returns";
        QString error;
        const std::optional<MhtDocument> page = parseMht(saved, &error);
        ASSERT_TRUE(page.has_value()) << error.toStdString();
        EXPECT_TRUE(
            page->html.contains(QStringLiteral("<p>Лекция 5. Указатели &amp; ссылки</p>\n<p>и массивы</p>")))
            << page->html.toStdString();
        // The location inside the archive ends in .htm, not .mht, and is a fully encoded file URL,
        // so a space or a Cyrillic letter in the path is percent-encoded.
        EXPECT_EQ(page->location, QUrl::fromLocalFile(QDir(lection()).filePath(QStringLiteral("4.htm")))
                                      .toString(QUrl::FullyEncoded));

        // The zoom is changed after the save, and the window must still count as unmodified
        // further down: zoom belongs to the view, not to the page.
        word->activeWindowZoom().setPercentage(75);
        window = PageEditorSession::instance().activeWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
    }
    ASSERT_EQ(PageEditorSession::instance().windows(), QList<PageEditorWindow*>{window})
        << "the window stays open after the automation object is gone";
    ASSERT_TRUE(waitUntilReady(window));
    EXPECT_EQ(window->zoomPercentage(), 75);
    EXPECT_DOUBLE_EQ(window->view()->zoomFactor(), 0.75);
    EXPECT_FALSE(window->isWindowModified());
    // windowTitle() returns Qt's [*] placeholder as it stands; the title bar shows an asterisk
    // there only while the window is modified.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("4.mht[*] — Редактор страниц"));
    EXPECT_EQ(window->statusText(),
              QStringLiteral("Страница сохранена: ") +
                  QDir::toNativeSeparators(QDir(lection()).filePath(QStringLiteral("4.mht"))));

    const QJsonObject shown = showInViewer(QDir(lection()).filePath(QStringLiteral("4.mht")));
    EXPECT_EQ(shown.value(QLatin1String("text")).toString(),
              QStringLiteral("Лекция 5. Указатели & ссылки\n\nи массивы"));
}

TEST_F(PageEditorAutomationTest, OpenedPageShowsForEditingAtTheZoomAsked) {
    const QString file = writeFile(QDir(lection()).filePath(QStringLiteral("2.mht")), samples::wordPage());
    {
        std::unique_ptr<WordApplication> word = this->word();
        word->setVisible(true);
        word->documents().open(QDir(directory.path()).path() + QStringLiteral("/lection/2.mht"));
        word->activeWindowZoom().setPercentage(75);
    }
    PageEditorWindow* window = PageEditorSession::instance().activeWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitUntilReady(window));
    EXPECT_EQ(window->documentPath(), QFileInfo(file).absoluteFilePath());
    EXPECT_EQ(window->zoomPercentage(), 75);
    EXPECT_TRUE(evaluate(window->view()->page(), QStringLiteral("document.body.innerText"))
                    .toString()
                    .contains(samples::wordPageText()));
    EXPECT_EQ(evaluate(window->view()->page(), QStringLiteral("document.designMode")).toString(),
              QStringLiteral("on"));
    // naturalWidth is 0 for a picture that failed to load, so the widths 7, 5 and 3 show that each
    // one arrived, in document order.
    EXPECT_EQ(evaluate(window->view()->page(),
                       QStringLiteral("Array.from(document.images, function (i) { return i.naturalWidth; })"))
                  .toList(),
              (QVariantList{7, 5, 3}))
        << "the pictures are served to the editor as to the viewer";
    EXPECT_NE(evaluate(window->view()->page(), QStringLiteral("document.title")).toString(),
              QStringLiteral("script ran"))
        << "the page's own script stays off";
    EXPECT_EQ(fileContents(file), samples::wordPage()) << "opening writes nothing";
}

TEST_F(PageEditorAutomationTest, AFailedOperationThrowsARussianErrorAndWritesNothing) {
    writeFile(QDir(lection()).filePath(QStringLiteral("text.mht")), "просто текст\n");
    // The link's target lies outside lection(), so a save that followed the link would show up as
    // a change in this file.
    const QString elsewhere = writeFile(path(QStringLiteral("elsewhere.txt")), "чужой файл");
    QFile::link(elsewhere, QDir(lection()).filePath(QStringLiteral("link.mht")));
    QDir(lection()).mkdir(QStringLiteral("folder.mht"));

    // One object serves the whole table, and the cases depend on their order: the first needs that
    // no page is open, and the link, directory and zoom cases work on the document added by "a
    // name with a directory".
    std::unique_ptr<WordApplication> word = this->word();
    const struct {
        const char* name;
        std::function<void()> operation;
        QString message;
    } cases[] = {
        {"no page open yet", [&] { word->activeDocument(); }, QStringLiteral("не открыта ни одна страница")},
        {"missing directory", [&] { word->changeFileOpenDirectory(path(QStringLiteral("нет"))); },
         QStringLiteral("Нет каталога")},
        {"missing page", [&] { word->documents().open(QDir(lection()).filePath(QStringLiteral("9.mht"))); },
         QStringLiteral("файла нет")},
        {"not an archive",
         [&] { word->documents().open(QDir(lection()).filePath(QStringLiteral("text.mht"))); },
         QStringLiteral("не веб-архив")},
        {"a directory", [&] { word->documents().open(lection()); }, QStringLiteral("это не файл")},
        {"a name with a directory",
         [&] {
             word->documents().add();
             word->changeFileOpenDirectory(lection());
             // From lection() this name would lead to 4.mht one level up, the path checked for
             // absence at the end.
             word->activeDocument().saveAs(QStringLiteral("../4.mht"));
         },
         QStringLiteral("не имя файла")},
        {"a link at the name", [&] { word->activeDocument().saveAs(QStringLiteral("link.mht")); },
         QStringLiteral("не обычный файл")},
        {"a directory at the name", [&] { word->activeDocument().saveAs(QStringLiteral("folder.mht")); },
         QStringLiteral("не обычный файл")},
        {"zoom out of range", [&] { word->activeWindowZoom().setPercentage(5000); },
         QStringLiteral("Масштаб")},
    };
    for (const auto& test : cases) {
        try {
            test.operation();
            ADD_FAILURE() << test.name << ": no error";
        } catch (const Error& error) {
            EXPECT_TRUE(error.message().contains(test.message))
                << test.name << ": " << error.message().toStdString();
        }
    }
    EXPECT_EQ(fileContents(elsewhere), QByteArray("чужой файл")) << "nothing is written through the link";
    // An intact target is not enough: a save that replaced the link itself by a regular file would
    // pass the check above but fail this one.
    EXPECT_TRUE(QFileInfo(QDir(lection()).filePath(QStringLiteral("link.mht"))).isSymLink());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("4.mht"))));
    // The filters drop link.mht and folder.mht, so text.mht is what remains; a page or a visible
    // temporary file left by a failed save would make the list longer.
    EXPECT_EQ(QDir(lection()).entryList(QDir::Files | QDir::NoSymLinks),
              QStringList{QStringLiteral("text.mht")});
}

// The automation object lives for one handler; the windows it opened stay, and each later handler
// works on the document that is active then.
TEST_F(PageEditorAutomationTest, SeveralWindowsStayOpenAndEachOperationGoesToTheActiveDocument) {
    writeFile(QDir(lection()).filePath(QStringLiteral("0.mht")), samples::wordPage());
    addLecturePage(QStringLiteral("Первая"), QStringLiteral("1.mht"));
    {
        std::unique_ptr<WordApplication> word = this->word();
        word->setVisible(true);
        word->documents().open(QDir(lection()).filePath(QStringLiteral("0.mht")));
        word->activeWindowZoom().setPercentage(75);
    }
    addLecturePage(QStringLiteral("Вторая"), QStringLiteral("2.mht"));

    // The windows come back newest first: 1.mht, 0.mht and 2.mht were opened in that order. The
    // list is a local copy, so at(2) stays the 1.mht window when the active window changes below.
    const QList<PageEditorWindow*> windows = PageEditorSession::instance().windows();
    ASSERT_EQ(windows.size(), 3);
    EXPECT_EQ(windows.at(0)->windowTitle(), QStringLiteral("2.mht[*] — Редактор страниц"));
    EXPECT_EQ(windows.at(1)->windowTitle(), QStringLiteral("0.mht[*] — Редактор страниц"));
    EXPECT_EQ(windows.at(2)->windowTitle(), QStringLiteral("1.mht[*] — Редактор страниц"));
    for (PageEditorWindow* window : windows) {
        ASSERT_TRUE(waitUntilReady(window)) << window->windowTitle().toStdString();
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_TRUE(parseMht(fileContents(QDir(lection()).filePath(QStringLiteral("1.mht"))), nullptr)
                    ->html.contains(QStringLiteral("<p>Первая</p>")));
    EXPECT_TRUE(parseMht(fileContents(QDir(lection()).filePath(QStringLiteral("2.mht"))), nullptr)
                    ->html.contains(QStringLiteral("<p>Вторая</p>")));

    // The teacher goes back to the first window; a later handler's get finds it active.
    windows.at(2)->activateWindow();
    // The session is told directly, so the test does not hang on the window system granting the
    // activation.
    PageEditorSession::instance().activated(windows.at(2));
    {
        std::unique_ptr<WordApplication> word = this->word();
        // No page is opened here, so the typing goes to the active document, after the text
        // already there: «Первая» becomes «Первая и дополнение».
        word->selection().typeText(QStringLiteral(" и дополнение"));
        word->activeDocument().saveAs(QStringLiteral("1.mht"));
    }
    EXPECT_TRUE(parseMht(fileContents(QDir(lection()).filePath(QStringLiteral("1.mht"))), nullptr)
                    ->html.contains(QStringLiteral("Первая и дополнение")));

    // The 0.mht window was opened and zoomed but not typed into, so it has nothing unsaved.
    windows.at(1)->close();
    ASSERT_TRUE(EditorTest::waitUntilClosed(windows.at(1)));
    EXPECT_EQ(PageEditorSession::instance().windows().size(), 2);
    EXPECT_TRUE(questions.isEmpty()) << "an unchanged page closes without a question";
}

} // namespace
