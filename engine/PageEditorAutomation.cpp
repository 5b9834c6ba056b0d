/*
 * Carries out macro-style commands on the editor's windows: adding and opening pages, typing,
 * saving and zooming. The application hands out small objects tied to the session or to the window
 * active at the time of the call, and those act on the window directly. What a command does
 * depends on the window's stage: a page not yet given to the engine can be typed into, if new, and
 * saved through its document, while other typing first loads the page and waits for it. Failures
 * reach the caller as Error.
 */
#include "engine/PageEditorAutomation.h"

#include "core/Error.h"
#include "engine/EditedPage.h"
#include "engine/MhtSchemeHandler.h"
#include "engine/PageDocument.h"
#include "engine/PageEditorSession.h"
#include "engine/PageEditorWindow.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace {

// Generous: the first page also starts the engine's processes.
constexpr int loadTimeout = 60000;

using Stage = PageEditorWindow::Stage;

// The automation's operations on one window: each is done when it returns, and throws an Error when
// it fails. The user's input waits meanwhile, as it waits while Word runs a macro.
void waitUntilLoaded(PageEditorWindow& window) {
    // A window that has not been shown has not begun loading, so it is started here; otherwise the
    // wait would have nothing to wait for.
    if (window.stage() == Stage::Waiting) {
        window.startLoading();
    }
    if (window.stage() == Stage::Loading) {
        QEventLoop loop;
        QObject::connect(&window, &PageEditorWindow::ready, &loop, &QEventLoop::quit);
        // The ready signal reports success alone as far as this wait relies on it. The poll
        // notices within about 100 ms when the stage leaves Loading in another way, so a failed
        // load need not use up the whole timeout.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&window, &loop] {
            if (window.stage() != Stage::Loading) {
                loop.quit();
            }
        });
        poll.start(100);
        // The loop is the timer's context object, so a timeout still pending when the loop is
        // destroyed does nothing.
        QTimer::singleShot(loadTimeout, &loop, &QEventLoop::quit);
        // User input is held back, not lost: Qt delivers it once events are processed normally
        // again.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // The loop ends alike on success, failure and timeout; only the stage tells which it was.
    if (window.stage() != Stage::Ready) {
        throw Error(
            QStringLiteral("Редактор страниц не смог показать страницу «%1».").arg(window.pageName()));
    }
}

void typeInto(PageEditorWindow& window, const QString& text) {
    // A new page that the engine has not been given takes the text without starting a load. Any
    // other page is loaded first, and the state returned by its script is passed on to the window.
    if (window.stage() == Stage::Waiting && window.isNew()) {
        window.typeIntoUnshownPage(text);
        return;
    }
    waitUntilLoaded(window);
    window.applyState(window.page()->callAndWait(QStringLiteral("typeText"), {text}));
}

void saveWindow(PageEditorWindow& window, const QString& path) {
    // Only a ready page can be asked for its edited text. At any other stage, Loading included,
    // the window writes what it holds without the engine.
    if (window.stage() == Stage::Ready) {
        window.writeTo(path, window.page()->callAndWait(QStringLiteral("page")));
    } else {
        window.writeUnshown(path);
    }
}

} // namespace

// A common base, so that one list can own objects of different kinds; the virtual destructor lets
// each be destroyed through it.
class PageEditorApplication::HandedOut {
public:
    virtual ~HandedOut() = default;
};

class PageEditorApplication::Documents : public HandedOut, public WordDocuments {
public:
    explicit Documents(PageEditorSession& editorSession)
        : session(editorSession) {}

    void add() override {
        MhtSchemeHandler& handler = *MhtSchemeHandler::installed();
        show(new PageEditorWindow(session, PageDocument::newPage(handler, session.nextUntitledName()), true));
    }

    void open(const QString& path) override {
        MhtSchemeHandler& handler = *MhtSchemeHandler::installed();
        // A file that cannot be opened throws while the arguments are evaluated, so no window is
        // made for it.
        show(new PageEditorWindow(session, PageDocument::open(handler, path), false));
    }

private:
    void show(PageEditorWindow* window) {
        // While the session is hidden the window stays unshown, and a macro can fill and save a
        // page without it appearing.
        if (session.isVisible()) {
            window->show();
            window->raise();
            window->activateWindow();
        }
    }

