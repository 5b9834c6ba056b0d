/*
 * Shows one page in a web view and lets the user edit, save and close it. The PageDocument holds
 * the page's file and text, while the live text is in the web engine once the page has loaded;
 * currentStage tells which of the two a save must take. Questions to the page are answered later
 * through callbacks, and most answers end in applyState, which brings buttons, caption and change
 * counts up to date. Unsaved work is tracked in two ways: modelChanged for text put into the
 * document directly, and changesReported against changesSaved for edits made in the page.
 */
#include "engine/PageEditorWindow.h"

#include "core/Error.h"
#include "core/HandlerGuard.h"
#include "engine/EditedPage.h"
#include "engine/PageDocument.h"
#include "engine/PageEditorDialogs.h"
#include "engine/PageEditorHost.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineView>
#include <memory>

namespace {

// A picture wider than this goes in scaled down to it, as a page of text is about as wide.
constexpr int widestPicture = 640;
// Both limits are allowed values. The zoom actions stop at them, while setZoomPercentage throws
// for a number beyond them.
constexpr int smallestZoom = 25;
constexpr int largestZoom = 500;

} // namespace

// The order of the steps matters: the actions must exist before the menus and the toolbar take
// them, and the status bar reads the zoom from webView. The host is told last, when the window is
// complete.
PageEditorWindow::PageEditorWindow(PageEditorHost& owner, std::unique_ptr<PageDocument> pageDocument,
                                   bool newPage)
    : editor(owner)
    , document(std::move(pageDocument))
    , isNewPage(newPage) {
    setObjectName(QStringLiteral("PageEditor"));
    // Closing the window deletes it, and the destructor is what tells the host that it has gone.
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the last editor window must not end the application the editor runs in.
    setAttribute(Qt::WA_QuitOnClose, false);

    webView = new QWebEngineView(this);
    webView->setObjectName(QStringLiteral("page"));
    webPage = new EditedPage(webView);
    webView->setPage(webPage);
    webView->setContextMenuPolicy(Qt::CustomContextMenu);
    webView->setAccessibleName(QStringLiteral("Страница"));
    setCentralWidget(webView);

    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    connectEditing();

    resize(960, 720);
    if (const QScreen* display = screen()) {
        move(display->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    updateCaption();
    statusLabel->setText(
        isNewPage ? QStringLiteral("Новая страница, ещё не сохранена.")
                  : QStringLiteral("Открыта страница: %1").arg(QDir::toNativeSeparators(documentPath())));
    // Loaded once the handler that made the window has finished with it, so that what it typed and
    // saved is what the engine is given.
    QTimer::singleShot(0, this, [this] {
        // Loading may have been started or given up by the time the timer fires; only a window
        // still waiting begins here.
        if (currentStage == Stage::Waiting) {
            startLoading();
        }
    });
    editor.entered(this);
}

PageEditorWindow::~PageEditorWindow() {
    editor.left(this);
}

// The tip falls back to the action's text and shows the shortcut in the platform's own spelling,
// such as "Сохранить страницу (Ctrl+S)"; without a shortcut there are no brackets.
QAction* PageEditorWindow::makeAction(const QString& text, const QKeySequence& shortcut, const QString& tip) {
    auto* action = new QAction(text, this);
    action->setShortcut(shortcut);
    const QString help = tip.isEmpty() ? text : tip;
    action->setToolTip(shortcut.isEmpty() ? help
                                          : QStringLiteral("%1 (%2)").arg(
                                                help, shortcut.toString(QKeySequence::NativeText)));
    return action;
}

void PageEditorWindow::createActions() {
    // Handlers run inside guarded, so an Error they throw becomes a message and does not leave the
    // slot, which Qt does not support.
    const auto handled = [this](QAction* action, void (PageEditorWindow::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
        return action;
    };
    // These go straight to the web engine's own actions and do nothing until the page is ready.
    const auto onPage = [this](QAction* action, QWebEnginePage::WebAction web) {
        connect(action, &QAction::triggered, this, [this, web] {
            if (currentStage == Stage::Ready) {
                webPage->triggerAction(web);
            }
        });
        return action;
    };
    // The name and value are captured by copy because the connection outlives this call. Focus
    // goes back to the page so that typing continues where the user left it.
    const auto formatting = [this](QAction* action, const QString& name, const QString& iconText = {},
                                   const QString& value = {}) {
        if (!iconText.isEmpty()) {
            action->setIconText(iconText);
        }
        connect(action, &QAction::triggered, this, [this, name, value] {
            command(name, value);
            webView->setFocus();
        });
        return action;
    };

    saveAction = handled(makeAction(QStringLiteral("Сохранить"), QKeySequence(Qt::CTRL | Qt::Key_S),
                                    QStringLiteral("Сохранить страницу")),
                         &PageEditorWindow::save);
    closeAction = makeAction(QStringLiteral("Закрыть"), QKeySequence(Qt::CTRL | Qt::Key_W),
                             QStringLiteral("Закрыть окно страницы"));
    connect(closeAction, &QAction::triggered, this, &QWidget::close);

    undoAction = onPage(makeAction(QStringLiteral("Отменить"), QKeySequence(Qt::CTRL | Qt::Key_Z)),
                        QWebEnginePage::Undo);
    redoAction = onPage(makeAction(QStringLiteral("Повторить"), QKeySequence(Qt::CTRL | Qt::Key_Y)),
                        QWebEnginePage::Redo);
    // setShortcuts replaces the shortcut makeAction set, so Ctrl+Y is listed again beside the
    // second one. The tooltip keeps showing the first.
    redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    cutAction = onPage(makeAction(QStringLiteral("Вырезать"), QKeySequence::Cut), QWebEnginePage::Cut);
    copyAction = onPage(makeAction(QStringLiteral("Копировать"), QKeySequence::Copy), QWebEnginePage::Copy);
    pasteAction = onPage(makeAction(QStringLiteral("Вставить"), QKeySequence::Paste), QWebEnginePage::Paste);
    selectAllAction = onPage(makeAction(QStringLiteral("Выделить всё"), QKeySequence::SelectAll),
                             QWebEnginePage::SelectAll);

    boldAction = formatting(makeAction(QStringLiteral("Полужирный"), QKeySequence(Qt::CTRL | Qt::Key_B)),
                            QStringLiteral("bold"), QStringLiteral("Ж"));
    italicAction = formatting(makeAction(QStringLiteral("Курсив"), QKeySequence(Qt::CTRL | Qt::Key_I)),
                              QStringLiteral("italic"), QStringLiteral("К"));
    underlineAction =
        formatting(makeAction(QStringLiteral("Подчёркнутый"), QKeySequence(Qt::CTRL | Qt::Key_U)),
                   QStringLiteral("underline"), QStringLiteral("Ч"));
    const QString formatBlock = QStringLiteral("formatBlock");
    // The order is shared: an action's index here is also its index in blockBox and in the list of
    // block names in applyState. A new style must go into both lists at the same place.
    blockActions = {
        formatting(
            makeAction(QStringLiteral("Обычный текст"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)),
            formatBlock, QStringLiteral("Обычный"), QStringLiteral("p")),
        formatting(makeAction(QStringLiteral("Заголовок 1"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1)),
                   formatBlock, {}, QStringLiteral("h1")),
        formatting(makeAction(QStringLiteral("Заголовок 2"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_2)),
                   formatBlock, {}, QStringLiteral("h2")),
        formatting(makeAction(QStringLiteral("Заголовок 3"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_3)),
                   formatBlock, {}, QStringLiteral("h3")),
    };
    bulletsAction = formatting(makeAction(QStringLiteral("Маркированный список"), {}),
                               QStringLiteral("insertUnorderedList"), QStringLiteral("• Список"));
    numbersAction = formatting(makeAction(QStringLiteral("Нумерованный список"), {}),
                               QStringLiteral("insertOrderedList"), QStringLiteral("1. Список"));
    // A click flips the check mark at once; applyState then sets it to what the page reports at
    // the cursor.
    for (QAction* action : {boldAction, italicAction, underlineAction, bulletsAction, numbersAction}) {
        action->setCheckable(true);
    }

    tableAction = handled(makeAction(QStringLiteral("Таблица…"), {}, QStringLiteral("Вставить таблицу")),
                          &PageEditorWindow::askTableSize);
    pictureAction =
        handled(makeAction(QStringLiteral("Рисунок…"), {}, QStringLiteral("Вставить рисунок из файла")),
                &PageEditorWindow::askPictureFile);
    zoomInAction = handled(makeAction(QStringLiteral("Крупнее"), QKeySequence(Qt::CTRL | Qt::Key_Plus)),
                           &PageEditorWindow::zoomIn);
    zoomInAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    zoomOutAction = handled(makeAction(QStringLiteral("Мельче"), QKeySequence(Qt::CTRL | Qt::Key_Minus)),
                            &PageEditorWindow::zoomOut);
}

void PageEditorWindow::zoomIn() {
    // Clamped before the call, so 495 goes to 500 instead of raising the out-of-range error.
    setZoomPercentage(std::min(largestZoom, zoomPercentage() + 10));
}

void PageEditorWindow::zoomOut() {
    setZoomPercentage(std::max(smallestZoom, zoomPercentage() - 10));
}

// Menus, toolbar and context menu share the same QAction objects, so enabling or checking one in
// applyState shows everywhere.
void PageEditorWindow::createMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    file->addAction(saveAction);
    file->addSeparator();
    file->addAction(closeAction);
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Правка"));
    edit->addActions({undoAction, redoAction});
    edit->addSeparator();
    edit->addActions({cutAction, copyAction, pasteAction, selectAllAction});
    QMenu* insert = menuBar()->addMenu(QStringLiteral("&Вставка"));
    insert->addActions({tableAction, pictureAction});
    QMenu* formatting = menuBar()->addMenu(QStringLiteral("Фор&мат"));
    formatting->addActions({boldAction, italicAction, underlineAction});
    formatting->addSeparator();
    formatting->addActions(blockActions);
    formatting->addSeparator();
    formatting->addActions({bulletsAction, numbersAction});
    QMenu* viewing = menuBar()->addMenu(QStringLiteral("В&ид"));
    viewing->addActions({zoomInAction, zoomOutAction});
}

void PageEditorWindow::createToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Правка"));
    bar->setObjectName(QStringLiteral("toolBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(saveAction);
    bar->addSeparator();
    bar->addActions({undoAction, redoAction});
    bar->addSeparator();

    auto* blockLabel = new QLabel(QStringLiteral("&Стиль:"), bar);
    blockBox = new QComboBox(bar);
    blockBox->setObjectName(QStringLiteral("blockStyle"));
    blockBox->setAccessibleName(QStringLiteral("Стиль"));
    blockBox->setToolTip(QStringLiteral("Стиль абзаца"));
    // A click on the box doesn't take the keyboard focus from the page; Tab still reaches it.
    blockBox->setFocusPolicy(Qt::TabFocus);
    for (QAction* action : std::as_const(blockActions)) {
        // The first action has the shorter icon text "Обычный"; the headings have none of their
        // own, so Qt gives their text.
        blockBox->addItem(action->iconText());
    }
    blockLabel->setBuddy(blockBox);
    blockLabel->setContentsMargins(4, 0, 4, 0);
    bar->addWidget(blockLabel);
    bar->addWidget(blockBox);
    // The activated signal comes from the user's choice alone, not from setCurrentIndex, so
    // applyState can move the box without sending a command back to the page.
    connect(blockBox, &QComboBox::activated, this, [this](int index) {
        blockActions.at(index)->trigger();
        webView->setFocus();
    });
    bar->addSeparator();
    bar->addActions({boldAction, italicAction, underlineAction});
    bar->addSeparator();
    bar->addActions({bulletsAction, numbersAction});
    bar->addSeparator();
    bar->addActions({tableAction, pictureAction});

    for (QAction* action : bar->actions()) {
        // Separators and the actions that wrap the label and the box have no text and are passed
        // over; the box keeps the accessible name given above.
        if (QWidget* button = bar->widgetForAction(action); button && !action->text().isEmpty()) {
            button->setAccessibleName(action->text());
        }
    }
    // widgetForAction finds a button only for an action already on the bar, so this must follow
    // the addActions calls.
    const auto fontFor = [bar](QAction* action, const std::function<void(QFont&)>& change) {
        QWidget* button = bar->widgetForAction(action);
        QFont font = button->font();
        change(font);
        button->setFont(font);
    };
    fontFor(boldAction, [](QFont& font) { font.setBold(true); });
    fontFor(italicAction, [](QFont& font) { font.setItalic(true); });
    fontFor(underlineAction, [](QFont& font) { font.setUnderline(true); });
}

void PageEditorWindow::createStatusBar() {
    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("status"));
    statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    zoomLabel = new QLabel(this);
    zoomLabel->setObjectName(QStringLiteral("zoom"));
    statusBar()->addWidget(statusLabel, 1);
    statusBar()->addPermanentWidget(zoomLabel);
    zoomLabel->setText(QStringLiteral("Масштаб: %1 %").arg(zoomPercentage()));
}

void PageEditorWindow::connectEditing() {
    connect(webPage, &EditedPage::reported, this, &PageEditorWindow::reported);
    connect(webPage, &QWebEnginePage::loadFinished, this, &PageEditorWindow::loadFinished);
    connect(webPage, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status) {
                // A normal end of the render process, as when a page is put away, is no crash and
                // needs no recovery.
                if (status != QWebEnginePage::NormalTerminationStatus) {
                    renderProcessGone();
                }
            });
    connect(webView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addActions({undoAction, redoAction});
        menu.addSeparator();
        menu.addActions({cutAction, copyAction, pasteAction, selectAllAction});
        menu.exec(webView->mapToGlobal(at));
    });
}

