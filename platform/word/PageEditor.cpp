/*
 * Drives page windows through the automation interfaces, over one session shared by the whole
 * process. The application object asks the session for its active window and hands out small
 * objects bound to it, while the session keeps the open windows in order of last activation, as
 * reported through entered(), activated() and left(). Windows are held by QPointer, so an object
 * that outlives its page throws an Error instead of touching a deleted window.
 */
#include "PageEditor.h"

#include "PageDocument.h"
#include "PageEditorWindow.h"
#include "core/Error.h"
#include "platform/browser/MhtSchemeHandler.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>

PageEditorSession& PageEditorSession::instance() {
    static PageEditorSession session;
    return session;
}

// Returns a fresh list without the entries whose window was destroyed, so callers can walk it
// while windows enter or leave the session.
QList<PageEditorWindow*> PageEditorSession::windows() const {
    QList<PageEditorWindow*> list;
    for (const QPointer<PageEditorWindow>& window : open)
        if (window)
            list.append(window);
    return list;
}

PageEditorWindow* PageEditorSession::activeWindow() const {
    const QList<PageEditorWindow*> list = windows();
    return list.isEmpty() ? nullptr : list.first();
}

// Numbers are not reused: after Документ1 and Документ2 the next page is Документ3, even if both
// were closed.
QString PageEditorSession::nextUntitledName() {
    return QStringLiteral("Документ%1").arg(++untitled);
}

// The flag is kept as well as applied, because Documents::show() reads it for windows made later.
void PageEditorSession::setVisible(bool show) {
    visible = show;
    for (PageEditorWindow* window : windows())
        window->setVisible(show);
}

void PageEditorSession::setFileOpenDirectory(const QString& path) {
    directory = path;
}

QString PageEditorSession::fileOpenDirectory() const {
    return directory.isEmpty() ? QDir::currentPath() : directory;
}

void PageEditorSession::entered(PageEditorWindow* window) {
    open.prepend(window);
}

// Removing the window before prepending it keeps one entry for each window; the first entry is
// what activeWindow() returns.
void PageEditorSession::activated(PageEditorWindow* window) {
    open.removeAll(window);
    open.prepend(window);
}

void PageEditorSession::left(PageEditorWindow* window) {
    open.removeAll(window);
    // Entries of destroyed windows go too; one left behind would keep the list from being empty
    // and lastWindowLeft() from being emitted.
    open.removeAll(nullptr);
    if (open.isEmpty())
        Q_EMIT lastWindowLeft();
}

// Hidden windows are discarded first, since the user cannot close what is not seen and the wait
// would not end.
void PageEditorSession::waitUntilClosed() {
    for (PageEditorWindow* window : windows())
        if (!window->isVisible())
            window->discard();
    // Deleted here: a loop of its own would not delete what was closed outside it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With no window left, nothing would emit lastWindowLeft() any more, and the loop would never
    // quit.
    if (!windows().isEmpty()) {
        QEventLoop loop;
        connect(this, &PageEditorSession::lastWindowLeft, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // A window closed last is deleted later; its engine must be gone before the application is.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The common base lets one vector own automation objects of different kinds and delete them
// through the virtual destructor.
class PageEditorApplication::HandedOut {
public:
    virtual ~HandedOut() = default;
};

// Holds the session and not a window, so it can be handed out while no page is open. Both methods
// need the scheme handler to be installed already.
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
        show(new PageEditorWindow(session, PageDocument::open(handler, path), false));
    }

private:
    void show(PageEditorWindow* window) {
        if (session.isVisible()) {
            window->show();
            window->raise();
            window->activateWindow();
        }
    }

    PageEditorSession& session;
};

// Stays with the window that was active when it was handed out; activating another page later does
// not redirect the typing.
class PageEditorApplication::Selection : public HandedOut, public WordSelection {
public:
    explicit Selection(PageEditorWindow* active)
        : window(active) {}

    void typeText(const QString& text) override {
        if (!window)
            throw Error(QStringLiteral("Окно страницы уже закрыто."));
        window->typeText(text);
    }

private:
    QPointer<PageEditorWindow> window;
};

class PageEditorApplication::Document : public HandedOut, public WordDocument {
public:
    Document(PageEditorSession& editorSession, PageEditorWindow* active)
        : session(editorSession)
        , window(active) {}

    void saveAs(const QString& fileName) override {
        if (!window)
            throw Error(QStringLiteral("Окно страницы уже закрыто."));
        const QString name = fileName.trimmed();
        // These names would lead out of the chosen directory or name a directory itself.
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
            name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
            throw Error(QStringLiteral("«%1» — не имя файла: страница сохраняется под именем без каталога.")
                            .arg(fileName));
        // In the directory /pages, "lecture" becomes /pages/lecture.mht, while "lecture.htm" keeps
        // its own suffix.
        QString path = QDir(session.fileOpenDirectory()).filePath(name);
        if (QFileInfo(name).suffix().isEmpty())
            path += QStringLiteral(".mht");
        window->saveAs(path);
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
        if (!window)
            throw Error(QStringLiteral("Окно страницы уже закрыто."));
        window->setZoomPercentage(percentage);
    }

private:
    QPointer<PageEditorWindow> window;
};

PageEditorApplication::PageEditorApplication(const PageEditorHooks& hooks)
    : session(PageEditorSession::instance()) {
    // The session is shared, so these hooks replace the ones an earlier application object set.
    session.hooks = hooks;
}

// Defined here because destroying handedOut needs the complete HandedOut type, which the header
// only declares. The session and its windows live on.
PageEditorApplication::~PageEditorApplication() = default;

// The returned reference is good until this application object is destroyed: a growing vector
// moves the pointers, not the objects they own.
template<typename Object, typename... Arguments>
Object& PageEditorApplication::handOut(Arguments&&... arguments) {
    auto object = std::make_unique<Object>(std::forward<Arguments>(arguments)...);
    Object& handed = *object;
    handedOut.push_back(std::move(object));
    return handed;
}

PageEditorWindow* PageEditorApplication::requireActiveWindow() const {
    PageEditorWindow* window = session.activeWindow();
    if (!window)
        throw Error(QStringLiteral("В редакторе страниц не открыта ни одна страница."));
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
    if (!info.isDir())
        throw Error(QStringLiteral("Нет каталога «%1».").arg(QDir::toNativeSeparators(directory)));
    // Stored as an absolute path, so that a later change of the current directory does not move
    // where pages are saved.
    session.setFileOpenDirectory(info.absoluteFilePath());
}

WordDocument& PageEditorApplication::activeDocument() {
    return handOut<Document>(session, requireActiveWindow());
}

WordZoom& PageEditorApplication::activeWindowZoom() {
    return handOut<Zoom>(requireActiveWindow());
}

// The caller owns the returned object and must delete it.
WordApplication* larventaCreatePageEditor(const PageEditorHooks& hooks) {
    MhtSchemeHandler::registerScheme();
    return new PageEditorApplication(hooks);
}

void larventaWaitForPageEditors() {
    PageEditorSession::instance().waitUntilClosed();
}
