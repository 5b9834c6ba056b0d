// The program and its launcher as the desktop starts them, under X with a window manager: every window
// they show carries the X class the desktop entry names, so that a dock groups them under its icon.
#include "tests/support/TemporaryHome.h"
#include "tests/support/TestDirectory.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

// A file that cannot be opened and one without the line both give an empty string, which the test
// refuses before it starts anything.
QString startupWindowClass() {
    QFile entry(QStringLiteral(LARVENTA_DESKTOP_ENTRY));
    if (!entry.open(QIODevice::ReadOnly)) {
        return {};
    }
    // MultilineOption lets ^ and $ match at the ends of each line; without it the key would be
    // found only in a file of that one line.
    static const QRegularExpression line(QStringLiteral("^StartupWMClass=(.*)$"),
                                         QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(entry.readAll())).captured(1).trimmed();
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    // The 0 asks the server to create an unknown atom, so a name nobody has used still gives one,
    // under which no property is found. The reply is allocated by xcb and is the caller's to free.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// Reads up to 4096 four-byte units, 16384 bytes, which is room for 4096 window ids. An absent
// property, one of another type and a window closed meanwhile all give an empty array.
QByteArray property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, 4096), nullptr);
    QByteArray value;
    if (reply) {
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    }
    std::free(reply);
    return value;
}

// The WM_CLASS of every window the window manager manages, by the process that shows it.
std::multimap<qint64, QByteArray> windowClassesByProcess() {
    // Null on a platform other than xcb, so the test must check the platform before it calls this
    // function.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const QByteArray clients =
        property(connection, root, atom(connection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    std::multimap<qint64, QByteArray> classes;
    const auto* windows = reinterpret_cast<const xcb_window_t*>(clients.constData());
    for (qsizetype i = 0; i < clients.size() / qsizetype(sizeof(xcb_window_t)); ++i) {
        const QByteArray pid =
            property(connection, windows[i], atom(connection, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
        // A window that gives no process id has an empty value here and is left out.
        if (pid.size() == sizeof(quint32)) {
            classes.emplace(*reinterpret_cast<const quint32*>(pid.constData()),
                            property(connection, windows[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING));
        }
    }
    return classes;
}

TEST(DesktopIdentityUnderAWindowManagerTest, TheProgramsAndTheLaunchersWindowsCarryTheDesktopEntrysClass) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "needs an X server with a window manager (scripts/under-x.sh --window-manager)";
    }
    const QString expected = startupWindowClass();
    ASSERT_FALSE(expected.isEmpty()) << "the desktop entry names no StartupWMClass";
    TestDirectory folder;
    // Without base.mdb the program shows only its error box.
    TestDirectory empty(TestDirectory::Contents::Empty);
    TemporaryHome home;
    const struct {
        const char* what;
        QString program;
        QStringList arguments;
        QString directory;
    } starts[] = {
        {"the program's main window", QStringLiteral(LARVENTA_PROGRAM), {}, folder.path()},
        {"the program's error box", QStringLiteral(LARVENTA_PROGRAM), {}, empty.path()},
        {"the launcher's course chooser",
         QStringLiteral(LARVENTA_LAUNCHER),
         {QStringLiteral("--choose")},
         home.path()},
    };
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const auto& start : starts) {
        // The reference is used only within this turn: the next emplace_back may move the
        // pointers, though not the QProcess objects they own.
        auto& process = processes.emplace_back(std::make_unique<QProcess>());
        process->setWorkingDirectory(start.directory);
        process->start(start.program, start.arguments);
        // On an early return the QProcess destructors kill what has been started.
        ASSERT_TRUE(process->waitForStarted()) << start.what;
    }
    // Asks the X server anew at each call, since the windows come up in their own time; the 30
    // seconds below are for all three together.
    const auto everyOneShown = [&] {
        const auto classes = windowClassesByProcess();
        return std::all_of(processes.begin(), processes.end(),
                           [&](const auto& process) { return classes.count(process->processId()) > 0; });
    };
    EXPECT_TRUE(QTest::qWaitFor(everyOneShown, 30000)) << "a start showed no window";
    // WM_CLASS is two strings, instance and class, each ended by a zero byte: a name of 8 letters
    // gives 18 bytes. The zeros are added as characters, since an empty C string would add
    // nothing.
    const QByteArray instanceAndClass = expected.toLatin1() + '\0' + expected.toLatin1() + '\0';
    const auto classes = windowClassesByProcess();
    // processes[i] was started from starts[i], so the index gives a failure its name.
    for (size_t i = 0; i < processes.size(); ++i) {
        const auto [first, last] = classes.equal_range(processes[i]->processId());
        EXPECT_NE(first, last) << starts[i].what;
        for (auto window = first; window != last; ++window) {
            EXPECT_EQ(window->second, instanceAndClass) << starts[i].what;
        }
    }
    for (const auto& process : processes) {
        // Killed and waited for here, so that none still runs when its directory object is
        // destroyed.
        process->kill();
        process->waitForFinished();
    }
}

} // namespace
