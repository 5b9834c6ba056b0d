#include "engine/WebEngineBrowser.h"
#include "ArchiveSamples.h"
#include "engine/MhtSchemeHandler.h"
#include "platform/mht/MhtArchive.h"
#include "tests/support/CountingServer.h"
#include "tests/support/Printers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Generous: the first page of a test program also starts the engine's processes.
constexpr int loadTimeout = 60000;

// What a test reads of the page shown, in the script world of the application, which runs with page
// scripts off.
const QString inspection = QStringLiteral(R"(JSON.stringify({
    text: document.body ? document.body.innerText : '',
    title: document.title,
    widths: Array.from(document.images, function (image) { return image.naturalWidth; }),
    margin: (function () {
        var paragraph = document.querySelector('p.MsoNormal');
        return paragraph ? getComputedStyle(paragraph).marginLeft : '';
    })()
}))");

class WebEngineBrowserTest : public ::testing::Test {
protected:
    WebEngineBrowserTest() {
        auto* layout = new QVBoxLayout(&pane);
        layout->setContentsMargins(0, 0, 0, 0);
        pane.resize(640, 480);
        pane.show();
    }

    QString write(const QString& name, const QByteArray& bytes) const {
        const QString path = QDir(directory.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(bytes);
        return path;
    }

    // Navigates and waits until the page has loaded.
    bool show(const QString& path) {
        engine.navigate(path);
        if (!engine.view()) {
            return false;
        }
        QSignalSpy loaded(engine.view(), &QWebEngineView::loadFinished);
        return loaded.wait(loadTimeout) && loaded.first().first().toBool();
    }

    QVariant evaluate(const QString& script) const {
        QVariant result;
        QEventLoop loop;
        engine.view()->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                             [&](const QVariant& value) {
                                                 result = value;
                                                 loop.quit();
                                             });
        QTimer::singleShot(loadTimeout, &loop, &QEventLoop::quit);
        loop.exec();
        return result;
    }

    QJsonObject inspect() const {
        return QJsonDocument::fromJson(evaluate(inspection).toString().toUtf8()).object();
    }

    QTemporaryDir directory;
    QWidget pane;
    WebEngineBrowser engine{&pane};
};

TEST_F(WebEngineBrowserTest, EngineIsCreatedAtTheFirstNavigateInsideThePane) {
    EXPECT_EQ(engine.view(), nullptr);
    EXPECT_TRUE(pane.findChildren<QWebEngineView*>().isEmpty());

    ASSERT_TRUE(show(write(QStringLiteral("lecture.mht"), samples::wordPage())));
    QWebEngineView* view = engine.view();
    ASSERT_NE(view, nullptr);
    EXPECT_GE(pane.layout()->indexOf(view), 0);
    EXPECT_EQ(pane.findChildren<QWebEngineView*>().size(), 1);
    const QWebEngineSettings* settings = view->page()->settings();
    EXPECT_FALSE(settings->testAttribute(QWebEngineSettings::JavascriptEnabled));
    EXPECT_FALSE(settings->testAttribute(QWebEngineSettings::PluginsEnabled));

    ASSERT_TRUE(show(write(QStringLiteral("other.mht"), samples::wordPage())));
    EXPECT_EQ(engine.view(), view) << "one view serves every page";
}