    PageEditorSession& session;
};

class PageEditorApplication::Selection : public HandedOut, public WordSelection {
public:
    explicit Selection(PageEditorWindow* active)
        : window(active) {}

    void typeText(const QString& text) override {
        if (!window) {
            throw Error(QStringLiteral("Окно страницы уже закрыто."));
        }
        typeInto(*window, text);
    }

private:
    // Stays with the window it was made for, even when another becomes active, and turns null when
    // that window is destroyed. Each call therefore checks it first; the document and zoom objects
    // do the same.
    QPointer<PageEditorWindow> window;
};

class PageEditorApplication::Document : public HandedOut, public WordDocument {
public:
    Document(PageEditorSession& editorSession, PageEditorWindow* active)
        : session(editorSession)
        , window(active) {}

    void saveAs(const QString& fileName) override {
        if (!window) {
            throw Error(QStringLiteral("Окно страницы уже закрыто."));
        }
        const QString name = fileName.trimmed();
        // The name is joined to the session's directory below, so "..", "a/b" and "a\b" are
        // refused on every platform. Spaces around the name are dropped first.
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
            name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
            throw Error(QStringLiteral("«%1» — не имя файла: страница сохраняется под именем без каталога.")
                            .arg(fileName));
        }
        QString path = QDir(session.fileOpenDirectory()).filePath(name);
        // "Lecture" is saved as "Lecture.mht"; a name with a suffix keeps it.
        if (QFileInfo(name).suffix().isEmpty()) {
            path += QStringLiteral(".mht");
        }
        saveWindow(*window, path);
    }

private:
    PageEditorSession& session;
    QPointer<PageEditorWindow> window;
};

class PageEditorApplication::Zoom : public HandedOut, public WordZoom {
public:
    explicit Zoom(PageEditorWindow* active)
        : window(active) {}

    void setPercentage(qint32 percentage) override {
        if (!window) {
            throw Error(QStringLiteral("Окно страницы уже закрыто."));
        }
        window->setZoomPercentage(percentage);
    }

private:
    QPointer<PageEditorWindow> window;
};

PageEditorApplication::PageEditorApplication(const PageEditorHooks& hooks)
    : session(PageEditorSession::instance()) {
    session.setHooks(hooks);
}

// Defined here because destroying the list needs the full HandedOut type, which the header only
// declares.
PageEditorApplication::~PageEditorApplication() = default;

template<typename Object, typename... Arguments>
Object& PageEditorApplication::handOut(Arguments&&... arguments) {
    // The object lives on the heap, so the returned reference stays valid when the vector grows.
    // It lasts as long as the application object, and callers must not delete it.
    auto object = std::make_unique<Object>(std::forward<Arguments>(arguments)...);
    Object& handed = *object;
    handedOut.push_back(std::move(object));
    return handed;
}

// Lets the objects bound to a window start with a live one: with no page open, the request itself
// fails.
PageEditorWindow* PageEditorApplication::requireActiveWindow() const {
    PageEditorWindow* window = session.activeWindow();
    if (!window) {
        throw Error(QStringLiteral("В редакторе страниц не открыта ни одна страница."));
    }
    return window;
}

void PageEditorApplication::setVisible(bool visible) {
    session.setVisible(visible);
}

WordDocuments& PageEditorApplication::documents() {
    return handOut<Documents>(session);
}

WordSelection& PageEditorApplication::selection() {
    return handOut<Selection>(requireActiveWindow());
}

void PageEditorApplication::changeFileOpenDirectory(const QString& directory) {
    const QFileInfo info(directory);
    if (!info.isDir()) {
        throw Error(QStringLiteral("Нет каталога «%1».").arg(QDir::toNativeSeparators(directory)));
    }
    // Made absolute at once, so a later change of the current directory does not move it.
    session.setFileOpenDirectory(info.absoluteFilePath());
}

WordDocument& PageEditorApplication::activeDocument() {
    return handOut<Document>(session, requireActiveWindow());
}

WordZoom& PageEditorApplication::activeWindowZoom() {
    return handOut<Zoom>(requireActiveWindow());
}
