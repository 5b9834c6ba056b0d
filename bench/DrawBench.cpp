// The question draw of «Начать» in the registration window, on a question bank of 1,000 and of
// 1,000,000 questions, each time with the program freshly started (cold cursors). The draw must not
// grow with the bank: the ratio of the two is the figure.
#include "app/Program.h"
#include "data/Database.h"
#include "platform/RecordingServices.h"
#include "windows/Unit1.h"
#include "windows/Unit10.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

QString bankDirectory(int questions) {
    const QString path = QDir::temp().filePath(QStringLiteral("larventa-draw-bench-%1").arg(questions));
    if (QFile::exists(QDir(path).filePath(databaseFileName))) {
        return path;
    }
    QDir().mkpath(path);
    QDir(path).mkpath(QStringLiteral("usersfile"));
    auto database = Database::create(QDir(path).filePath(databaseFileName));
    database->transaction([&] {
        Statement question = database->prepare(QStringLiteral(
            "INSERT INTO test (vopros, A, B, C, D, E, otvet) VALUES (?1, ?2, ?2, ?2, ?2, ?2, 'C')"));
        const QString answer = QStringLiteral("Вариант ответа средней длины, как в настоящем тесте по курсу");
        for (int i = 1; i <= questions; ++i) {
            question.reset();
            question.bindText(
                1, QStringLiteral("Вопрос %1: какое из утверждений об архитектуре ЭВМ верно?").arg(i));
            question.bindText(2, answer);
            question.step();
        }
    });
    return path;
}

void startTest(benchmark::State& state) {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(bankDirectory(int(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        RecordingServices services;
        auto program = std::make_unique<Program>(services);
        program->start();
        program->Form1->N10Click();
        TForm10& registration = *program->Form10;
        registration.sEdit2->setText(QStringLiteral("Иванов"));
        registration.sEdit3->setText(QStringLiteral("Иван"));
        state.ResumeTiming();
        registration.sBitBtn2->click();
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
    QDir::setCurrent(previous);
}
BENCHMARK(startTest)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.startsWith(QStringLiteral("This plugin does not support"))) {
            qt_message_output(type, context, message);
        }
    });
    QApplication application(argc, argv);
    prepareApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
