// One main for every test program: a QApplication on the offscreen platform, the Russian locale the
// program's dates are written in, and the browser scheme registered before the application exists.
#include "platform/browser/BrowserEnvironment.h"
#include "platform/ui/Look.h"

#include <QApplication>
#include <QLocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {
// The offscreen platform says so for every window it is asked to raise; that is expected here.
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QStringLiteral("This plugin does not support"))) {
        return;
    }
    qt_message_output(type, context, message);
}
// LARVENTA_TEST_STORE=PostgreSQL runs the tests with every working directory on a PostgreSQL server. Unless
// a server is given already, the program runs itself again beside a throwaway one of its own, which
// scripts/with-postgres.sh starts and removes; listing the tests needs none.
void runBesideATestServerIfAsked(int argc, char** argv) {
    const char* store = std::getenv("LARVENTA_TEST_STORE");
    if (!store || std::strcmp(store, "PostgreSQL") != 0 || std::getenv("LARVENTA_TEST_POSTGRES")) {
        return;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            return;
        }
    }
    std::vector<char*> command = {const_cast<char*>("/bin/sh"), const_cast<char*>(LARVENTA_WITH_POSTGRES)};
    command.insert(command.end(), argv, argv + argc);
    command.push_back(nullptr);
    execv(command[0], command.data());
    std::perror("/bin/sh " LARVENTA_WITH_POSTGRES);
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    runBesideATestServerIfAsked(argc, argv);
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
