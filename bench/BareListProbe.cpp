// The yardstick: a bare Qt Widgets program that shows one list. With an argument it lists that many
// titles written the way the large working directory's lectures are, else three short ones.
#include "LargeWorkingDirectory.h"
#include "StartupWatch.h"

#include <QApplication>
#include <QListWidget>
#include <QStyleFactory>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    StartupWatch watch;
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QStringList titles;
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    for (int i = 1; i <= count; ++i) {
        titles << largeLectureTitle(i);
    }
    if (titles.isEmpty()) {
        titles = {QStringLiteral("Лекция 1"), QStringLiteral("Лекция 2"), QStringLiteral("Лекция 3")};
    }
    QListWidget list;
    list.addItems(titles);
    list.resize(785, 581);
    list.show();
    list.activateWindow();
    watch.reportWhenActive();
    return 0;
}
