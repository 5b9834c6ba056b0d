#pragma once

#include "engine/PageEditorHost.h"
#include "platform/word/PageEditorHooks.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class PageEditorWindow;

// The page editor as one running program, the way Word is one: its windows, the directory a bare file
// name is saved in, whether its windows show. It outlives every automation object, which lives for one
// handler, and ends when the user closes its last window. The process has one, made at its first use.
class PageEditorSession : public QObject, public PageEditorHost {
    Q_OBJECT
public:
    static PageEditorSession& instance();

    // What the windows' questions and errors go through, as the last automation object gave them.
    const PageEditorHooks& hooks() const override { return userHooks; }
    void setHooks(const PageEditorHooks& hooks) { userHooks = hooks; }

    // The windows open, the one last active first.
    QList<PageEditorWindow*> windows() const;
    // The window of the active document; nullptr when none is open.
    PageEditorWindow* activeWindow() const;
    // A new page's stand-in name until it is saved: Документ1, Документ2, ...
    QString nextUntitledName();

    void setVisible(bool visible);
    bool isVisible() const { return visible; }
    // Where a bare file name given to SaveAs goes; the current directory until it is changed.
    void setFileOpenDirectory(const QString& directory);
    QString fileOpenDirectory() const override;

    // From the windows.
    void entered(PageEditorWindow* window) override;
    void activated(PageEditorWindow* window) override;
    void left(PageEditorWindow* window) override;

    // Every window that holds the file from follows it to to; with to empty, the file is gone with its
    // lecture and the window closes.
    void followFile(const QString& from, const QString& to);

    // Returns once the user has closed every window shown. Windows never shown are closed unsaved.
    void waitUntilClosed();

Q_SIGNALS:
    void lastWindowLeft();

private:
    PageEditorSession() = default;

    PageEditorHooks userHooks;
    QList<QPointer<PageEditorWindow>> open;
    QString directory;
    bool visible = false;
    int untitled = 0;
};