// The same lecture as samples::wordPage(), but written by composeMht under a Russian file name, with
// one picture's location relative to the page, the cid: picture a part without a location and a style
// sheet that names no charset.
QByteArray composedPage() {
    MhtDocument document;
    document.location = QStringLiteral("file:///C:/Лекции/Лекция.htm");
    document.html = QStringLiteral("<html><head><title>Лекция</title>\n"
                                   "<link rel=Stylesheet href=\"Лекция_files/style.css\">\n"
                                   "<script>document.title = 'script ran'</script></head>\n<body>\n"
                                   "<p class=MsoNormal>") +
                    samples::wordPageText() +
                    QStringLiteral("</p>\n<p class=MsoNormal><img src=\"Лекция_files/image001.png\">"
                                   "<img src=\"file:///C:/Лекции/Лекция_files/image002.png\">"
                                   "<img src=\"cid:image003\"></p>\n</body></html>\n");
    document.resources = {
        {QStringLiteral("Лекция_files/image001.png"), QStringLiteral("image/png"),
         samples::picture(QSize(7, 4)), QString()},
        {QStringLiteral("file:///C:/Лекции/Лекция_files/image002.png"), QStringLiteral("image/png"),
         samples::picture(QSize(5, 4)), QString()},
        {QString(), QStringLiteral("image/png"), samples::picture(QSize(3, 4)), QStringLiteral("image003")},
        {QStringLiteral("file:///C:/Лекции/Лекция_files/style.css"), QStringLiteral("text/css"),
         QByteArray("p.MsoNormal { margin-left: 37px; }\n"), QString()},
    };
    return composeMht(document);
}

struct ArchiveCase {
    const char* name;
    QByteArray (*archive)();
};

void PrintTo(const ArchiveCase& test, std::ostream* out) {
    *out << test.name;
}

class ArchiveRenderingTest : public WebEngineBrowserTest,
                             public ::testing::WithParamInterface<ArchiveCase> {};

TEST_P(ArchiveRenderingTest, TextPicturesAndStyleSheetShowWithScriptsOff) {
    ASSERT_TRUE(show(write(QStringLiteral("lecture.mht"), GetParam().archive())));
    const QJsonObject page = inspect();
    EXPECT_TRUE(page.value(QLatin1String("text")).toString().contains(samples::wordPageText()))
        << page.value(QLatin1String("text")).toString().toStdString();
    EXPECT_EQ(page.value(QLatin1String("title")).toString(), QStringLiteral("Лекция"))
        << "the title is decoded and the page's own script did not run";
    // Each picture has a size of its own, so a part served under the wrong reference shows.
    EXPECT_EQ(page.value(QLatin1String("widths")).toArray(), (QJsonArray{7, 5, 3}))
        << "relative, absolute file:///C:/ and cid: references";
    EXPECT_EQ(page.value(QLatin1String("margin")).toString(), QStringLiteral("37px"));
}

INSTANTIATE_TEST_SUITE_P(WebEngineBrowserTest, ArchiveRenderingTest,
                         ::testing::Values(ArchiveCase{"WrittenByWord", &samples::wordPage},
                                           ArchiveCase{"WrittenByComposeMht", &composedPage}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// The user's manual as the setup tool installs it, opened as the manual window opens it.
TEST_F(WebEngineBrowserTest, TheUsersManualShowsItsTextAndEveryPicture) {
    ASSERT_TRUE(show(QStringLiteral(LARVENTA_MANUAL)));
    const QJsonObject page = inspect();
    EXPECT_TRUE(
        page.value(QLatin1String("text")).toString().contains(QStringLiteral("Руководство пользователя")));
    const QJsonArray widths = page.value(QLatin1String("widths")).toArray();
    EXPECT_GE(widths.size(), 16);
    for (const QJsonValue width : widths) {
        EXPECT_GT(width.toInt(), 100) << "a window's picture, served from the archive";
    }
}

// A page being edited is in memory and loads at its own path at once; a file is read only when the
// engine asks, so that navigating never waits for it, and its host's root sends the engine on.
TEST_F(WebEngineBrowserTest, AnArchiveInMemoryLoadsAtItsPagesPathAFileAtItsHostsRoot) {
    MhtDocument document;
    document.location = QStringLiteral("file:///C:/Лекции/Лекция.htm");
    document.html = QStringLiteral("<html><body><p>Лекция</p></body></html>");
    const QByteArray archive = composeMht(document);
    MhtSchemeHandler handler(nullptr);

    const QUrl edited = handler.address(handler.serveArchive(archive, QStringLiteral("Лекция.mht")));
    EXPECT_EQ(edited.path(QUrl::FullyDecoded), QStringLiteral("/C:/Лекции/Лекция.htm"));
    const QString host = handler.serve(write(QStringLiteral("0.mht"), archive));
    EXPECT_EQ(handler.address(host).path(), QStringLiteral("/"));
}

TEST_F(WebEngineBrowserTest, PageThatCannotBeOpenedShowsThePanesOwnPageNamingIt) {
    const struct {
        const char* name;
        QString path;
        QString reason;
    } cases[] = {
        {"missing archive", QDir(directory.path()).filePath(QStringLiteral("нет.mht")),
         QStringLiteral("Файл не найден.")},
        {"not an archive", write(QStringLiteral("text.mht"), QByteArray("just some text\n")),
         QStringLiteral("Это не веб-архив")},
        {"empty archive", write(QStringLiteral("empty.mht"), QByteArray()), QStringLiteral("Файл пуст.")},
        {"missing plain page", QDir(directory.path()).filePath(QStringLiteral("нет.htm")),
         QStringLiteral("Файл не найден.")},
        {"name with markup", QDir(directory.path()).filePath(QStringLiteral("<b>a&amp;b<i>.mht")),
         QStringLiteral("Файл не найден.")},
    };
    for (const auto& test : cases) {
        ASSERT_TRUE(show(test.path)) << test.name;
        const QString text = inspect().value(QLatin1String("text")).toString();
        EXPECT_TRUE(text.contains(QStringLiteral("Не удалось открыть страницу"))) << test.name;
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(test.path)))
            << test.name << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(test.reason)) << test.name << ": " << text.toStdString();
    }
}

