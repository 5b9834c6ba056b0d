// The lab under load: many client processes on one store at once, students pressing "Начать" (draw 40
// questions and read them, write a result) and two teachers posting questions and lectures, for a
// while; then the 95th percentile of "Начать", the errors and the lost posts, side by side for one
// PC's SQLite file and a PostgreSQL server (the one PGHOST names; scripts/lab-load.sh starts one).
// Each client opens its store once at its start and keeps it to the end, as the program keeps its
// session all day; on the server the peak of the clients' sessions is watched from a session of its
// own and printed, with what that makes per client.
//   lab_load [--clients N] [--seconds S]
//   lab_load client student|teacher DIRECTORY SEED   (what the parent starts)
#include "core/WorkingDirectoryLayout.h"
#include "data/Database.h"
#include "data/Errors.h"
#include "data/TableCursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

namespace {

// The teachers also draw the ids they edit from 1 to this number, so they count on the fresh bank
// numbering its questions from 1.
constexpr int questionCount = 1000;

void fill(Database& database) {
    database.transaction([&] {
        // PostgreSQL folds unquoted names to lower case, so the capital column names are quoted;
        // SQLite takes the same text.
        Statement question = database.prepare(QStringLiteral(
            "INSERT INTO test (vopros, \"A\", \"B\", \"C\", \"D\", \"E\", otvet) VALUES (?1, ?2, ?2, "
            "?2, ?2, ?2, 'A')"));
        for (int i = 1; i <= questionCount; ++i) {
            question.reset();
            question.bindText(1, QStringLiteral("Вопрос %1 о чём-то довольно длинном, как настоящий").arg(i));
            question.bindText(2, QStringLiteral("Ответ %1").arg(i));
            question.step();
        }
        database.execute(QStringLiteral("INSERT INTO lection (lection) VALUES ('Первая')"));
    });
}

// Loops until the parent kills the process, so it never returns; the lines it prints are what
// run() learns of it while it lives.
int student(QRandomGenerator& random) {
    // Both ends are included: bounded() leaves out its upper bound, hence the 1 added. For low 1
    // and high 1000 it draws 0 to 999 and gives 1 to 1000.
    const auto uniform = [&random](qint64 low, qint64 high) {
        return low + qint64(random.bounded(quint64(high - low + 1)));
    };
    // Opened outside the try: a failure here ends the client instead of printing an error line,
    // and run() counts it because the process is no longer running.
    Database database(databaseFileName);
    for (int attempt = 0;; ++attempt) {
        try {
            QElapsedTimer clock;
            clock.start();
            // The cursor is made anew for each attempt and inside the timed stretch, so opening
            // the table counts towards the time of a start.
            TableCursor questions(database, QStringLiteral("test"));
            QString read;
            for (int drawn = 0; drawn < 40; ++drawn) {
                const qint64 rowid = questions.randomRowid(uniform);
                for (int field = 0; field < int(questions.openFields().size()); ++field) {
                    read += questions.fieldTextAt(rowid, field);
                }
            }
            // Taken before the result file is written: the figure covers the draw and the reading,
            // not the write.
            const qint64 micros = clock.nsecsElapsed() / 1000;
            // The process id keeps clients from writing over each other's files, the attempt
            // number keeps one client from writing over its own.
            QFile result((resultsFolderName + QStringLiteral("/%1 %2.dat"))
                             .arg(QCoreApplication::applicationPid())
                             .arg(attempt));
            if (result.open(QIODevice::WriteOnly)) {
                result.write(read.left(200).toUtf8());
            }
            std::printf("start %lld\n", micros);
        } catch (const DatabaseError& error) {
            std::printf("error %s\n", qPrintable(error.message().simplified()));
        }
        // Output to a pipe is held in a buffer, and the parent ends the client by killing it; a
        // line not flushed by then would be lost.
        std::fflush(stdout);
        QThread::msleep(200 + random.bounded(800));
    }
}

int teacher(QRandomGenerator& random, qint64 seed) {
    Database database(databaseFileName);
    TableCursor questions(database, QStringLiteral("test"));
    TableCursor lectures(database, QStringLiteral("lection"));
    // The number goes into the lecture's title and must be unique over both teachers. Their seeds
    // are 10,000,000 and 20,000,000, so the two series stay apart unless one teacher makes ten
    // million rounds.
    for (qint64 number = seed;; ++number) {
        try {
            if (questions.locate(QStringLiteral("id"), QString::number(1 + random.bounded(questionCount)))) {
                questions.edit();
                questions.setFieldText(QStringLiteral("B"), QStringLiteral("Правка %1").arg(number));
                questions.post();
            }
            lectures.insert();
            lectures.setFieldText(QStringLiteral("lection"), QStringLiteral("Лекция %1").arg(number));
            lectures.post();
            // Printed only after post() has returned, so run() looks for just those lectures whose
            // posting was reported as done.
            std::printf("insert %d %lld\n", lectures.fieldInteger(QStringLiteral("id")), number);
        } catch (const DatabaseError& error) {
            // The error may have come between the start of an edit and its post; both cursors drop
            // what is pending before the next round.
            lectures.cancel();
            questions.cancel();
            std::printf("error %s\n", qPrintable(error.message().simplified()));
        }
        std::fflush(stdout);
        QThread::msleep(100 + random.bounded(400));
    }
}

// What one run on one store gave. The starts are in microseconds; errors counts error lines as
// well as clients that ended by themselves; posts and lost count the inserted lectures, not the
// edited questions.
struct Outcome {
    std::vector<qint64> starts;
    int errors = 0;
    int posts = 0;
    int lost = 0;
    int peakSessions = 0;
    QStringList firstErrors;
};

// The sessions of the clients the server holds now, the watcher's own left out.
int clientSessions(Database& watcher) {
    // Background processes and sessions in other databases of the same server are left out too.
    Statement count = watcher.prepare(
        QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                       "backend_type = 'client backend' AND pid <> pg_backend_pid()"));
    return count.step() ? int(count.integer(0)) : 0;
}

