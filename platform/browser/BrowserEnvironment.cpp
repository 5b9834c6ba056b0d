#include "platform/browser/BrowserEnvironment.h"

#include <QByteArray>
#include <unistd.h>

void prepareBrowserEnvironment() {
    // An ordinary user keeps the sandbox.
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
}
