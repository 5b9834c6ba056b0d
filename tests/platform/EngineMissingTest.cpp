// This test program lies in a directory of its own, without the engine's library beside it, as a
// program installed without it would.
#include "core/Error.h"
#include "platform/browser/EngineLibrary.h"
#include "platform/browser/LazyWebEngine.h"
#include "platform/recording/RecordingServices.h"
#include "platform/word/PageEditorLoader.h"
#include "platform/word/WordAutomation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The system's reason for a missing file, in the language the process runs in, as the loader gives it.
QString noSuchFile() {
    return QString::fromLocal8Bit(std::strerror(ENOENT));
}

void expectPaneTellsWhy(const QWidget& pane) {
    const QList<QLabel*> labels = pane.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_TRUE(
        labels.first()->text().startsWith(QStringLiteral("Не удалось запустить обозреватель страниц: ")))
        << labels.first()->text().toStdString();
    EXPECT_TRUE(labels.first()->text().contains(noSuchFile())) << labels.first()->text().toStdString();
}

// The user is told what is missing and why the system could not load it, not only that it failed.
TEST(EngineMissingTest, TheMessageKeepsTheReasonTheLibraryDidNotLoad) {
    ASSERT_FALSE(QFileInfo::exists(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("liblarventa_webengine.so"))));
    RecordingServices services;
    try {
        loadPageEditor(services);
        FAIL() << "the editor loaded without its library";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Редактор страниц не установлен: ")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("liblarventa_webengine")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(noSuchFile())) << error.message().toStdString();
    }

    QWidget pane;
    LazyWebEngine engine(&pane);
    engine.navigate(QStringLiteral("/nowhere/0.mht"));
    expectPaneTellsWhy(pane);
}

// The load tried on its own thread in the idle time fails quietly; the first page still says why.
TEST(EngineMissingTest, AFailedLoadInTheIdleTimeLeavesTheReasonToTheFirstPage) {
    QWidget window;
    window.show();
    prepareEngineWhenIdle(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The preparation is the window's one child until its last step is taken.
    QTRY_VERIFY_WITH_TIMEOUT(window.children().isEmpty(), 30000);

    QWidget pane;
    LazyWebEngine engine(&pane);
    engine.navigate(QStringLiteral("/nowhere/0.mht"));
    expectPaneTellsWhy(pane);
}

} // namespace