QByteArray pageSaying(const QString& text) {
    MhtDocument document;
    document.location = QStringLiteral("file:///C:/Lectures/page.htm");
    document.html = QStringLiteral("<html><body><p>%1</p></body></html>").arg(text);
    return composeMht(document);
}

TEST_F(WebEngineBrowserTest, PageRewrittenInPlaceShowsItsNewText) {
    const QString path = write(QStringLiteral("page.mht"), pageSaying(QStringLiteral("Старый текст")));
    ASSERT_TRUE(show(path));
    EXPECT_EQ(inspect().value(QLatin1String("text")).toString(), QStringLiteral("Старый текст"));

    write(QStringLiteral("page.mht"), pageSaying(QStringLiteral("Новый текст")));
    ASSERT_TRUE(show(path));
    EXPECT_EQ(inspect().value(QLatin1String("text")).toString(), QStringLiteral("Новый текст"));
}

TEST_F(WebEngineBrowserTest, GoingBackInTheHistoryShowsThePreviousPageAgain) {
    ASSERT_TRUE(show(write(QStringLiteral("first.mht"), pageSaying(QStringLiteral("Первая")))));
    ASSERT_TRUE(show(write(QStringLiteral("second.mht"), pageSaying(QStringLiteral("Вторая")))));
    QSignalSpy loaded(engine.view(), &QWebEngineView::loadFinished);
    engine.view()->back();
    ASSERT_TRUE(loaded.wait(loadTimeout));
    EXPECT_EQ(inspect().value(QLatin1String("text")).toString(), QStringLiteral("Первая"));
}

