// The question bank window on a large bank, side by side with a bare QTableView over a QSqlQueryModel
// of the same table: the time from opening to the first painted grid, and from the first row to the
// last. Runs on whatever platform QT_QPA_PLATFORM names (offscreen by default, xcb under Xvfb).
#include "BenchMain.h"
#include "QuestionBankDirectory.h"
#include "app/Program.h"
#include "core/WorkingDirectoryLayout.h"
#include "platform/RealServices.h"
#include "platform/ui/DataGrid.h"
#include "windows/Unit1.h"
#include "windows/Unit13.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QTableView>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

const QString bareQuery = QStringLiteral("SELECT vopros, A, B, C, D, E, otvet FROM test");

// Notes when a widget has been painted: the paint is delivered from here, so that the moment taken is
// its end, before any other event the same round of the event loop goes on to deliver.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, const QElapsedTimer& runClock)
        : watched(widget)
        , clock(runClock) {
        widget->installEventFilter(this);
    }
    ~PaintWatch() override {
        if (watched) {
            watched->removeEventFilter(this);
        }
    }
    void expectPaint() { paintedAt = -1; }
    // Delivers events until the widget has been painted; returns the milliseconds of the run's clock
    // at the end of that paint.
    double waitForPaint() {
        while (paintedAt < 0) {
            QApplication::processEvents();
        }
        return double(paintedAt) / 1e6;
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::Paint || delivering || paintedAt >= 0) {
            return false;
        }
        delivering = true;
        QCoreApplication::sendEvent(receiver, event);
        delivering = false;
        paintedAt = clock.nsecsElapsed();
        return true;
    }

private:
    QPointer<QWidget> watched;
    const QElapsedTimer& clock;
    bool delivering = false;
    qint64 paintedAt = -1;
};

void settle() {
    for (int round = 0; round < 5; ++round) {
        QApplication::processEvents();
    }
}

