// The browser engine as the program starts it for a user, under X: start-up makes no OpenGL context,
// and the first page is drawn. The test's X server, Xvfb, has no GPU: there the engine draws in
// software and no OpenGL is loaded at all. With LARVENTA_OPENGL_PAGES=1 the first page makes the
// context the engine's contexts share, as on a display with a GPU; the program runs that twice, with
// Chromium drawing in software and with the GPU path taken (--ignore-gpu-blocklist makes Chromium take
// Mesa's llvmpipe for a GPU). Like the program, this test program does not link the engine.
#include "ArchiveSamples.h"
#include "PageWatcher.h"
#include "app/Program.h"
#include "platform/RealServices.h"
#include "platform/browser/BrowserPane.h"
#include "platform/browser/EngineLibrary.h"
#include "platform/mht/MhtArchive.h"
#include "platform/ui/Controls.h"
#include "tests/platform/EngineLoaded.h"
#include "tests/support/TestDirectory.h"
#include "windows/Unit1.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLibrary>
#include <QOpenGLContext>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int loadTimeout = 60000;
const QColor pictureColour(0, 128, 128);

bool onGpuPath() {
    return qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS")
        .contains(QLatin1String("--ignore-gpu-blocklist"));
}

// Whether the run draws pages through OpenGL on a display without a GPU, as it is told to.
bool openGlPages() {
    return qEnvironmentVariableIntValue("LARVENTA_OPENGL_PAGES") == 1;
}

// What an OpenGL context brings into the process: Mesa's GLX, its driver, the LLVM it compiles with.
QStringList openGlDriversLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList found;
    if (maps.open(QIODevice::ReadOnly)) {
        const QByteArray text = maps.readAll();
        for (const char* library : {"libGLX_mesa", "_dri.so", "libLLVM"}) {
            if (text.contains(library)) {
                found << QLatin1String(library);
            }
        }
    }
    return found;
}

// A lecture as Word saves it: its picture under an absolute file:///C:/ location, at the top left.
QByteArray lecturePage() {
    MhtDocument document;
    document.location = QStringLiteral("file:///C:/Лекции/Лекция.htm");
    document.html = QStringLiteral("<html><head><title>Лекция</title></head><body style=\"margin:0\">"
                                   "<img style=\"display:block\" "
                                   "src=\"file:///C:/Лекции/Лекция_files/image001.png\">"
                                   "<p>Первая лекция</p></body></html>");
    document.resources = {{QStringLiteral("file:///C:/Лекции/Лекция_files/image001.png"),
                           QStringLiteral("image/png"), samples::picture(QSize(160, 120), pictureColour),
                           QString()}};
    return composeMht(document);
}

template<typename Function> Function watcherFunction(const char* name) {
    static QLibrary library(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("liblarventa_page_watcher")));
    auto function = reinterpret_cast<Function>(library.resolve(name));
    EXPECT_NE(function, nullptr) << library.errorString().toStdString();
    return function;
}

QString evaluate(QWidget* pane, const QString& script) {
    QString result;
    const auto run = watcherFunction<watcher::Evaluate>(watcher::evaluate);
    EXPECT_TRUE(run && run(pane, &script, &result, loadTimeout)) << script.toStdString();
    return result;
}

QWidget* engineView(QWidget* pane) {
    for (QWidget* child : pane->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->inherits("QWebEngineView")) {
            return child;
        }
    }
    return nullptr;
}

// What Qt and the program warn of while a test runs; each is still printed as it would be.
QStringList& warningsSeen() {
    static QStringList seen;
    return seen;
}

QtMessageHandler& printingHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

void recordWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg || type == QtCriticalMsg ||
        qstrcmp(context.category, "qt.webenginecontext") == 0) {
        warningsSeen() << message;
    }
    printingHandler()(type, context, message);
}

void recordWarnings() {
    warningsSeen().clear();
    if (!printingHandler()) {
        printingHandler() = qInstallMessageHandler(recordWarning);
    }
}

// A start and a first page as a user has them warn of nothing in how the program sets up the engine and
// its OpenGL: neither Qt's warning of an attribute set too late, nor the engine's of a missing context,
// nor the engine's report of its set-up (which ends, on the software path, in «No suitable graphics
// backend found»).
void expectNoWarningAboutTheSetUp() {
    for (const QString& warning : warningsSeen()) {
        for (const char* word : {"AA_", "Attribute", "OpenGL", "share", "initialized from a plugin",
                                 "GL Type", "graphics backend"}) {
            EXPECT_FALSE(warning.contains(QLatin1String(word), Qt::CaseInsensitive)) << warning.toStdString();
        }
    }
}

// The view draws some time after the page has loaded.
bool drawsPicture(QWidget* view) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < loadTimeout) {
        const QImage shown = view->grab().toImage();
        if (shown.width() > 80 && shown.height() > 60 && QColor(shown.pixel(80, 60)) == pictureColour) {
            return true;
        }
        QTest::qWait(100);
    }
    return false;
}