// A page is a file from outside the program: whatever it names on the disk, it is shown only its own
// archive's parts. Each local file exists and is readable, so only the engine's rule keeps it out.
TEST_F(WebEngineBrowserTest, APageReachesNoLocalFile) {
    const QUrl picture =
        QUrl::fromLocalFile(write(QStringLiteral("photo.png"), samples::picture(QSize(9, 4))));
    const QUrl styleSheet =
        QUrl::fromLocalFile(write(QStringLiteral("local.css"), "p.MsoNormal { margin-left: 37px; }\n"));
    const QUrl page = QUrl::fromLocalFile(
        write(QStringLiteral("local.htm"), "<html><body><p>local page</p></body></html>\n"));
    MhtDocument document;
    document.location = QStringLiteral("file:///C:/Lectures/page.htm");
    document.html = QStringLiteral("<html><head><title>Лекция</title>"
                                   "<link rel=stylesheet href=\"%1\"></head><body>"
                                   "<p class=MsoNormal><img src=\"%2\"><img src=\"page_files/own.png\"></p>"
                                   "<iframe src=\"%3\"></iframe></body></html>")
                        .arg(styleSheet.toString(QUrl::FullyEncoded), picture.toString(QUrl::FullyEncoded),
                             page.toString(QUrl::FullyEncoded));
    document.resources = {{QStringLiteral("page_files/own.png"), QStringLiteral("image/png"),
                           samples::picture(QSize(7, 4)), QString()}};
    ASSERT_TRUE(show(write(QStringLiteral("lecture.mht"), composeMht(document))));

    const QJsonObject shown = inspect();
    EXPECT_EQ(shown.value(QLatin1String("widths")).toArray(), (QJsonArray{0, 7}))
        << "the local picture stays out, the archive's own shows";
    EXPECT_EQ(shown.value(QLatin1String("margin")).toString(), QStringLiteral("0px"))
        << "the local style sheet stays out";
    EXPECT_EQ(evaluate(QStringLiteral("document.querySelector('iframe').contentDocument.body.innerText")),
              QString())
        << "the local page stays out of the frame";
}

// A plain page is served like an archive's page, alone: its text shows, the files beside it do not.
TEST_F(WebEngineBrowserTest, PlainPageShowsAloneThroughTheProgramsScheme) {
    QDir(directory.path()).mkpath(QStringLiteral("about_files"));
    write(QStringLiteral("about_files/photo.png"), samples::picture(QSize(9, 4)));
    const QString path = write(QStringLiteral("about.htm"),
                               QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>"
                                              "<p>Справка о программе</p><img src=\"about_files/photo.png\">"
                                              "</body></html>")
                                   .toUtf8());
    ASSERT_TRUE(show(path));
    EXPECT_EQ(engine.view()->url().scheme(), QString::fromLatin1(MhtSchemeHandler::scheme()));
    const QJsonObject page = inspect();
    EXPECT_EQ(page.value(QLatin1String("text")).toString(), QStringLiteral("Справка о программе"));
    EXPECT_EQ(page.value(QLatin1String("widths")).toArray(), (QJsonArray{0}));
}

QList<QUrl> historyUrls(const QWebEngineView* view) {
    QList<QUrl> urls;
    for (const QWebEngineHistoryItem& item : view->history()->items()) {
        urls << item.url();
    }
    return urls;
}

// Each page shown gets a host of its own; once neither the history nor the page asked for last holds
// a host, the handler forgets it.
TEST_F(WebEngineBrowserTest, HostsThatTheHistoryNoLongerHoldsAreDropped) {
    const QString pages[] = {QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("Третья")};
    for (const QString& text : pages) {
        ASSERT_TRUE(show(write(text + QStringLiteral(".mht"), pageSaying(text))));
    }
    const QList<QUrl> shown = historyUrls(engine.view());
    ASSERT_EQ(shown.size(), 3);

    QSignalSpy loaded(engine.view(), &QWebEngineView::loadFinished);
    for (int step = 0; step < 2; ++step) {
        engine.view()->back();
        ASSERT_TRUE(loaded.wait(loadTimeout));
    }
    EXPECT_EQ(inspect().value(QLatin1String("text")).toString(), pages[0]);
    // A new page cuts off the two pages that going forward reached.
    ASSERT_TRUE(show(write(QStringLiteral("fourth.mht"), pageSaying(QStringLiteral("Четвёртая")))));
    ASSERT_EQ(historyUrls(engine.view()).size(), 2);

    loaded.clear();
    engine.view()->back();
    ASSERT_TRUE(loaded.wait(loadTimeout));
    EXPECT_EQ(inspect().value(QLatin1String("text")).toString(), pages[0])
        << "the first page is still served";
    for (const QUrl& dropped : {shown[1], shown[2]}) {
        loaded.clear();
        engine.view()->setUrl(dropped);
        ASSERT_TRUE(loaded.wait(loadTimeout));
        EXPECT_FALSE(loaded.first().first().toBool()) << dropped.toString().toStdString();
    }
}

