/*
 * Runs the lectures window together with the page editor and checks what deleting a lecture does
 * to the editors open on its page and on later ones. The fixture writes six pages, starts the
 * program with the page editor loader set and opens the lectures window; openEditor(), save() and
 * deleteLecture() then act through the widgets. Deleting moves the later pages down one place, and
 * their open editors have to follow. Paths are compared as well as the text read back by
 * pageText(), since a stale path would overwrite a neighbour's page.
 */
#include "EditorTesting.h"
#include "engine/PageEditorSession.h"
#include "engine/PageEditorWindow.h"
#include "platform/mht/MhtArchive.h"
#include "platform/ui/Controls.h"
#include "platform/word/PageEditorLoader.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestDirectory.h"
#include "windows/Unit1.h"
#include "windows/Unit5.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace editing;

// Titles count from 1 and page files from 0, so titleOf(5) starts out in page(4), which is 4.mht.
QString titleOf(int number) {
    return QStringLiteral("Лекция %1").arg(number);
}

// The page written for a lecture names it.
QByteArray pageOf(const QString& title) {
    MhtDocument page;
    page.location = QStringLiteral("file:///C:/Lectures/page.htm");
    page.html =
        QStringLiteral("<html><head><title>%1</title></head><body><p>%1</p></body></html>").arg(title);
    return composeMht(page);
}

// A missing or unreadable file gives an empty string, so a positive contains() also proves the
// page is there, while a negative one does not.
QString pageText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const std::optional<MhtDocument> page = parseMht(file.readAll(), nullptr);
    return page ? page->html : QString();
}

// The lectures window with six lectures, each with its page, and the real page editor behind it.
class PageRenumberingTest : public ::testing::Test {
protected:
    PageRenumberingTest() {
        QStringList titles;
        for (int number = 1; number <= 6; ++number) {
            titles << titleOf(number);
        }
        folder.addLectures(titles);
        for (int k = 0; k < titles.size(); ++k) {
            folder.writeFile(page(k), pageOf(titles[k]));
        }
        program = std::make_unique<RunningProgram>();
        // The pages are on disk before the program starts, and the loader is set before a click
        // could need it.
        program->services.pageEditor = loadPageEditor;
        (*program)->Form1->N3Click();
        RunningProgram::settle();
    }
    ~PageRenumberingTest() override {
        // discard() can destroy windows, so the list is first copied into QPointers, which turn
        // null as their window goes.
        QList<QPointer<PageEditorWindow>> open;
        for (PageEditorWindow* window : PageEditorSession::instance().windows()) {
            open << window;
        }
        for (const QPointer<PageEditorWindow>& window : open) {
            if (window) {
                window->discard();
            }
        }
        // Deferred deletions otherwise wait for an event loop to take them up; sending them here
        // gets the windows destroyed before the next test shares the session.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        waitUntil([&] {
            return std::all_of(open.begin(), open.end(), [](const auto& window) { return window.isNull(); });
        });
    }

    static QString page(int position) { return QStringLiteral("lection/%1.mht").arg(position); }
    TForm5& lectures() { return *(*program)->Form5; }

    // A double click on the entry, as the window system delivers it; the editor window it opens.
    PageEditorWindow* openEditor(int position) {
        ListBox& list = *lectures().ListBox1;
        const QPoint at = list.visualItemRect(list.item(position)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, at);
        RunningProgram::settle();
        PageEditorWindow* window = PageEditorSession::instance().activeWindow();
        return waitUntilReady(window) ? window : nullptr;
    }

    // «Сохранить» in the window's menu, waiting until the file is written.
    static bool save(PageEditorWindow* window) {
        // QSignalSpy::wait() counts emissions that come after it starts, so saved has to be
        // emitted once trigger() has returned. If no action bears the label, nothing is triggered
        // and the wait ends in false.
        QSignalSpy saved(window, &PageEditorWindow::saved);
        for (QAction* action : window->findChildren<QAction*>()) {
            if (action->text() == QStringLiteral("Сохранить")) {
                action->trigger();
            }
        }
        return saved.wait(engineTimeout);
    }

    // The lecture is named by the title typed into sMemo1, so text from an earlier call is cleared
    // first. An answer to the question about unsaved changes must be set before the call.
    void deleteLecture(const QString& title) {
        lectures().sMemo1->clear();
        RunningProgram::typeText(lectures().sMemo1, title);
        program->click(lectures().sBitBtn2);
    }

    // Declared before program and so destroyed after it: the pages outlast the program that uses
    // them.
    TestDirectory folder;
    std::unique_ptr<RunningProgram> program;
};

