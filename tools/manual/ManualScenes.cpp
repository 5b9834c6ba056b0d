/*
 * Takes the manual's pictures by driving the running program through a bundled list of steps. Each
 * step finds a window or control by object name and acts on it, after which the runner lets events
 * and web pages settle before the next one. Grabs are stored by target name, together with the
 * steps that were skipped and the errors that arose. When the script is done, the program's
 * windows that still have no picture are grabbed too, so the steps always come first.
 */
#include "tools/manual/ManualScenes.h"

#include "app/Program.h"
#include "core/Error.h"
#include "platform/browser/BrowserPane.h"
#include "platform/recording/RecordingServices.h"
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QThread>
#include <QTimer>
#include <QWebEngineView>
#include <map>
#include <utility>
#include <vector>

namespace {

// Generous: the first page also starts the engine's processes.
constexpr int pageTimeout = 60000;
// What the engine needs after a page has loaded to draw it into the pane.
constexpr int drawingTime = 1500;
// The top pixel of these 24 is the frame's border line; the coloured caption fills the other 23.
constexpr int captionHeight = 24;

// Lets the event loop work for at least the given time. The clock is tested after a round, so even
// 0 gives one round, and the short sleep keeps an idle wait from using a whole processor core.
void settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    } while (clock.elapsed() < milliseconds);
}

// The course folder a reader's own would look like, shown in the pictures in place of the temporary
// folder the tool works in (the main window's status line names it).
const QString pictureCoursePath = QStringLiteral("/home/student/Курс");

// While it lives, the labels of the window that name the working directory name the picture's one.
class PictureCoursePath {
public:
    // The original text is stored before the label is changed, so that the destructor can put it
    // back. The labels are held by plain pointers and must outlive this object.
    explicit PictureCoursePath(QWidget& window) {
        const QString working = QDir::toNativeSeparators(QDir::currentPath());
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (label->text().contains(working)) {
                labels.emplace_back(label, label->text());
                label->setText(QString(label->text()).replace(working, pictureCoursePath));
            }
        }
    }
    ~PictureCoursePath() {
        for (const auto& [label, text] : labels) {
            label->setText(text);
        }
    }
    PictureCoursePath(const PictureCoursePath&) = delete;
    PictureCoursePath& operator=(const PictureCoursePath&) = delete;

private:
    std::vector<std::pair<QLabel*, QString>> labels;
};

// The window as a user sees it: the inside grabbed from the window itself under a title bar that
// carries its caption, since an offscreen window has no frame of its own.
QImage framed(QWidget& window) {
    // The inner block ends the path's replacement as soon as the grab is done, so the live window
    // shows its real directory again before any painting starts.
    const QPixmap inside = [&window] {
        const PictureCoursePath plainPath(window);
        return window.grab();
    }();
    // Sizes are in logical units: a grab of 800 by 600 pixels at a ratio of 2 counts as 400 by
    // 300. The image is then 402 by 325, with one pixel of border left, right and below and 24 for
    // the caption.
    const QSize size = inside.deviceIndependentSize().toSize();
    QImage image(size + QSize(2, captionHeight + 1), QImage::Format_RGB32);
    const QPalette palette = QApplication::palette();
    QPainter painter(&image);
    // The whole image is filled with the border colour first; what the caption and the window
    // leave uncovered remains as the frame.
    painter.fillRect(image.rect(), palette.color(QPalette::Dark));
    const QRect caption(1, 1, size.width(), captionHeight - 1);
    painter.fillRect(caption, palette.color(QPalette::Highlight));
    QFont font = QApplication::font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::HighlightedText));
    // The text keeps 8 pixels from either side, and a title too long for the remaining width is
    // cut with an ellipsis.
    painter.drawText(
        caption.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
        painter.fontMetrics().elidedText(window.windowTitle(), Qt::ElideRight, caption.width() - 16));
    painter.drawPixmap(QRect(QPoint(1, captionHeight), size), inside);
    return image;
}

// Performs the steps and gathers their results in shots. It keeps references to the program and
// the recording services, so both must outlive it.
class SceneRunner {
public:
    SceneRunner(Program& running, RecordingServices& recording, const QString& adminPassword)
        : program(running)
        , services(recording)
        , password(adminPassword) {}

    void run(const QJsonArray& steps) {
        for (const QJsonValue& value : steps) {
            const QJsonObject step = value.toObject();
            // The services' error list only needs its length noted here: with 3 entries before a
            // step and 5 after it, entries 3 and 4 are reported under that step.
            const qsizetype errorsBefore = services.errors.size();
            try {
                perform(step);
            } catch (const Missing& missing) {
                shots.skipped << QStringLiteral("%1 %2: нет «%3»")
                                     .arg(step.value(QStringLiteral("do")).toString(),
                                          step.value(QStringLiteral("target")).toString(), missing.name);
                continue;
            }
            for (qsizetype i = errorsBefore; i < services.errors.size(); ++i) {
                shots.errors << QStringLiteral("%1 %2: %3")
                                    .arg(step.value(QStringLiteral("do")).toString(),
                                         step.value(QStringLiteral("target")).toString(), services.errors[i]);
            }
        }
    }