QString PageEditorWindow::pageName() const {
    return document->name();
}

QString PageEditorWindow::documentPath() const {
    return document->path();
}

QString PageEditorWindow::statusText() const {
    return statusLabel->text();
}

int PageEditorWindow::zoomPercentage() const {
    // Rounded, not cut off: 29 % is stored as 0.29, and 0.29 * 100 comes out just under 29 in
    // floating point, which truncation would turn into 28.
    return qRound(webView->zoomFactor() * 100);
}

// Used for the first load and again after a crash. pageLoaded is cleared so that a failure of this
// load counts as one and isn't taken for a refused navigation.
void PageEditorWindow::startLoading() {
    currentStage = Stage::Loading;
    pageLoaded = false;
    webPage->open(document->serve());
}

void PageEditorWindow::loadFinished(bool ok) {
    // Loads that end once the page is ready or has failed change nothing.
    if (currentStage != Stage::Loading) {
        return;
    }
    // A navigation the page asked for and was refused (a refresh to the web) ends as a failed load
    // of its own; the page already loaded is still there to edit.
    if (!ok && pageLoaded) {
        return;
    }
    pageLoaded = pageLoaded || ok;
    if (!ok) {
        currentStage = Stage::Failed;
        statusLabel->setText(QStringLiteral("Страницу не удалось показать."));
        return;
    }
    // The stage stays Loading until the page answers, so commands are still dropped and a save
    // still takes the document's own text.
    webPage->makeEditable(isNewPage, [this](bool editable) {
        if (!editable) {
            currentStage = Stage::Failed;
            statusLabel->setText(QStringLiteral("Страницу не удалось сделать редактируемой."));
            return;
        }
        currentStage = Stage::Ready;
        // The widget that takes the keys is made anew with each page.
        if (QWidget* keys = webView->focusProxy()) {
            // Key presses go to this widget and not to the view, so the filter must sit on it for
            // eventFilter to see Tab.
            keys->installEventFilter(this);
        }
        webView->setFocus();
        refreshState();
        Q_EMIT ready();
    });
}

