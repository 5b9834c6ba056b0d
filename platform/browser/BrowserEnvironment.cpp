#include "BrowserEnvironment.h"

#include <QCoreApplication>
#include <unistd.h>

void prepareBrowserEnvironment() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // An ordinary user keeps the sandbox.
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
}
