#pragma once

#include "platform/word/PageEditorHooks.h"
#include "platform/word/WordAutomation.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class PageEditorWindow;

// The page editor as one running program, the way Word is one: its windows, the directory a bare file
// name is saved in, whether its windows show. It outlives every automation object, which lives for one
// handler, and ends when the user closes its last window.
class PageEditorSession : public QObject {
    Q_OBJECT
public:
    static PageEditorSession& instance();

    PageEditorHooks hooks;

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
    QString fileOpenDirectory() const;

    // From the windows.
    void entered(PageEditorWindow* window);
    void activated(PageEditorWindow* window);
    void left(PageEditorWindow* window);

    // Returns once the user has closed every window shown. Windows never shown are closed unsaved.
    void waitUntilClosed();

Q_SIGNALS:
    void lastWindowLeft();

private:
    QList<QPointer<PageEditorWindow>> open;
    QString directory;
    bool visible = false;
    int untitled = 0;
};

// The automation object over the session (W1..W12). A "get" hands out an object bound to the document
// active at that moment, as the automation's objects are.
class PageEditorApplication : public WordApplication {
public:
    explicit PageEditorApplication(const PageEditorHooks& hooks);
    ~PageEditorApplication() override;

    void setVisible(bool visible) override;
    WordDocuments& documents() override;
    WordSelection& selection() override;
    void changeFileOpenDirectory(const QString& directory) override;
    WordDocument& activeDocument() override;
    WordZoom& activeWindowZoom() override;

private:
    class HandedOut;
    class Documents;
    class Selection;
    class Document;
    class Zoom;

    PageEditorWindow* requireActiveWindow() const;
    template<typename Object, typename... Arguments> Object& handOut(Arguments&&... arguments);

    PageEditorSession& session;
    std::vector<std::unique_ptr<HandedOut>> handedOut;
};

// The library's entry points; see PageEditorHooks.h.
extern "C" Q_DECL_EXPORT WordApplication* larventaCreatePageEditor(const PageEditorHooks& hooks);
extern "C" Q_DECL_EXPORT void larventaWaitForPageEditors();
