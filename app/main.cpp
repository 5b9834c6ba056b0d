/*
 * Sets the browser environment before QApplication exists and the application's look after it,
 * then returns runProgram's exit status.
 */
#include "app/Program.h"
#include "platform/RealServices.h"
#include "platform/browser/BrowserEnvironment.h"

#include <QApplication>

int main(int argc, char** argv) {
    prepareBrowserEnvironment();
    QApplication application(argc, argv);
    prepareApplication();
    RealServices services;
    return runProgram(services);
}
