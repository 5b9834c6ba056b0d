/*
 * Keeps the open page editor windows in one list, the last active first, together with the
 * settings they share. Windows report themselves through entered, activated and left, and the last
 * of these emits lastWindowLeft when the list runs empty, which ends the loop in waitUntilClosed.
 * Loops go over the copy that windows() makes, so a window may join, move or leave the list
 * meanwhile.
 */
#include "engine/PageEditorSession.h"

#include "engine/PageEditorWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>

PageEditorSession& PageEditorSession::instance() {
    static PageEditorSession session;
    return session;
}

QList<PageEditorWindow*> PageEditorSession::windows() const {
    QList<PageEditorWindow*> list;
    for (const QPointer<PageEditorWindow>& window : open) {
        if (window) {
            list.append(window);
        }
    }
    return list;
}

PageEditorWindow* PageEditorSession::activeWindow() const {
    const QList<PageEditorWindow*> list = windows();
    return list.isEmpty() ? nullptr : list.first();
}

QString PageEditorSession::nextUntitledName() {
    return QStringLiteral("Документ%1").arg(++untitled);
}

void PageEditorSession::setVisible(bool show) {
    visible = show;
    for (PageEditorWindow* window : windows()) {
        window->setVisible(show);
    }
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

void PageEditorSession::activated(PageEditorWindow* window) {
    open.removeAll(window);
    open.prepend(window);
}

void PageEditorSession::left(PageEditorWindow* window) {
    // Called from the window's destructor, while its QPointer still holds the address and can
    // match. Entries already null go too, or isEmpty would not notice the last window leaving.
    open.removeAll(window);
    open.removeAll(nullptr);
    if (open.isEmpty()) {
        Q_EMIT lastWindowLeft();
    }
}

namespace {
// Makes spellings comparable: "a/../b.mht" and "b.mht" give the same absolute path.
QString samePath(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
} // namespace

void PageEditorSession::followFile(const QString& from, const QString& to) {
    const QString moved = samePath(from);
    for (PageEditorWindow* window : windows()) {
        // A page without a file is skipped first, since an empty path would otherwise resolve to
        // the current directory.
        if (window->documentPath().isEmpty() || samePath(window->documentPath()) != moved) {
            continue;
        }
        if (to.isEmpty()) {
            window->fileRemoved();
        } else {
            window->fileMoved(samePath(to));
        }
    }
}

void PageEditorSession::waitUntilClosed() {
    for (PageEditorWindow* window : windows()) {
        if (!window->isVisible()) {
            window->discard();
        }
    }
    // Deleted here: a loop of its own would not delete what was closed outside it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The check comes before the loop: with no window left, lastWindowLeft would not come and exec
    // would not return.
    if (!windows().isEmpty()) {
        QEventLoop loop;
        connect(this, &PageEditorSession::lastWindowLeft, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // A window closed last is deleted later; its engine must be gone before the application is.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
