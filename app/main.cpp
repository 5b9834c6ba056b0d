#include "app/Program.h"
#include "platform/RealServices.h"
#include "platform/browser/BrowserEnvironment.h"

#include <QApplication>
#include <QLocale>
#include <QStyleFactory>

int main(int argc, char** argv) {
    prepareBrowserEnvironment();
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The program speaks Russian, and its result files carry dates in the Russian short format
    // whatever the machine's own locale is.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    RealServices services;
    return runProgram(services);
}