void PageEditorWindow::reported(const QString& kind, int changes) {
    if (kind == QLatin1String("changed")) {
        // The larger count wins, so a late report can't take the count back: with 7 known, a
        // report of 5 leaves 7.
        changesReported = std::max(changesReported, changes);
    }
    updateCaption();
    refreshState();
}

// Gathers requests: however many reports arrive before the timer fires, the page is asked once.
void PageEditorWindow::refreshState() {
    if (refreshPending || currentStage != Stage::Ready) {
        return;
    }
    refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the question goes out, so a change reported while the answer is on its
        // way leads to another question.
        refreshPending = false;
        webPage->call(QStringLiteral("state"), {}, [this](const QVariant& state) { applyState(state); });
    });
}

void PageEditorWindow::applyState(const QVariant& state) {
    const QVariantMap values = state.toMap();
    // An empty answer tells nothing about the page, so the buttons and lastState stay as they
    // were.
    if (values.isEmpty()) {
        return;
    }
    // Kept for eventFilter, which must decide about a key at once and can't wait for the page.
    lastState = values;
    changesReported = std::max(changesReported, values.value(QStringLiteral("changes")).toInt());
    boldAction->setChecked(values.value(QStringLiteral("bold")).toBool());
    italicAction->setChecked(values.value(QStringLiteral("italic")).toBool());
    underlineAction->setChecked(values.value(QStringLiteral("underline")).toBool());
    bulletsAction->setChecked(values.value(QStringLiteral("unorderedList")).toBool());
    numbersAction->setChecked(values.value(QStringLiteral("orderedList")).toBool());
    undoAction->setEnabled(values.value(QStringLiteral("undo")).toBool());
    redoAction->setEnabled(values.value(QStringLiteral("redo")).toBool());
    static const QStringList blocks = {QStringLiteral("p"), QStringLiteral("h1"), QStringLiteral("h2"),
                                       QStringLiteral("h3")};
    // A block not in the list gives -1 and is shown as ordinary text: "h2" selects index 2, "pre"
    // selects 0.
    blockBox->setCurrentIndex(
        std::max(0, int(blocks.indexOf(values.value(QStringLiteral("block")).toString()))));
    updateCaption();
    Q_EMIT stateChanged();
}