const QString webGlRenderer = QStringLiteral(R"((function () {
    var gl = document.createElement('canvas').getContext('webgl');
    if (!gl) return 'no WebGL';
    var info = gl.getExtension('WEBGL_debug_renderer_info');
    return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
})())");

// The engine is brought in once per process: a run tests either the first page asked for at once or
// the one asked for after the engine was prepared in the idle time.
bool preparedRun() {
    return qEnvironmentVariableIsSet("LARVENTA_TEST_PREPARED_ENGINE");
}

// The context the engine was given: one that works where pages are drawn through OpenGL, else one never
// made, and then no OpenGL library in the process.
void expectSharedContextAsTheDisplayWants(const QOpenGLContext* shared) {
    ASSERT_NE(shared, nullptr) << "the engine's library was loaded without the context it shares";
    EXPECT_FALSE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts))
        << "set after the application was made, where Qt only warns of it";
    if (openGlPages()) {
        EXPECT_TRUE(shared->isValid());
    } else {
        EXPECT_FALSE(shared->isValid()) << "a context was made on a display without a GPU";
        EXPECT_EQ(openGlDriversLoaded(), QStringList());
    }
}

TEST(FirstPageTest, StartUpMakesNoOpenGlContextAndTheFirstPageIsDrawnSharingTheOneItMakes) {
    if (preparedRun()) {
        GTEST_SKIP() << "the engine is prepared in this run";
    }
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "this test runs under X";
    recordWarnings();
    TestDirectory folder;
    folder.addLectures({QStringLiteral("Первая лекция"), QStringLiteral("Вторая лекция")});
    folder.writeFile(QStringLiteral("lection/0.mht"), lecturePage());
    RealServices services;
    Program program(services);
    program.start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.Form1));

    const QStringList drivers = openGlDriversLoaded();
    EXPECT_TRUE(drivers.isEmpty()) << "start-up made an OpenGL context: "
                                   << drivers.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr);
    EXPECT_FALSE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));

    ListBox* list = program.Form1->ListBox1;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QWidget* pane = program.Form1->WebBrowser1;
    const QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    expectSharedContextAsTheDisplayWants(shared);

    const auto waitForPage = watcherFunction<watcher::WaitForPage>(watcher::waitForPage);
    ASSERT_TRUE(waitForPage && waitForPage(pane, loadTimeout));
    EXPECT_EQ(evaluate(pane, QStringLiteral("document.body.innerText.trim()")),
              QStringLiteral("Первая лекция"));
    QWidget* view = engineView(pane);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(drawsPicture(view)) << "the page's picture was never drawn";
    expectSharedContextAsTheDisplayWants(shared);

    const QString renderer = evaluate(pane, webGlRenderer);
    if (onGpuPath()) {
        EXPECT_TRUE(renderer.contains(QLatin1String("llvmpipe"))) << renderer.toStdString();
    } else {
        EXPECT_FALSE(renderer.contains(QLatin1String("llvmpipe"))) << renderer.toStdString();
    }
    expectNoWarningAboutTheSetUp();
}

TEST(FirstPageTest, TheIdleTimeAfterStartUpPreparesTheEngineAndTheFirstPageIsDrawnWithIt) {
    if (!preparedRun()) {
        GTEST_SKIP() << "the engine is prepared only in the run that asks for it";
    }
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "this test runs under X";
    recordWarnings();
    TestDirectory folder;
    folder.addLectures({QStringLiteral("Первая лекция"), QStringLiteral("Вторая лекция")});
    folder.writeFile(QStringLiteral("lection/0.mht"), lecturePage());
    RealServices services;
    Program program(services);
    program.start();
    EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr) << "nothing is prepared before the window shows";
    prepareEngineWhenIdle(program.Form1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.Form1));
    QTRY_VERIFY_WITH_TIMEOUT(engineLoaded(), loadTimeout);
    const QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    expectSharedContextAsTheDisplayWants(shared);

    ListBox* list = program.Form1->ListBox1;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(QOpenGLContext::globalShareContext(), shared) << "the page shares the prepared context";
    QWidget* pane = program.Form1->WebBrowser1;
    const auto waitForPage = watcherFunction<watcher::WaitForPage>(watcher::waitForPage);
    ASSERT_TRUE(waitForPage && waitForPage(pane, loadTimeout));
    EXPECT_EQ(evaluate(pane, QStringLiteral("document.body.innerText.trim()")),
              QStringLiteral("Первая лекция"));
    QWidget* view = engineView(pane);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(drawsPicture(view)) << "the page's picture was never drawn";
    expectSharedContextAsTheDisplayWants(shared);
    expectNoWarningAboutTheSetUp();
}

} // namespace
