#include "BenchMain.h"

#include "app/Program.h"
#include "platform/browser/BrowserEnvironment.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {
// The offscreen platform says so for every window it is asked to raise; that is expected here.
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.startsWith(QStringLiteral("This plugin does not support"))) {
        qt_message_output(type, context, message);
    }
}
} // namespace

int runBenchmarks(int argc, char** argv, BenchPlatform platform) {
    if (platform == BenchPlatform::Offscreen || qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler(quietOffscreen);
    prepareBrowserEnvironment();
    QApplication application(argc, argv);
    prepareApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