// Lets the engine work for a while without a condition to wait for: what a page would fetch late
// (a font, a refresh) has had its time.
void settle(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The server counts: an unrestricted view of a profile of its own reaches it.
TEST_F(WebEngineBrowserTest, TheCountingServerSeesAPageThatIsLetThrough) {
    CountingServer server;
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.setUrl(QUrl(QString::fromLatin1(server.origin() + "/page.htm")));
    ASSERT_TRUE(loaded.wait(loadTimeout));
    EXPECT_GE(server.connections(), 1);
    EXPECT_EQ(server.requests().value(0), QByteArray("GET /page.htm HTTP/1.1"));
}

// A lecture page reaches only its own archive: nothing it refers to on the web is fetched, however it
// refers to it, and a refresh does not take the pane out of the archive.
TEST_F(WebEngineBrowserTest, APageReachesNoWebServerAndStaysInItsArchive) {
    CountingServer server;
    for (const samples::PageReachingOut& page :
         samples::pagesReachingOut(server.origin(), server.secureOrigin())) {
        SCOPED_TRACE(page.name);
        const int before = server.connections();
        ASSERT_TRUE(show(write(QString::fromLatin1(page.name) + QStringLiteral(".mht"), page.archive)));
        settle(1500);
        EXPECT_EQ(server.connections(), before) << server.requests().value(before).toStdString();
        EXPECT_EQ(engine.view()->url().scheme(), QString::fromLatin1(MhtSchemeHandler::scheme()))
            << engine.view()->url().toString().toStdString();
        EXPECT_TRUE(inspect().value(QLatin1String("text")).toString().startsWith(QStringLiteral("Лекция")));
    }
}

// The texts of a menu's commands, each with whether it is enabled, separators left out.
QList<std::pair<QString, bool>> commandsOf(const QMenu* menu) {
    QList<std::pair<QString, bool>> commands;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            commands.append({action->text(), action->isEnabled()});
        }
    }
    return commands;
}

void triggerCommand(const QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            return action->trigger();
        }
    }
    ADD_FAILURE() << "no command " << text.toStdString();
}

// Runs the event loop until the signal comes or the time is up; true when it came.
template<typename Sender, typename Signal> bool waitFor(Sender* sender, Signal signal) {
    QEventLoop loop;
    bool came = false;
    QObject::connect(sender, signal, &loop, [&] {
        came = true;
        loop.quit();
    });
    QTimer::singleShot(loadTimeout, &loop, &QEventLoop::quit);
    loop.exec();
    return came;
}

