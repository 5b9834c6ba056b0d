#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <memory>

class EditedPage;
class PageDocument;
class PageEditorHost;
class QAction;
class QComboBox;
class QLabel;
class QWebEngineView;

// One page open in the page editor: a window of its own with the page in Qt WebEngine's editing mode,
// its actions in a menu and a toolbar, and a status line that says where the page was saved. The
// page's own scripts stay off; the editor's script runs in the application's script world. The window
// asks before it closes with changes unsaved and deletes itself once closed. What the automation does
// to it, waiting until each operation is done, is PageEditorAutomation's; the dialogs it asks through
// are PageEditorDialogs'.
class PageEditorWindow : public QMainWindow {
    Q_OBJECT
public:
    enum class Stage { Waiting, Loading, Ready, Failed };

    PageEditorWindow(PageEditorHost& editor, std::unique_ptr<PageDocument> document, bool newPage);
    ~PageEditorWindow() override;

    // Throws an Error for a percentage out of bounds.
    void setZoomPercentage(int percentage);

    // Ctrl+S: saves the page where it was saved last, asking for a file the first time. Says where in
    // the status line; a failure shows in the error box.
    void save();
    // Puts the picture in the file at the caret. Throws an Error for a file that is no picture.
    void insertPicture(const QString& file);
    void insertTable(int rows, int columns);
    // Closes without the question, dropping what is unsaved.
    void discard();
    // The page's file was renamed: the window saves there from now on and shows the new name.
    void fileMoved(const QString& path);
    // The page's file is gone with its lecture: the window closes, asking first when changes are
    // unsaved; kept open, it saves only where the user then chooses.
    void fileRemoved();

    Stage stage() const { return currentStage; }
    QWebEngineView* view() const { return webView; }
    QString documentPath() const;
    QString statusText() const;
    int zoomPercentage() const;
    // The last state the page reported: bold, italic, underline, undo, redo, block, changes.
    QVariantMap editingState() const { return lastState; }
    // The name the window shows for its page.
    QString pageName() const;

    // For the automation, which waits on what these start.
    bool isNew() const { return isNewPage; }
    EditedPage* page() const { return webPage; }
    void startLoading();
    void applyState(const QVariant& state);
    // Text typed before the engine has the page goes into the page it will be given.
    void typeIntoUnshownPage(const QString& text);
    // Writes the page, as the engine gave it (page, the editor script's answer), to path; throws an
    // Error, leaving the file as it was, when it cannot.
    void writeTo(const QString& path, const QVariant& page);
    // Writes the page as it was given to the engine: before the engine has shown it nobody can have
    // edited it.
    void writeUnshown(const QString& path);

Q_SIGNALS:
    // The page is loaded and editable.
    void ready();
    void saved(const QString& path);
    void stateChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Tab in a table moves between its cells, as in a word processor.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* makeAction(const QString& text, const QKeySequence& shortcut, const QString& tip = {});
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void connectEditing();

    void loadFinished(bool ok);
    void reported(const QString& kind, int changes);
    void refreshState();
    void renderProcessGone();

    void command(const QString& name, const QString& value = {});

    void askPictureFile();
    void zoomIn();
    void zoomOut();
    void askTableSize();
    // Asks whether to drop the changes, when there are any; true when the window may close.
    bool mayClose(bool modified);
    void updateCaption();
    void showSaved(const QString& path);
    // Runs work, showing what it throws in the error box.
    void guarded(const std::function<void()>& work);
    void showError(const QString& message);

    PageEditorHost& editor;
    std::unique_ptr<PageDocument> document;
    bool isNewPage;
    Stage currentStage = Stage::Waiting;
    // The page asked for has loaded since the last startLoading().
    bool pageLoaded = false;
    QWebEngineView* webView = nullptr;
    EditedPage* webPage = nullptr;
    // The text typed into a new page before the engine has it, one entry per paragraph.
    QStringList newParagraphs;
    bool modelChanged = false;
    int changesReported = 0;
    int changesSaved = 0;
    bool refreshPending = false;
    bool closeAgreed = false;
    bool closeAsked = false;
    QVariantMap lastState;

    QAction* saveAction = nullptr;
    QAction* closeAction = nullptr;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
    QAction* cutAction = nullptr;
    QAction* copyAction = nullptr;
    QAction* pasteAction = nullptr;
    QAction* selectAllAction = nullptr;
    QAction* boldAction = nullptr;
    QAction* italicAction = nullptr;
    QAction* underlineAction = nullptr;
    QList<QAction*> blockActions;
    QAction* bulletsAction = nullptr;
    QAction* numbersAction = nullptr;
    QAction* tableAction = nullptr;
    QAction* pictureAction = nullptr;
    QAction* zoomInAction = nullptr;
    QAction* zoomOutAction = nullptr;
    QComboBox* blockBox = nullptr;
    QLabel* statusLabel = nullptr;
    QLabel* zoomLabel = nullptr;
};