void PageEditorWindow::renderProcessGone() {
    showError(QStringLiteral("Редактор страниц аварийно остановился. Изменения после последнего сохранения "
                             "потеряны; страница «%1» открыта заново.")
                  .arg(document->name()));
    // Both counts start again with the new page. As counts are only raised by std::max, an old 7
    // reported against 4 saved would otherwise keep the window marked as modified.
    changesReported = changesSaved = 0;
    modelChanged = false;
    updateCaption();
    startLoading();
}

// The answer to a command is the page's new state, so the buttons follow without a second
// question. An empty value is passed as a null one.
void PageEditorWindow::command(const QString& name, const QString& value) {
    if (currentStage != Stage::Ready) {
        return;
    }
    webPage->call(QStringLiteral("command"), {name, value.isEmpty() ? QVariant() : QVariant(value)},
                  [this](const QVariant& state) { applyState(state); });
}

// The first line continues the last paragraph and each further line begins a new one: with "x"
// typed before, "a\r\nb" leaves "xa" and "b". The pattern tries \r\n first, so a Windows line end
// makes one break, not two. Splitting an empty text still gives one empty line, so first() has
// something to return.
void PageEditorWindow::typeIntoUnshownPage(const QString& text) {
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (newParagraphs.isEmpty()) {
        newParagraphs.append(QString());
    }
    newParagraphs.last() += lines.first();
    newParagraphs += lines.mid(1);
    document->replaceNewPageText(newParagraphs);
    modelChanged = true;
    updateCaption();
}

