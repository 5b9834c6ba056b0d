// Starts the program in the current directory as main() does and reports when its main window is
// mapped and active, its first activation done. With the argument "first-page" it then presses
// "Главная" and reports when the first lecture's page is drawn.
#include "LargeWorkingDirectory.h"
#include "StartupWatch.h"
#include "app/Program.h"
#include "platform/RealServices.h"
#include "platform/browser/BrowserEnvironment.h"
#include "platform/browser/BrowserPane.h"
#include "windows/Unit1.h"

#include <QApplication>
#include <QPushButton>

int main(int argc, char** argv) {
    prepareBrowserEnvironment();
    QApplication application(argc, argv);
    StartupWatch watch;
    prepareApplication();
    RealServices services;
    Program program(services);
    program.start(); // the activation handler has run when show() returns
    watch.reportWhenActive();
    if (argc > 1 && qstrcmp(argv[1], "first-page") == 0) {
        const long long asked = monotonicNs();
        program.Form1->sBitBtn1->click();
        reportWhenDrawn(asked, program.Form1->WebBrowser1, insideFirstLectureBlock,
                        QColor(firstLectureColour));
    }
    return 0;
}