    // Every window no scene grabbed, as it stands.
    void grabTheRest() {
        for (const auto& window : program.windows()) {
            // Menu pictures have keys such as "Form1.N2", so a window with only its menu pictured
            // is still grabbed here.
            if (shots.pictures.contains(window->objectName())) {
                continue;
            }
            // A hidden window is shown only for the grab and hidden again, which leaves the
            // program's windows as the script left them.
            const bool shown = window->isVisible();
            if (!shown) {
                window->show();
            }
            settleAfterStep();
            shots.pictures.insert(window->objectName(), framed(*window));
            if (!shown) {
                window->hide();
            }
        }
    }

    ManualShots shots;

private:
    // Thrown by the lookups below and caught in run; the name goes into the list of skipped steps.
    struct Missing {
        QString name;
    };

    // A window of the program, or one it makes at its first use (a top-level window of its own).
    Form& window(const QString& name) {
        for (const auto& form : program.windows()) {
            if (form->objectName() == name) {
                return *form;
            }
        }
        // The program's own windows are searched first; this wider search is only for forms that
        // its list does not contain.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* form = qobject_cast<Form*>(widget); form && form->objectName() == name) {
                return *form;
            }
        }
        throw Missing{name};
    }

    // "Form2.sEdit1": a control, menu or menu item of a window.
    template<typename Control> Control& control(const QString& target) {
        const QString windowName = target.section(u'.', 0, 0);
        // Everything after the first dot is the control's name, so "Form1.a.b" asks "Form1" for
        // "a.b". A control of that name but of another type than asked for also counts as missing.
        const QString name = target.section(u'.', 1);
        auto* found = window(windowName).findChild<Control*>(name);
        if (!found) {
            throw Missing{target};
        }
        return *found;
    }

    // Carries out one step. A step that fails throws before the wait at the end, so pages are
    // awaited only after a completed action.
    void perform(const QJsonObject& step) {
        const QString action = step.value(QStringLiteral("do")).toString();
        const QString target = step.value(QStringLiteral("target")).toString();
        if (action == QStringLiteral("show")) {
            window(target).show();
        } else if (action == QStringLiteral("close")) {
            Form& form = window(target);
            form.guarded([&form] { form.close(); });
        } else if (action == QStringLiteral("trigger")) {
            control<QAction>(target).trigger();
        } else if (action == QStringLiteral("click")) {
            control<QAbstractButton>(target).click();
        } else if (action == QStringLiteral("type")) {
            // The script holds a placeholder where the password belongs, and the real one is put
            // in only as the text is typed.
            type(target, step.value(QStringLiteral("text"))
                             .toString()
                             .replace(QStringLiteral("{{PASSWORD}}"), password));
        } else if (action == QStringLiteral("select")) {
            // A step without an entry number selects row 0.
            select(control<QAbstractItemView>(target), step.value(QStringLiteral("entry")).toInt());
        } else if (action == QStringLiteral("grab")) {
            Form& form = window(target);
            // Grabbing a hidden window would give a picture the user could not have seen at this
            // point, so the step is skipped with a note.
            if (!form.isVisible()) {
                throw Missing{target + QStringLiteral(" (не показано)")};
            }
            settleAfterStep();
            shots.pictures.insert(target, framed(form));
        } else if (action == QStringLiteral("menu")) {
            grabMenu(target);
        } else {
            throw Error(QStringLiteral("Неизвестный шаг «%1» в scenes.json.").arg(action));
        }
        waitForPages();
    }

    void type(const QString& target, const QString& text) {
        const QString windowName = target.section(u'.', 0, 0);
        QWidget* field = window(windowName).findChild<QWidget*>(target.section(u'.', 1));
        // The field is looked up as a plain widget and its type tried in turn. A field that was
        // not found is null, fails each cast and ends as missing, just like one of an unsupported
        // type. The text replaces what the field held.
        if (auto* edit = qobject_cast<QLineEdit*>(field)) {
            edit->setText(text);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) {
            memo->setPlainText(text);
        } else if (auto* combo = qobject_cast<QComboBox*>(field)) {
            combo->setCurrentText(text);
        } else {
            throw Missing{target};
        }
    }

    // A click on the entry, as the mouse gives it, so that the list's own click handling runs.
    static void select(QAbstractItemView& view, int entry) {
        const QModelIndex index = view.model()->index(entry, 0);
        // Scrolling comes first, because visualRect is relative to the viewport and the click has
        // to land on the visible entry.
        view.scrollTo(index);
        const QPointF place = view.visualRect(index).center();
        const QPointF screen = view.viewport()->mapToGlobal(place);
        QMouseEvent press(QEvent::MouseButtonPress, place, screen, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &press);
        // The release carries the left button as its cause but no button as still held, which is
        // how a real release looks to the view.
        QMouseEvent release(QEvent::MouseButtonRelease, place, screen, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &release);
    }

    void grabMenu(const QString& target) {
        Form& form = window(target.section(u'.', 0, 0));
        QMenu& menu = control<QMenu>(target);
        const QRect item = form.menuBar()->actionGeometry(menu.menuAction());
        // popup returns at once, whereas exec would block until the menu closed, and the grab
        // below could not run.
        menu.popup(form.menuBar()->mapToGlobal(item.bottomLeft()));
        settle(300);
        // A menu has no title bar: it is pictured hanging from the menu bar, cut after the bar's last item.
        const QPixmap bar = form.menuBar()->grab();
        const QPixmap items = menu.grab();
        int barEnd = 0;
        for (QAction* title : form.menuBar()->actions()) {
            // right() is the last column inside a rectangle, so an item at 0 with width 50 ends at
            // 49, and the added 1 gives the true end, 50.
            barEnd = std::max(barEnd, form.menuBar()->actionGeometry(title).right() + 1);
        }
        // The picture covers the wider of the two parts plus a margin of 8: with the bar ending at
        // 300 and a menu 280 wide at 60, it is 340 + 8 = 348.
        const int width = std::max(barEnd, item.left() + items.width()) + 8;
        QImage image(QSize(width, bar.height() + items.height() + 8), QImage::Format_RGB32);
        image.fill(QApplication::palette().color(QPalette::Window));
        QPainter painter(&image);
        painter.drawPixmap(QPoint(0, 0), bar, QRect(0, 0, width, bar.height()));
        painter.drawPixmap(item.left(), bar.height(), items);
        painter.setPen(QApplication::palette().color(QPalette::Dark));
        // A one-pixel outline drawn on the full rectangle would fall outside the image on the
        // right and below, hence the shrinking by 1.
        painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
        painter.end();
        menu.hide();
        shots.pictures.insert(target, image);
    }

    // A pane sent to a new page is given the time to load it and draw it.
    void waitForPages() {
        bool drawn = false;
        for (const auto& form : program.windows()) {
            for (BrowserPane* pane : form->findChildren<BrowserPane*>()) {
                // A pane seen for the first time gets an empty entry, so one that has not been
                // sent anywhere yet counts as unchanged and is not waited for.
                QString& shown = panePaths[pane];
                if (pane->currentPath() == shown) {
                    continue;
                }
                // Noted before the load is awaited, so a page that fails is reported once and not
                // waited for again after every later step.
                shown = pane->currentPath();
                auto* view = pane->findChild<QWebEngineView*>();
                if (!view) {
                    continue;
                }
                QEventLoop loop;
                bool loaded = false;
                // The local loop is the connection's context, so the handler, which refers to
                // local variables, is disconnected when the loop goes out of scope.
                QObject::connect(view, &QWebEngineView::loadFinished, &loop, [&](bool ok) {
                    loaded = ok;
                    loop.quit();
                });
                // On a timeout the loop ends with loaded still false, and the page is reported
                // like one that failed to load.
                QTimer::singleShot(pageTimeout, &loop, &QEventLoop::quit);
                loop.exec();
                if (!loaded) {
                    shots.errors << QStringLiteral("страница не открылась: %1").arg(shown);
                }
                drawn = true;
            }
        }
        // The long drawing time is spent once after all changed panes, and only if at least one
        // was waited for; otherwise a short pause is enough.
        settle(drawn ? drawingTime : 100);
    }

    void settleAfterStep() { settle(100); }

    Program& program;
    RecordingServices& services;
    QString password;
    // The path last seen in each pane; waitForPages compares against it to notice a new page.
    std::map<BrowserPane*, QString> panePaths;
};

QJsonArray scenes() {
    QFile file(QStringLiteral(":/manual/scenes.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("В программе нет файла «scenes.json» руководства."));
    }
    QJsonParseError problem;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &problem);
    // Text that does not parse gives a null document, so this one test refuses both broken JSON
    // and a top level that is not an array.
    if (!document.isArray()) {
        throw Error(
            QStringLiteral("Файл «scenes.json» руководства повреждён: %1.").arg(problem.errorString()));
    }
    return document.array();
}

} // namespace

ManualShots takeManualPictures(Program& program, RecordingServices& services, const QString& password) {
    SceneRunner runner(program, services, password);
    runner.run(scenes());
    runner.grabTheRest();
    return runner.shots;
}
