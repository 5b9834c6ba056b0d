// Opens a page the way a user does, a second after the main window is up (the engine prepared by
// then): "editor" double-clicks the first lecture in the lectures window, "manual" chooses the
// manual in the menu. Prints "asked returned drawn rss" (ns, ns, ns, kB): when the click was made,
// when its handler returned, and when the page showed in the window. "editor-after-page" first shows
// the first lecture's page in the main window, so that the editor's page is the engine's second
// renderer, as when a teacher edits a lecture that was read before.
#include "LargeWorkingDirectory.h"
#include "StartupWatch.h"
#include "app/Program.h"
#include "platform/RealServices.h"
#include "platform/browser/BrowserEnvironment.h"
#include "platform/browser/BrowserPane.h"
#include "platform/browser/EngineLibrary.h"
#include "platform/ui/Controls.h"
#include "windows/Unit1.h"
#include "windows/Unit16.h"
#include "windows/Unit5.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QSet>
#include <QTimer>

namespace {

// The editor's window: the one top-level window that is none of the program's own.
QMainWindow* editorWindow(const Program& program) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const bool ours = std::any_of(program.windows().begin(), program.windows().end(),
                                      [window](const auto& form) { return form.get() == window; });
        if (!ours && window->isVisible() && window->inherits("QMainWindow")) {
            return static_cast<QMainWindow*>(window);
        }
    }
    return nullptr;
}

bool showsColour(const QImage& shown, QRgb colour) {
    for (int y = 0; y < shown.height(); y += 4) {
        for (int x = 0; x < shown.width(); x += 4) {
            if ((shown.pixel(x, y) & 0xffffff) == colour) {
                return true;
            }
        }
    }
    return false;
}

int colours(const QImage& shown) {
    QSet<QRgb> seen;
    for (int y = 0; y < shown.height(); y += 3) {
        for (int x = 0; x < shown.width(); x += 3) {
            seen.insert(shown.pixel(x, y));
        }
    }
    return int(seen.size());
}

} // namespace

int main(int argc, char** argv) {
    prepareBrowserEnvironment();
    QApplication application(argc, argv);
    StartupWatch watch;
    prepareApplication();
    RealServices services;
    Program program(services);
    program.start();
    prepareEngineWhenIdle(program.Form1);
    watch.reportWhenActive();
    QEventLoop idle;
    QTimer::singleShot(1000, &idle, &QEventLoop::quit);
    idle.exec();
    const bool afterPage = argc > 1 && qstrcmp(argv[1], "editor-after-page") == 0;
    if (afterPage) {
        program.Form1->sBitBtn1->click();
        QEventLoop shown;
        QTimer::singleShot(1500, &shown, &QEventLoop::quit);
        shown.exec();
    }
    const bool editor = afterPage || (argc > 1 && qstrcmp(argv[1], "editor") == 0);
    long long asked = 0;
    if (editor) {
        program.Form5->show();
        program.Form5->ListBox1->setItemIndex(0);
        asked = monotonicNs();
        program.Form5->ListBox1DblClick();
    } else {
        asked = monotonicNs();
        program.Form1->N16->trigger();
    }
    const long long returned = monotonicNs();
    long long drawn = -1;
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        // The page's own view is grabbed, as the bare view is: grabbing the editor's whole window,
        // its tool bar and menus with it, every few milliseconds keeps the GUI thread, and the engine's
        // browser side that runs on it, so busy that the page itself comes seconds late.
        QMainWindow* editorShown = editor ? editorWindow(program) : nullptr;
        QWidget* window = editor ? (editorShown ? editorShown->centralWidget() : nullptr)
                                 : static_cast<QWidget*>(program.Form16->WebBrowser1.get());
        if (!window) {
            return;
        }
        const QImage shown = window->grab().toImage();
        if (editor ? showsColour(shown, firstLectureColour) : colours(shown) > 40) {
            drawn = monotonicNs();
            loop.quit();
        }
    });
    look.start(5);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    std::printf("%lld %lld %lld %ld\n", asked, returned, drawn, residentKb());
    std::fflush(stdout);
    return 0;
}
