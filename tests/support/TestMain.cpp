// One main for every test program: a QApplication on the offscreen platform, the Russian locale the
// program's dates are written in, and the browser scheme registered before the application exists.
#include "platform/browser/BrowserEnvironment.h"
#include "platform/ui/Look.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

namespace {
// The offscreen platform says so for every window it is asked to raise; that is expected here.
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QStringLiteral("This plugin does not support"))) {
        return;
    }
    qt_message_output(type, context, message);
}
} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(quietOffscreen);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    prepareBrowserEnvironment();
    QApplication app(argc, argv);
    useProgramLook();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
