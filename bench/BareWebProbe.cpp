// The yardstick of the first page: a bare Qt WebEngine program, the engine linked and its OpenGL share
// context made at start-up as Qt's documentation has it. Once its window is up it makes a view in it
// and shows the first lecture's page from its file, as the program makes its engine at its first page;
// with the argument "later" it does so a second after its window is up. With "memory-later" it shows
// the page at once and then reports its memory and its child processes' two seconds after the window
// was mapped.
#include "LargeWorkingDirectory.h"
#include "StartupWatch.h"
#include "core/WorkingDirectoryLayout.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    StartupWatch watch;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    window.resize(785, 581);
    window.show();
    window.activateWindow();
    watch.reportWhenActive();
    if (argc > 1 && qstrcmp(argv[1], "later") == 0) {
        QEventLoop idle;
        QTimer::singleShot(1000, &idle, &QEventLoop::quit);
        idle.exec();
    }
    const long long asked = monotonicNs();
    auto* view = new QWebEngineView(&window);
    layout->addWidget(view);
    view->setUrl(
        QUrl::fromLocalFile(QDir::current().filePath(lecturesFolderName + QStringLiteral("/0.mht"))));
    reportWhenDrawn(asked, view, insideFirstLectureBlock, QColor(firstLectureColour));
    if (argc > 1 && qstrcmp(argv[1], "memory-later") == 0) {
        watch.reportMemoryAfterMapping(2000000000LL);
    }
    return 0;
}