// Lets the window system map, expose and activate the window, and the program finish what that
// starts, so that none of it falls into the time of what is measured next.
void waitUntilShown(QWidget& window) {
    QElapsedTimer waited;
    waited.start();
    while ((!window.windowHandle() || !window.windowHandle()->isExposed() || !window.isActiveWindow()) &&
           waited.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 200) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// The program started in the bank's directory with its main window shown, as a teacher has it before
// choosing "Тестер".
struct RunningLarventa {
    explicit RunningLarventa(const QString& directory) {
        QDir::setCurrent(directory);
        program = std::make_unique<Program>(services);
        program->start();
        waitUntilShown(*program->Form1);
    }
    ~RunningLarventa() {
        program.reset();
        settle();
    }
    DataGrid& grid() { return *program->Form13->DBGrid1; }
    double openBank() {
        QElapsedTimer clock;
        PaintWatch watch(grid().viewport(), clock);
        clock.start();
        program->Form1->N6Click();
        const double painted = watch.waitForPaint();
        waitUntilShown(*program->Form13);
        shownGridSize = grid().size();
        return painted;
    }

    RealServices services;
    std::unique_ptr<Program> program;
    // The grid's size once the bank is open, which the yardstick's view is given.
    QSize shownGridSize;
};

// The yardstick: the same table in a QTableView over a QSqlQueryModel, on a connection opened
// beforehand as the program's is at start-up.
struct BareTable {
    explicit BareTable(const QString& directory) {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        connection.setDatabaseName(QDir(directory).filePath(databaseFileName));
        connection.open();
    }
    ~BareTable() {
        view.reset();
        model.reset();
        QSqlDatabase::removeDatabase(connectionName);
        settle();
    }
    // The view gets the size the program's grid had, so that both paint the same area.
    double open(QSize size) {
        QElapsedTimer clock;
        clock.start();
        model = std::make_unique<QSqlQueryModel>();
        model->setQuery(bareQuery, QSqlDatabase::database(connectionName));
        view = std::make_unique<QTableView>();
        view->setModel(model.get());
        view->resize(size);
        PaintWatch watch(view->viewport(), clock);
        view->show();
        view->activateWindow();
        const double painted = watch.waitForPaint();
        waitUntilShown(*view);
        return painted;
    }

    const QString connectionName = QStringLiteral("bare");
    std::unique_ptr<QSqlQueryModel> model;
    std::unique_ptr<QTableView> view;
};

// Drags the scroll bar to its end until the model has given every row, then waits for the last
// rows to be painted: what a user does who holds the scroll bar at the bottom.
double scrollToLastRow(QTableView& view) {
    QElapsedTimer clock;
    PaintWatch watch(view.viewport(), clock);
    QScrollBar* bar = view.verticalScrollBar();
    clock.start();
    while (view.model()->canFetchMore({})) {
        bar->setValue(bar->maximum());
        QApplication::processEvents();
    }
    QApplication::processEvents();
    watch.expectPaint();
    bar->setValue(bar->maximum());
    view.viewport()->update();
    return watch.waitForPaint();
}

// Each iteration measures the program in a fresh start, then the yardstick on a view of the same size;
// the program's time is the iteration's, and the counters give both means and their ratio.
void sideBySide(benchmark::State& state, const std::function<double(RunningLarventa&)>& measureProgram,
                const std::function<double(BareTable&, QSize)>& measureBare) {
    const QString directory = questionBankDirectory(int(state.range(0)));
    double program = 0;
    double bare = 0;
    int runs = 0;
    for (auto _ : state) {
        double larventa = 0;
        QSize gridSize;
        {
            RunningLarventa running(directory);
            larventa = measureProgram(running);
            gridSize = running.shownGridSize;
        }
        BareTable yardstick(directory);
        const double plain = measureBare(yardstick, gridSize);
        state.SetIterationTime(larventa / 1000.0);
        program += larventa;
        bare += plain;
        ++runs;
    }
    state.counters["program_ms"] = program / runs;
    state.counters["bare_qt_ms"] = bare / runs;
    state.counters["time_ratio"] = program / bare;
}

void BankWindowFirstPaint(benchmark::State& state) {
    sideBySide(
        state, [](RunningLarventa& running) { return running.openBank(); },
        [](BareTable& yardstick, QSize gridSize) { return yardstick.open(gridSize); });
}

void BankWindowScrollToLastRow(benchmark::State& state) {
    sideBySide(
        state,
        [](RunningLarventa& running) {
            running.openBank();
            return scrollToLastRow(running.grid());
        },
        [](BareTable& yardstick, QSize gridSize) {
            yardstick.open(gridSize);
            return scrollToLastRow(*yardstick.view);
        });
}

// "Вконец": the program takes every rowid and none of the rows' fields but the last screen's; the
// yardstick has to fetch every row to reach the last.
void BankWindowLastButton(benchmark::State& state) {
    sideBySide(
        state,
        [](RunningLarventa& running) {
            running.openBank();
            QElapsedTimer clock;
            PaintWatch watch(running.grid().viewport(), clock);
            clock.start();
            running.program->Form13->sBitBtn5->click();
            watch.expectPaint();
            return watch.waitForPaint();
        },
        [](BareTable& yardstick, QSize gridSize) {
            yardstick.open(gridSize);
            QElapsedTimer clock;
            PaintWatch watch(yardstick.view->viewport(), clock);
            clock.start();
            while (yardstick.model->canFetchMore()) {
                yardstick.model->fetchMore();
            }
            watch.expectPaint();
            yardstick.view->setCurrentIndex(yardstick.model->index(yardstick.model->rowCount() - 1, 0));
            return watch.waitForPaint();
        });
}

} // namespace

BENCHMARK(BankWindowFirstPaint)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BankWindowScrollToLastRow)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BankWindowLastButton)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, BenchPlatform::FromEnvironment);
}
