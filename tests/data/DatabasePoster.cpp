// A child process for the kill test: it posts new and changed questions through a table cursor, as the
// windows do, and prints each post once Post has returned, until it is killed. Arguments: the working
// directory and the first number to write; numbers only grow, so a later change carries a larger one.
#include "data/Database.h"
#include "data/TableCursor.h"

#include <QDir>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        return 2;
    }
    qint64 number = QString::fromLocal8Bit(argv[2]).toLongLong();
    Database database(databaseFileName);
    TableCursor questions(database, QStringLiteral("test"));
    for (;; ++number) {
        // Every third post changes one of the first ten questions, the others add one.
        const QString changed = QString::number(1 + number % 10);
        if (number % 3 == 0 && questions.locate(QStringLiteral("id"), changed)) {
            questions.edit();
            questions.setFieldText(QStringLiteral("A"), QString::number(number));
            questions.post();
            std::printf("update %s %lld\n", qPrintable(changed), number);
        } else {
            questions.insert();
            questions.setFieldText(QStringLiteral("vopros"), QStringLiteral("Вопрос %1").arg(number));
            questions.setFieldText(QStringLiteral("A"), QString::number(number));
            questions.setFieldText(QStringLiteral("otvet"), QStringLiteral("A"));
            questions.post();
            std::printf("insert %d %lld\n", questions.fieldInteger(QStringLiteral("id")), number);
        }
        std::fflush(stdout);
    }
}
