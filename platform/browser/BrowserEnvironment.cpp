#include "platform/browser/BrowserEnvironment.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <unistd.h>

void prepareBrowserEnvironment() {
    // An ordinary user keeps the sandbox.
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    // The engine prints its whole set-up at its first page (the OpenGL it found, its switches), on the
    // software path ending in «No suitable graphics backend found»: a report for its developers that a
    // user reads as a fault. QT_LOGGING_RULES still turns it on, since its rules come after these.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}
