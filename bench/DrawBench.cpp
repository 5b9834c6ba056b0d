// The question draw of «Начать» in the registration window, on a question bank of 1,000 and of
// 1,000,000 questions, each time with the program freshly started (cold cursors). The draw must not
// grow with the bank: the ratio of the two is the figure.
#include "BenchMain.h"
#include "QuestionBankDirectory.h"
#include "app/Program.h"
#include "platform/recording/RecordingServices.h"
#include "windows/Unit1.h"
#include "windows/Unit10.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

void startTest(benchmark::State& state) {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(questionBankDirectory(int(state.range(0))));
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
    return runBenchmarks(argc, argv);
}