// Starts this same executable once per client, lets the clients work for the given time, kills
// them, and only then reads their output and looks up each reported lecture in the store.
Outcome run(const QString& directory, int clients, int seconds, bool onServer) {
    std::vector<std::unique_ptr<QProcess>> running;
    for (int client = 0; client < clients; ++client) {
        auto& process = running.emplace_back(std::make_unique<QProcess>());
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("client"),
                        client < 2 ? QStringLiteral("teacher") : QStringLiteral("student"), directory,
                        QString::number(qint64(client + 1) * 10'000'000)});
        process->waitForStarted(10000);
    }
    Outcome outcome;
    QDir::setCurrent(directory);
    // The database's name is relative, so the current directory must already be the store's; the
    // check after the run relies on it too.
    std::unique_ptr<Database> watcher = onServer ? std::make_unique<Database>(databaseFileName) : nullptr;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < qint64(seconds) * 1000) {
        if (watcher) {
            // The peak is the highest of samples taken about four times a second.
            outcome.peakSessions = std::max(outcome.peakSessions, clientSessions(*watcher));
        }
        QThread::msleep(250);
    }
    watcher.reset();
    std::map<qint64, qint64> inserted;
    for (auto& process : running) {
        // A client loops without end, so one that has stopped before the kill has failed; its
        // error output tells why.
        if (process->state() != QProcess::Running) {
            ++outcome.errors;
            outcome.firstErrors << QString::fromUtf8(process->readAllStandardError()).left(300);
        }
        process->kill();
        process->waitForFinished(10000);
        const QByteArray output = process->readAllStandardOutput();
        // The kill can cut the last line short, so only the text up to the last line break is
        // read: "start 812\nsta" gives one start of 812. Without a line break nothing is left to
        // read.
        for (const QByteArray& line : output.left(output.lastIndexOf('\n') + 1).split('\n')) {
            if (line.startsWith("start ")) {
                outcome.starts.push_back(line.mid(6).toLongLong());
            } else if (line.startsWith("insert ")) {
                const QList<QByteArray> words = line.split(' ');
                // "insert 57 10000003" is kept as id 57 with number 10000003, from which the
                // expected title is built again below.
                inserted[words[1].toLongLong()] = words[2].toLongLong();
                ++outcome.posts;
            } else if (line.startsWith("error ")) {
                ++outcome.errors;
                if (outcome.firstErrors.size() < 3) {
                    outcome.firstErrors << QString::fromUtf8(line.mid(6));
                }
            }
        }
    }
    // A new connection, opened once every client has been told to end, sees what the store itself
    // kept. A lecture counts as lost when its row is missing or carries another title.
    Database check(databaseFileName);
    for (const auto& [id, number] : inserted) {
        Statement row = check.prepare(QStringLiteral("SELECT lection FROM lection WHERE id = ?1"));
        row.bindInteger(1, id);
        if (!row.step() || row.text(0) != QStringLiteral("Лекция %1").arg(number)) {
            ++outcome.lost;
        }
    }
    return outcome;
}