void PageEditorWindow::writeUnshown(const QString& path) {
    // No text is passed, as the engine has none to give yet and the document saves its own. The
    // change mark is cleared afterwards, so it stays if the save throws.
    document->save(path, std::nullopt);
    modelChanged = false;
    updateCaption();
    showSaved(path);
}

void PageEditorWindow::setZoomPercentage(int percentage) {
    if (percentage < smallestZoom || percentage > largestZoom) {
        throw Error(QStringLiteral("Масштаб %1 % вне пределов: можно от %2 до %3 %.")
                        .arg(percentage)
                        .arg(smallestZoom)
                        .arg(largestZoom));
    }
    webView->setZoomFactor(percentage / 100.0);
    zoomLabel->setText(QStringLiteral("Масштаб: %1 %").arg(percentage));
}

// Takes the document's path or asks for one, and cancelling leaves everything as it was. Once the
// page is ready its text has to be fetched, so this returns before the file is written; the saved
// signal tells when it is.
void PageEditorWindow::save() {
    QString path = document->path();
    if (path.isEmpty()) {
        path = askPageFile(this, QDir(editor.fileOpenDirectory()).filePath(document->name()));
        if (path.isEmpty()) {
            return;
        }
    }
    if (currentStage != Stage::Ready) {
        writeUnshown(path);
        return;
    }
    webPage->call(QStringLiteral("page"), {},
                  [this, path](const QVariant& result) { guarded([&] { writeTo(path, result); }); });
}