// A textbook's pane offers what a reader of a textbook needs, in Russian: copying, selecting all, and
// going back and forth once there is somewhere to go; none of a web browser's commands.
TEST_F(WebEngineBrowserTest, TheRightClickMenuIsThePanesOwnInRussian) {
    ASSERT_TRUE(show(write(QStringLiteral("first.mht"), samples::wordPage())));
    QWebEngineView* view = engine.view();
    // A right click as the mouse gives it: the engine asks the view for the menu on its own time.
    QTest::mouseClick(view->focusProxy(), Qt::RightButton, {}, QPoint(20, 20));
    {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!view->findChildren<QMenu*>().isEmpty()) {
                loop.quit();
            }
        });
        poll.start(20);
        QTimer::singleShot(loadTimeout, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const QList<QMenu*> shown = view->findChildren<QMenu*>();
    ASSERT_EQ(shown.size(), 1) << "the right click shows the pane's menu";
    using Commands = QList<std::pair<QString, bool>>;
    EXPECT_EQ(commandsOf(shown.first()),
              (Commands{{QStringLiteral("Копировать"), false}, {QStringLiteral("Выделить всё"), true}}));
    shown.first()->close();

    std::unique_ptr<QMenu> menu(engine.createContextMenu(&pane));
    triggerCommand(menu.get(), QStringLiteral("Выделить всё"));
    if (!view->page()->hasSelection()) {
        ASSERT_TRUE(waitFor(view->page(), &QWebEnginePage::selectionChanged));
    }
    menu.reset(engine.createContextMenu(&pane));
    EXPECT_EQ(commandsOf(menu.get()),
              (Commands{{QStringLiteral("Копировать"), true}, {QStringLiteral("Выделить всё"), true}}));
    QApplication::clipboard()->clear();
    triggerCommand(menu.get(), QStringLiteral("Копировать"));
    if (QApplication::clipboard()->text().isEmpty()) {
        ASSERT_TRUE(waitFor(QApplication::clipboard(), &QClipboard::dataChanged));
    }
    EXPECT_TRUE(QApplication::clipboard()->text().contains(samples::wordPageText()))
        << QApplication::clipboard()->text().toStdString();

    ASSERT_TRUE(show(write(QStringLiteral("second.mht"), pageSaying(QStringLiteral("Вторая страница")))));
    menu.reset(engine.createContextMenu(&pane));
    EXPECT_EQ(commandsOf(menu.get()), (Commands{{QStringLiteral("Назад"), true},
                                                {QStringLiteral("Вперёд"), false},
                                                {QStringLiteral("Копировать"), false},
                                                {QStringLiteral("Выделить всё"), true}}));
    triggerCommand(menu.get(), QStringLiteral("Назад"));
    ASSERT_TRUE(waitFor(view, &QWebEngineView::loadFinished));
    EXPECT_TRUE(inspect().value(QLatin1String("text")).toString().contains(samples::wordPageText()));
    menu.reset(engine.createContextMenu(&pane));
    EXPECT_EQ(commandsOf(menu.get()).mid(0, 2),
              (Commands{{QStringLiteral("Назад"), false}, {QStringLiteral("Вперёд"), true}}));
}

// A page whose whole top is one link to target, with a second part of the archive a link may reach.
QByteArray pageLinkingTo(const QString& target) {
    MhtDocument document;
    document.location = QStringLiteral("file:///C:/Lectures/page.htm");
    document.html = QStringLiteral("<html><body style=\"margin: 0\"><a href=\"%1\" style=\"display: block; "
                                   "width: 400px; height: 200px\">Дальше</a></body></html>")
                        .arg(target);
    MhtResource second;
    second.location = QStringLiteral("file:///C:/Lectures/second.htm");
    second.contentType = QStringLiteral("text/html; charset=\"utf-8\"");
    second.data = QByteArrayLiteral("<html><body><p>Вторая часть</p></body></html>");
    document.resources.append(second);
    return composeMht(document);
}

// A link to another part of the same archive is followed; a link to the web does nothing.
TEST_F(WebEngineBrowserTest, ALinkIsFollowedInsideTheArchiveOnly) {
    ASSERT_TRUE(show(write(QStringLiteral("inside.mht"), pageLinkingTo(QStringLiteral("second.htm")))));
    QWebEngineView* view = engine.view();
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(waitFor(view, &QWebEngineView::loadFinished));
    EXPECT_EQ(inspect().value(QLatin1String("text")).toString(), QStringLiteral("Вторая часть"));

    CountingServer server;
    ASSERT_TRUE(show(write(QStringLiteral("outside.mht"),
                           pageLinkingTo(QString::fromLatin1(server.origin() + "/elsewhere.htm")))));
    const QUrl shown = view->url();
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(20, 20));
    settle(1500);
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(view->url(), shown);
    EXPECT_EQ(inspect().value(QLatin1String("text")).toString(), QStringLiteral("Дальше"));
}

} // namespace
