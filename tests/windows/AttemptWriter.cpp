// A child process for the result file tests: it takes test attempts through the real windows, one
// after another. Its working directory is the first argument. Without more arguments it goes on
// until it is killed, under three names in turn; given a count and a surname, it takes that many
// attempts under that one name, each of one to three answers, and ends.
#include "app/Program.h"
#include "platform/recording/RecordingServices.h"
#include "platform/ui/Controls.h"
#include "windows/Unit1.h"
#include "windows/Unit10.h"
#include "windows/Unit8.h"
#include "windows/Unit9.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    if (argc < 2 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        return 2;
    }
    RecordingServices services;
    Program program(services);
    program.start();
    const bool counted = argc >= 4;
    const int attempts = counted ? QByteArray(argv[2]).toInt() : 0;
    const QStringList takers =
        counted ? QStringList{QString::fromLocal8Bit(argv[3])}
                : QStringList{QStringLiteral("Иванов"), QStringLiteral("Петров"), QStringLiteral("Сидоров")};
    std::puts("ready");
    std::fflush(stdout);
    for (int attempt = 0; !counted || attempt < attempts; ++attempt) {
        program.Form1->N10Click();
        program.Form10->sEdit2->setText(takers[attempt % takers.size()]);
        program.Form10->sEdit3->setText(counted ? QStringLiteral("Один")
                                                : QStringLiteral("Попытка %1").arg(attempt % 2));
        program.Form10->sBitBtn2Click();
        const int answered = counted ? 1 + attempt % 3 : 1 + attempt % 40;
        for (int k = 1; k <= answered; ++k) {
            program.Form8->sBitBtnClick(k);
            program.Form8->sSpeedButtonClick(1 + (attempt + k) % 5);
        }
        program.Form8->sBitBtn46Click();
        program.Form9->sBitBtn2Click();
        QApplication::processEvents();
    }
    for (const QString& error : services.errors) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    }
    return services.errors.isEmpty() ? 0 : 1;
}
