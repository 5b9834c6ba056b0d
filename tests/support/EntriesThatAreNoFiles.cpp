/*
 * Fills a folder with five directory entries that cannot be read as result files and keeps, in two
 * lists matched by index, the name and the reason a listing should show for each. The constructor
 * makes the entries and then sets an inotify watch on the pipe. pipeOpened() later asks that watch
 * whether a reader touched the pipe, and the destructor closes it.
 */
#include "tests/support/EntriesThatAreNoFiles.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

EntriesThatAreNoFiles::EntriesThatAreNoFiles(const QString& folder) {
    const QDir at(folder);
    const QString linkReason = QStringLiteral(
        "это символическая ссылка не на файл, а программа не читает через ссылки; удалите ссылку");
    // In directory order: the backslash of the shown bytes comes before every letter.
    const struct {
        QString shown;
        QString reason;
    } entries[] = {
        {QStringLiteral("\\xC8\\xE2\\xE0\\xED\\xEE\\xE2 \\xC8\\xE2\\xE0\\xED.dat"),
         QStringLiteral("имя файла не в кодировке UTF-8, и по нему файл не открыть; переименуйте файл")},
        {QStringLiteral("папка.dat"), QStringLiteral("это папка, а не файл")},
        {QStringLiteral("пустая ссылка.dat"), linkReason},
        {QStringLiteral("ссылка на папку.dat"), linkReason},
        {QStringLiteral("труба.dat"), QStringLiteral("это именованный канал, а не файл")},
    };
    for (const auto& entry : entries) {
        shownNames << entry.shown;
        reasons << entry.reason;
    }
    // «Иванов Иван.dat» in Windows-1251, as an archive made on Windows unpacks it.
    const QByteArray windowsName =
        QFile::encodeName(folder) + "/\xC8\xE2\xE0\xED\xEE\xE2 \xC8\xE2\xE0\xED.dat";
    // The name goes to fopen as raw bytes: a QString holds Unicode, and encoding it for the file
    // system would not give these Windows-1251 bytes.
    FILE* made = std::fopen(windowsName.constData(), "wb");
    EXPECT_NE(made, nullptr);
    if (made) {
        std::fclose(made);
    }
    EXPECT_TRUE(QFile::link(at.filePath(QStringLiteral("нет такого.dat")),
                            at.filePath(QStringLiteral("пустая ссылка.dat"))));
    EXPECT_TRUE(at.mkdir(QStringLiteral("папка.dat")));
    EXPECT_TRUE(QFile::link(at.filePath(QStringLiteral("папка.dat")),
                            at.filePath(QStringLiteral("ссылка на папку.dat"))));
    const QByteArray pipe = QFile::encodeName(at.filePath(QStringLiteral("труба.dat")));
    EXPECT_EQ(mkfifo(pipe.constData(), 0600), 0);
    // Without IN_NONBLOCK the read in pipeOpened() would wait for an event when nobody had opened
    // the pipe.
    watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    EXPECT_GE(inotify_add_watch(watch, pipe.constData(), IN_OPEN), 0);
}

EntriesThatAreNoFiles::~EntriesThatAreNoFiles() {
    if (watch >= 0) {
        close(watch);
    }
}

QStringList EntriesThatAreNoFiles::named() const {
    QStringList texts;
    for (qsizetype i = 0; i < shownNames.size(); ++i) {
        texts << QStringLiteral("«%1»: %2").arg(shownNames[i], reasons[i]);
    }
    return texts;
}

QStringList EntriesThatAreNoFiles::names() const {
    return shownNames;
}

// Reading takes the queued events away, so a second call tells only of opens that came after the
// first.
bool EntriesThatAreNoFiles::pipeOpened() const {
    char events[4096];
    return read(watch, events, sizeof events) > 0;
}