void PageEditorWindow::writeTo(const QString& path, const QVariant& pageState) {
    const QVariantMap values = pageState.toMap();
    const QString html = values.value(QStringLiteral("html")).toString();
    // An empty text means the page gave no answer; throwing here keeps the file from being
    // overwritten with nothing.
    if (html.isEmpty()) {
        throw Error(QStringLiteral("Редактор страниц не отдал текст страницы «%1»: она не сохранена.")
                        .arg(document->name()));
    }
    document->save(path, html);
    // The count comes in the same answer as the text, so it stands for exactly what was written.
    // If the answer says 5 and a key pressed meanwhile brings a report of 6, 6 > 5 keeps the
    // window marked as modified.
    changesSaved = values.value(QStringLiteral("changes")).toInt();
    changesReported = std::max(changesReported, changesSaved);
    modelChanged = false;
    updateCaption();
    showSaved(path);
}

void PageEditorWindow::showSaved(const QString& path) {
    updateCaption();
    statusLabel->setText(QStringLiteral("Страница сохранена: %1")
                             .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
    Q_EMIT saved(path);
}

void PageEditorWindow::insertPicture(const QString& file) {
    if (currentStage != Stage::Ready) {
        throw Error(QStringLiteral("Страница ещё загружается: вставьте рисунок чуть позже."));
    }
    const PictureFile picture = readPictureFile(file);
    QSize size = picture.size;
    if (size.width() > widestPicture) {
        // Keeps the proportions: 1280 x 960 becomes 640 x 480. Multiplying before dividing avoids
        // losing the ratio in whole numbers, and a very flat picture keeps one pixel: 2000 x 2
        // would give a height of 0.
        size = QSize(widestPicture, std::max(1, size.height() * widestPicture / size.width()));
    }
    // The document takes the picture first, because the page refers to it by the reference
    // returned here.
    const QString reference = document->addPicture(picture.bytes, picture.contentType, picture.suffix);
    webPage->call(QStringLiteral("insertPicture"), {reference, size.width(), size.height()},
                  [this](const QVariant& state) { applyState(state); });
}

void PageEditorWindow::insertTable(int rows, int columns) {
    if (currentStage != Stage::Ready) {
        throw Error(QStringLiteral("Страница ещё загружается: вставьте таблицу чуть позже."));
    }
    // Checked here as well as wherever the numbers come from, so the page is not asked for a table
    // outside these limits.
    if (rows < 1 || rows > 100 || columns < 1 || columns > 20) {
        throw Error(QStringLiteral("В таблице может быть от 1 до 100 строк и от 1 до 20 столбцов."));
    }
    webPage->call(QStringLiteral("insertTable"), {rows, columns},
                  [this](const QVariant& state) { applyState(state); });
}

void PageEditorWindow::askPictureFile() {
    const QString file = askPictureFileName(this);
    // Focus returns to the page whether or not a file was chosen, and before the insertion is
    // asked for.
    webView->setFocus();
    if (!file.isEmpty()) {
        insertPicture(file);
    }
}

void PageEditorWindow::askTableSize() {
    const std::optional<TableSize> size = askTableSizeOf(this);
    webView->setFocus();
    if (size) {
        insertTable(size->rows, size->columns);
    }
}

// Only the place of the next save changes; the text and the change counts stay, so unsaved edits
// remain marked.
void PageEditorWindow::fileMoved(const QString& path) {
    document->followFile(path);
    updateCaption();
    statusLabel->setText(QStringLiteral("Лекция перенумерована: страница теперь сохраняется в %1")
                             .arg(QDir::toNativeSeparators(path)));
}

void PageEditorWindow::fileRemoved() {
    document->forgetFile();
    updateCaption();
    statusLabel->setText(
        QStringLiteral("Лекция этой страницы удалена: страница не сохранена ни в одном файле."));
    // After the deletion's handler has finished: the question is the window's own.
    QTimer::singleShot(0, this, &QWidget::close);
}

void PageEditorWindow::discard() {
    // Set before close(), as closeEvent reads it to skip the question.
    closeAgreed = true;
    close();
}

// Agreement given earlier lets the window go at once. Before the page is ready modelChanged alone
// decides; afterwards the close is refused for now, the page is asked for its state, and decide
// calls close() again if the window may go.
void PageEditorWindow::closeEvent(QCloseEvent* event) {
    if (closeAgreed) {
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
    if (currentStage != Stage::Ready) {
        if (mayClose(modelChanged)) {
            closeAgreed = true;
            // The event was ignored above; the base handler accepts it again.
            QMainWindow::closeEvent(event);
        }
        return;
    }
    // A further attempt to close while the page is being asked adds no second question.
    if (closeAsked) {
        return;
    }
    // What the page reported may lag behind the last keys pressed: ask it, and close once it answers.
    closeAsked = true;
    // Called by both the page's answer and the timer below. Whichever comes first clears
    // closeAsked, so one attempt to close puts one question to the user.
    const auto decide = [this] {
        if (!closeAsked) {
            return;
        }
        closeAsked = false;
        if (mayClose(modelChanged || changesReported > changesSaved)) {
            closeAgreed = true;
            close();
        }
    };
    webPage->call(QStringLiteral("state"), {}, [this, decide](const QVariant& state) {
        applyState(state);
        decide();
    });
    // A page that doesn't answer must not keep its window open for good: after three seconds the
    // counts known so far decide.
    QTimer::singleShot(3000, this, decide);
}

// True when there is nothing to lose or the user agrees to lose it.
bool PageEditorWindow::mayClose(bool modified) {
    if (!modified) {
        return true;
    }
    const QString question =
        QStringLiteral("Изменения на странице «%1» не сохранены. Закрыть окно без сохранения?")
            .arg(document->name());
    // Without a way to ask, the changes are kept.
    return editor.hooks().askQuestion && editor.hooks().askQuestion(this, question);
}

// Inside a table Tab and Shift+Tab move between cells; Qt delivers the latter as Key_Backtab,
// which passes false. Combinations with Ctrl or Alt go on as usual. Returning true swallows the
// key, so it neither types into the page nor moves the focus.
bool PageEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && currentStage == Stage::Ready &&
        lastState.value(QStringLiteral("inTable")).toBool()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            webPage->call(QStringLiteral("moveToCell"), {key->key() == Qt::Key_Tab});
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void PageEditorWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; only gaining it
    // moves the window to the front of the host's list.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        editor.activated(this);
    }
}

void PageEditorWindow::updateCaption() {
    // Qt shows its modified mark in place of [*] while the window is flagged as modified, and
    // nothing there otherwise.
    setWindowTitle(QStringLiteral("%1[*] — Редактор страниц").arg(document->name()));
    setWindowModified(modelChanged || changesReported > changesSaved);
}

// Used for menu handlers and for page answers that may throw; the error is shown over this window.
void PageEditorWindow::guarded(const std::function<void()>& work) {
    runGuarded(work, [this](const QString& message) { showError(message); });
}

void PageEditorWindow::showError(const QString& message) {
    if (editor.hooks().showError) {
        editor.hooks().showError(this, message);
    }
}
