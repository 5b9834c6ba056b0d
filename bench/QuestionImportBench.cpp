// Importing a GIFT file of 100,000 questions into an empty bank (reading and checking the file, the
// duplicates against the bank, the addition in one transaction) against a bare Qt program inserting
// the same rows into test in one transaction through Qt SQL, and against our own addition of rows
// already in memory. Each run starts from a new empty database. The ratios are the figures: import
// time over yardstick time, the smallest and the median of the runs. And our Moodle XML reader over a
// generated hostile file against a bare QXmlStreamReader pass over it.
#include "AgainstBare.h"
#include "BenchMain.h"
#include "course/exchange/MoodleXml.h"
#include "course/exchange/QuestionFile.h"
#include "course/exchange/QuestionImport.h"
#include "data/Database.h"
#include "data/TableCursor.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int questionCount = 100000;

std::vector<BankRow> benchRows() {
    std::vector<BankRow> rows;
    rows.reserve(questionCount);
    for (int i = 1; i <= questionCount; ++i) {
        BankRow row;
        row.id = i;
        // The number makes each text different. A run counts only if every question is added, so
        // no two may look like duplicates.
        row.text =
            QStringLiteral("Вопрос номер %1: какой из ответов ниже верен для задачи о передаче данных?")
                .arg(i);
        for (int letter = 0; letter < 5; ++letter) {
            row.answers[size_t(letter)] =
                QStringLiteral("Ответ %1 на вопрос %2").arg(QChar(u'A' + letter)).arg(i);
        }
        // The right letter cycles through the five answers: question 1 has B, question 4 has E and
        // question 5 has A.
        row.key = QString(QChar(u'A' + i % 5));
        rows.push_back(row);
    }
    return rows;
}