// Takes its own copy, since it sorts, and turns microseconds into milliseconds. The rank is
// rounded down: of 200 values, 199 * 0.95 = 189.05 picks index 189, the 190th smallest.
double percentile95(std::vector<qint64> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return double(values[size_t(double(values.size() - 1) * 0.95)]) / 1000.0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    // The parent starts its clients with these four arguments; any other command line makes this
    // process the parent.
    if (arguments.value(0) == QLatin1String("client") && arguments.size() == 4) {
        if (!QDir::setCurrent(arguments[2])) {
            return 2;
        }
        const qint64 seed = arguments[3].toLongLong();
        QRandomGenerator generator{quint32(seed)};
        return arguments[1] == QLatin1String("teacher") ? teacher(generator, seed) : student(generator);
    }
    int clients = 30;
    int seconds = 300;
    // Options are read in pairs, so a last one without a value is ignored.
    for (qsizetype i = 0; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--clients")) {
            // Two clients are teachers, so three is the least that leaves a student; text that is
            // no number reads as 0 and also becomes 3.
            clients = std::max(3, arguments[i + 1].toInt());
        } else if (arguments[i] == QLatin1String("--seconds")) {
            seconds = std::max(1, arguments[i + 1].toInt());
        }
    }
    try {
        QTemporaryDir sqlite;
        QDir(sqlite.path()).mkpath(resultsFolderName);
        fill(*Database::create(QDir(sqlite.path()).filePath(databaseFileName)));

        QTemporaryDir server;
        QDir(server.path()).mkpath(resultsFolderName);
        const QString name = QStringLiteral("larventa_load_%1").arg(QCoreApplication::applicationPid());
        // A database is created and dropped from a session in another one, here postgres.
        // PostgreSQL accepts an encoding unlike template1's only when copying template0.
        Database::emptyOnServer(QStringLiteral("dbname=postgres"))
            ->execute(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(name));
        const QString connection = QStringLiteral("dbname=") + name;
        {
            // Closed before the clients start: the server then holds none of this process's sessions
            // but the watcher's.
            const std::unique_ptr<Database> made = Database::createOnServer(connection);
            made->accounts()->createRoles();
            fill(*made);
        }
        QFile conn(QDir(server.path()).filePath(serverFileName));
        conn.open(QIODevice::WriteOnly);
        conn.write(connection.toUtf8() + '\n');
        conn.close();

        std::cout << clients << " clients (2 teachers) for " << seconds << " s on each store\n";
        // The stores are loaded one after the other, so that they do not compete for the machine.
        const Outcome onFile = run(sqlite.path(), clients, seconds, false);
        const Outcome onServer = run(server.path(), clients, seconds, true);
        // Leaves the server run's directory, which is removed at the end of this block.
        QDir::setCurrent(QDir::tempPath());
        // FORCE ends sessions the server may still hold for killed clients; without it one of them
        // would make the drop fail.
        Database::emptyOnServer(QStringLiteral("dbname=postgres"))
            ->execute(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
        std::printf("%-12s %8s %10s %8s %8s %6s\n", "store", "starts", "p95 ms", "errors", "posts", "lost");
        for (const auto& [store, outcome] :
             {std::pair{"SQLite", &onFile}, std::pair{"PostgreSQL", &onServer}}) {
            std::printf("%-12s %8zu %10.2f %8d %8d %6d\n", store, outcome->starts.size(),
                        percentile95(outcome->starts), outcome->errors, outcome->posts, outcome->lost);
            for (const QString& error : outcome->firstErrors) {
                std::printf("  %s: %s\n", store, qPrintable(error));
            }
        }
        std::printf("peak of the clients' sessions on the server: %d (%.2f per client)\n",
                    onServer.peakSessions, double(onServer.peakSessions) / clients);
        // With no start on the file the percentile is 0, and the ratio is printed as 0 instead of
        // dividing by it.
        const double file95 = percentile95(onFile.starts);
        std::printf("p95 of \"Начать\", server / file: %.2f\n",
                    file95 > 0 ? percentile95(onServer.starts) / file95 : 0.0);
    } catch (const Error& error) {
        std::cerr << error.message().toStdString() << '\n';
        return 1;
    }
    return 0;
}