// Two editors open at once: the one of a later lecture saves into the page its lecture has after the
// renumbering, and the deleted lecture's editor closes, its «Да» writing nothing anywhere.
TEST_F(PageRenumberingTest, OpenEditorsFollowTheirPagesWhenALectureBeforeThemIsDeleted) {
    // Each typed into while it is the active window, as a teacher types.
    PageEditorWindow* fifth = openEditor(4);
    ASSERT_NE(fifth, nullptr);
    ASSERT_TRUE(typeInto(fifth, QStringLiteral("Правка пятой ")));
    PageEditorWindow* sixth = openEditor(5);
    ASSERT_NE(sixth, nullptr);
    ASSERT_TRUE(typeInto(sixth, QStringLiteral("Правка шестой ")));
    QPointer<PageEditorWindow> third = openEditor(2);
    ASSERT_FALSE(third.isNull());
    ASSERT_TRUE(typeInto(third, QStringLiteral("Правка третьей ")));

    program->services.setNextAnswer(true);
    deleteLecture(titleOf(3));
    ASSERT_TRUE(program->services.errors.isEmpty()) << program->services.errors.join(u'\n').toStdString();
    EXPECT_TRUE(EditorTest::waitUntilClosed(third)) << "the deleted lecture's editor closes";
    // One question, although three editors hold unsaved edits: the fifth and sixth keep their
    // windows and are not asked about.
    EXPECT_EQ(program->services.questions,
              QStringList{QStringLiteral(
                  "Изменения на странице «2.mht» не сохранены. Закрыть окно без сохранения?")});

    // With position 2 gone, position 4 becomes 3 and position 5 becomes 4.
    EXPECT_EQ(fifth->documentPath(), folder.file(page(3)));
    EXPECT_EQ(sixth->documentPath(), folder.file(page(4)));
    EXPECT_TRUE(fifth->windowTitle().startsWith(QStringLiteral("3.mht")))
        << fifth->windowTitle().toStdString();
    EXPECT_TRUE(sixth->windowTitle().startsWith(QStringLiteral("4.mht")))
        << sixth->windowTitle().toStdString();

    // The fifth is saved alone first. Had it kept its old path, 4.mht, it would have overwritten
    // the sixth lecture's page, which the checks before the second save would catch.
    ASSERT_TRUE(save(fifth));
    EXPECT_TRUE(pageText(folder.file(page(3))).contains(QStringLiteral("Правка пятой")));
    EXPECT_TRUE(pageText(folder.file(page(3))).contains(titleOf(5)));
    EXPECT_TRUE(pageText(folder.file(page(4))).contains(titleOf(6))) << "the sixth lecture's page is its own";
    EXPECT_FALSE(pageText(folder.file(page(4))).contains(QStringLiteral("Правка")));
    ASSERT_TRUE(save(sixth));
    EXPECT_TRUE(pageText(folder.file(page(4))).contains(QStringLiteral("Правка шестой")));
    EXPECT_TRUE(pageText(folder.file(page(4))).contains(titleOf(6)));

    // The pages of the lectures before the deleted one and after, none with the third's edit.
    const QStringList expected = {titleOf(1), titleOf(2), titleOf(4), titleOf(5), titleOf(6)};
    for (int k = 0; k < expected.size(); ++k) {
        EXPECT_TRUE(pageText(folder.file(page(k))).contains(expected[k])) << k;
        EXPECT_FALSE(pageText(folder.file(page(k))).contains(QStringLiteral("третьей"))) << k;
    }
    // Five pages now fill positions 0 to 4, so the last old name must be gone, not left as a copy.
    EXPECT_FALSE(QFile::exists(folder.file(page(5))));
}

// Without changes the deleted lecture's editor closes without a question; the others keep theirs.
TEST_F(PageRenumberingTest, AnUnchangedEditorOfTheDeletedLectureClosesWithoutAQuestion) {
    // Nothing is typed here, so there is no change to ask about; the second lecture moves from
    // 1.mht to 0.mht.
    QPointer<PageEditorWindow> first = openEditor(0);
    ASSERT_FALSE(first.isNull());
    PageEditorWindow* second = openEditor(1);
    ASSERT_NE(second, nullptr);
    deleteLecture(titleOf(1));
    EXPECT_TRUE(EditorTest::waitUntilClosed(first));
    EXPECT_TRUE(program->services.questions.isEmpty());
    EXPECT_EQ(second->documentPath(), folder.file(page(0)));
}

// «Нет» keeps the deleted lecture's editor open without a file: «Сохранить» then asks for one, offering
// the page's own name, and a cancelled question writes nothing anywhere.
TEST_F(PageRenumberingTest, AKeptEditorOfTheDeletedLectureAsksForAFileUnderThePagesName) {
    QPointer<PageEditorWindow> third = openEditor(2);
    ASSERT_FALSE(third.isNull());
    ASSERT_TRUE(typeInto(third, QStringLiteral("Правка третьей ")));
    program->services.setNextAnswer(false);
    deleteLecture(titleOf(3));
    RunningProgram::settle();
    ASSERT_FALSE(third.isNull()) << "«Нет» keeps the window";
    EXPECT_TRUE(third->documentPath().isEmpty());

    QString offered;
    QTimer watch;
    // The file dialog holds trigger() in its own event loop, so the timer has to answer it from
    // inside. The offered name is read before reject(), which lets trigger() return.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            if (dialog && dialog->isVisible()) {
                if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                    offered = name->text();
                }
                dialog->reject();
            }
        }
    });
    watch.start(50);
    for (QAction* action : third->findChildren<QAction*>()) {
        if (action->text() == QStringLiteral("Сохранить")) {
            action->trigger();
        }
    }
    watch.stop();

    // The name comes from the lecture's former position, 2, even though 2.mht in the folder now
    // belongs to the fourth lecture.
    EXPECT_EQ(offered, QStringLiteral("2.mht"));
    for (int k = 0; k < 6; ++k) {
        EXPECT_FALSE(pageText(folder.file(page(k))).contains(QStringLiteral("третьей"))) << k;
    }
    EXPECT_FALSE(QFile::exists(folder.file(page(5))));
}

} // namespace
