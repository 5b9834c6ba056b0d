// Starts the program in the current directory as main() does and reports when the main window's
// first activation has completed.
#include "ProbeClock.h"
#include "app/Program.h"
#include "platform/RealServices.h"
#include "platform/browser/BrowserEnvironment.h"

#include <QApplication>

int main(int argc, char** argv) {
    prepareBrowserEnvironment();
    QApplication application(argc, argv);
    prepareApplication();
    RealServices services;
    Program program(services);
    program.start(); // the activation has run when show() returns
    QApplication::processEvents();
    reportReady();
    return 0;
}
