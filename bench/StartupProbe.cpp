// Starts the program in the current directory as main() does and reports when its main window is
// mapped and active, its first activation done. With the argument "first-page" it then presses
// "Главная" and reports when the first lecture's page is drawn; with "first-page-later" it presses it a
// second after that, as a user would, once the engine was prepared in the idle time. With
// "memory-later" it reports its memory and its child processes' two seconds after the window was
// mapped, the engine prepared by then.
#include "LargeWorkingDirectory.h"
#include "StartupWatch.h"
#include "app/Program.h"
#include "platform/RealServices.h"
#include "platform/browser/BrowserEnvironment.h"
#include "platform/browser/BrowserPane.h"
#include "platform/browser/EngineLibrary.h"
#include "windows/Unit1.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

int main(int argc, char** argv) {
    prepareBrowserEnvironment();
    QApplication application(argc, argv);
    StartupWatch watch;
    prepareApplication();
    RealServices services;
    Program program(services);
    program.start(); // the activation handler has run when show() returns
    prepareEngineWhenIdle(program.Form1);
    watch.reportWhenActive();
    if (argc > 1 && qstrcmp(argv[1], "memory-later") == 0) {
        watch.reportMemoryAfterMapping(2000000000LL);
        return 0;
    }
    if (argc > 1 && qstrcmp(argv[1], "first-page-later") == 0) {
        QEventLoop idle;
        QTimer::singleShot(1000, &idle, &QEventLoop::quit);
        idle.exec();
    }
    if (argc > 1 && qstrncmp(argv[1], "first-page", 10) == 0) {
        const long long asked = monotonicNs();
        program.Form1->sBitBtn1->click();
        reportWhenDrawn(asked, program.Form1->WebBrowser1, insideFirstLectureBlock,
                        QColor(firstLectureColour));
    }
    return 0;
}