// Takes a copy, so the caller's runs keep their order. The list must not be empty; five runs give
// the third smallest, and an even count gives the upper of the two middle values.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Expects a database at the path that already has the test table, since it creates none.
void qtSqlInsert(const QString& path, const std::vector<exchange::BankQuestion>& questions) {
    const QString connection = QStringLiteral("yardstick");
    {
        // The database and query objects live in this inner block because Qt wants them gone
        // before removeDatabase drops the connection.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(path);
        database.open();
        database.transaction();
        QSqlQuery insert(database);
        insert.prepare(
            QStringLiteral("INSERT INTO test (vopros, A, B, C, D, E, otvet) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (const exchange::BankQuestion& question : questions) {
            // Values are bound by position, so they must follow the column list: text, five
            // answers, right letter. Each exec starts the positions again for the next question.
            insert.addBindValue(question.text);
            for (const QString& answer : question.answers) {
                insert.addBindValue(answer);
            }
            insert.addBindValue(QString(question.right));
            insert.exec();
        }
        database.commit();
        database.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

void GiftImportAgainstInsert(benchmark::State& state) {
    QTemporaryDir directory;
    const QString file = directory.filePath(QStringLiteral("bank.gift"));
    const exchange::ExportResult written =
        exchange::writeQuestionFile(file, exchange::Format::Gift, benchRows());
    std::vector<double> againstQtSql;
    std::vector<double> againstAddition;
    std::vector<double> readMs;
    int run = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        const auto freshBank = [&] {
            const QString path = directory.filePath(QStringLiteral("base-%1.mdb").arg(++run));
            Database::create(path);
            return path;
        };
        const QString importPath = freshBank();
        const QString qtPath = freshBank();
        const QString additionPath = freshBank();

        clock.start();
        std::vector<exchange::BankQuestion> imported;
        {
            Database bank(importPath);
            const exchange::QuestionFile read = exchange::readQuestionFile(file);
            readMs.push_back(double(clock.nsecsElapsed()) / 1e6);
            const exchange::ImportPlan plan = exchange::planImport(read.questions, exchange::bankTexts(bank));
            TableCursor questions(bank, QStringLiteral("test"));
            exchange::addToBank(questions, plan.toAdd);
            imported = plan.toAdd;
        }
        const double importMs = double(clock.nsecsElapsed()) / 1e6;

        clock.restart();
        qtSqlInsert(qtPath, imported);
        const double qtMs = double(clock.nsecsElapsed()) / 1e6;

        clock.restart();
        {
            Database bank(additionPath);
            TableCursor questions(bank, QStringLiteral("test"));
            exchange::addToBank(questions, imported);
        }
        const double additionMs = double(clock.nsecsElapsed()) / 1e6;

        Database yardstick(qtPath);
        Statement count = yardstick.prepare(QStringLiteral("SELECT count(*) FROM test"));
        count.step();
        if (int(imported.size()) != questionCount || count.integer(0) != questionCount) {
            state.SkipWithError("a run did not add every question");
            break;
        }
        state.SetIterationTime(importMs / 1000.0);
        againstQtSql.push_back(importMs / qtMs);
        againstAddition.push_back(importMs / additionMs);
    }
    if (!againstQtSql.empty()) {
        state.counters["ratio_to_qt_sql_min"] = *std::min_element(againstQtSql.begin(), againstQtSql.end());
        state.counters["ratio_to_qt_sql_median"] = median(againstQtSql);
        state.counters["ratio_to_bare_insert_min"] =
            *std::min_element(againstAddition.begin(), againstAddition.end());
        state.counters["ratio_to_bare_insert_median"] = median(againstAddition);
        state.counters["read_ms_median"] = median(readMs);
        state.counters["file_mb"] = double(written.bytes.size()) / (1024 * 1024);
    }
}

// A Moodle XML file of one question whose HTML text is nothing but '&' and '<' ("&amp;&lt;" in the
// file) up to one '>' at its end, about megabytes MB long: the text a reader's entity and tag search
// could scan ahead from at every character.
QString ampersandsAndBrackets(int megabytes) {
    const QString unit = QStringLiteral("&amp;&lt;&amp;amp; &lt; b ");
    const qsizetype units = qsizetype(megabytes) * 1024 * 1024 / unit.size();
    QString text;
    text.reserve(units * unit.size() + 400);
    text +=
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n<question type=\"multichoice\">"
                       "<name><text>n</text></name><questiontext format=\"html\"><text>");
    for (qsizetype i = 0; i < units; ++i) {
        text += unit;
    }
    text += QStringLiteral("&gt;</text></questiontext><single>true</single>"
                           "<answer fraction=\"100\"><text>a</text></answer>"
                           "<answer fraction=\"0\"><text>b</text></answer></question>\n</quiz>\n");
    return text;
}

// The characters a bare QXmlStreamReader pass over the text reads, tokens and text alike.
qint64 bareXmlPass(const QString& text) {
    QXmlStreamReader xml(text);
    qint64 characters = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        characters += xml.text().size();
    }
    return characters;
}

// Our Moodle reader against a bare QXmlStreamReader pass over the same generated file, by turns:
// the ratio stays the same from 1 MB to 16 MB when the reading is linear in the text.
void MoodleReaderAgainstBareXml(benchmark::State& state) {
    const QString text = ampersandsAndBrackets(int(state.range(0)));
    const AgainstBare timed = timeAgainstBare(
        state,
        [&] {
            const exchange::ReadQuestions read = exchange::moodle::read(text);
            if (read.size() != 1) {
                state.SkipWithError("the generated file did not give one question");
                return false;
            }
            benchmark::DoNotOptimize(read.front().skipReason.size());
            return true;
        },
        [&] { return bareXmlPass(text); });
    state.counters["ratio_to_bare_xml_min"] = timed.minRatio;
    state.counters["ratio_to_bare_xml_median"] = timed.medianRatio;
    state.counters["bare_xml_ms"] = timed.bareMs;
    state.counters["file_mb"] = double(state.range(0));
}

} // namespace

BENCHMARK(GiftImportAgainstInsert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(MoodleReaderAgainstBareXml)
    ->Arg(1)
    ->Arg(16)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
