// larventa-setup: makes and keeps working directories for Ларвента. The commands are listed in
// usage.txt, which --help shows.
#include "core/Error.h"
#include "course/AnswerCheck.h"
#include "course/Attempts.h"
#include "course/BankSnapshot.h"
#include "course/exchange/QuestionFile.h"
#include "course/exchange/QuestionImport.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/TableCursor.h"
#include "platform/translations/QtTranslations.h"
#include "tools/setup/Accounts.h"
#include "tools/setup/Backup.h"
#include "tools/setup/ItemReport.h"
#include "tools/setup/JetImport.h"
#include "tools/setup/ResultsCommand.h"
#include "tools/setup/ServerMove.h"
#include "tools/setup/WorkingDirectory.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <iostream>
#include <memory>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads one line, hiding the typing when echo is false and the input is a terminal. With piped
// input the terminal settings are left alone, and the end of input gives an empty text. The bytes
// are taken as UTF-8.
QString readLine(bool echo) {
    termios saved{};
    // The settings are read here as well, so saved holds something to restore whenever terminal is
    // true.
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal && !echo) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also drops what was typed but not yet read, so keys pressed before the prompt
        // do not become part of the password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal && !echo) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // The user's Enter was not echoed either, so the line is ended here. It goes to the error
        // stream to keep standard output for the report.
        std::cerr << '\n';
    }
    // getline removes the "\n" only; a line piped in with "\r\n" would otherwise leave a "\r" at
    // the end of the password.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return QString::fromStdString(line);
}

// One line from standard input; on a terminal asked twice without echo.
QString readPassword(const QString& prompt) {
    // A script can pipe the password in: it is read once, with no prompt and no repeat.
    if (!isatty(STDIN_FILENO)) {
        return readLine(true);
    }
    // Prompts go to the error stream, so they stay visible when standard output is redirected, and
    // are flushed because no line end follows.
    std::cerr << prompt.toStdString() << ": " << std::flush;
    const QString first = readLine(false);
    std::cerr << "Повторите пароль: " << std::flush;
    const QString second = readLine(false);
    if (first != second) {
        throw Error(QStringLiteral("Пароли не совпадают."));
    }
    return first;
}

// endl flushes each line, so progress shows at once even through a pipe and keeps its order
// against the error stream.
void say(const QString& text) {
    std::cout << text.toStdString() << std::endl;
}

// Returns the exit status as well as printing, so that a command can end with "return fail(...)".
int fail(const QString& message) {
    std::cerr << "larventa-setup: " << message.toStdString() << std::endl;
    return 1;
}

// An unreadable resource gives an empty text, so the help then merely lacks its description.
QString usage() {
    QFile text(QStringLiteral(":/setup/usage.txt"));
    return text.open(QIODevice::ReadOnly) ? QString::fromUtf8(text.readAll()).trimmed() : QString();
}

// Said at once when the lab's PCs could not connect to the server over the network as it is set up.
void noteNetworkAdvice(const QString& connection) {
    // The connection is a temporary and is closed when this statement ends; only the text is kept.
    const QString advice =
        Database::onServer(connection, Database::Session::Own)->accounts()->networkAdvice();
    if (!advice.isEmpty()) {
        std::cout << "Замечание: " << advice.toStdString() << std::endl;
    }
}

// What the lab's IT person does next, naming the lab's connection exactly as base.conn holds it.
void sayLabNextSteps(const QString& directory, const QString& adminLogin, const QString& server) {
    // Reads back the file that createWorkingDirectory wrote instead of composing the line again,
    // so the user sees what the lab's PCs will use. If it can't be opened, the place in the text
    // stays empty.
    QFile written(QDir(directory).filePath(serverFileName));
    const QString labConnection =
        written.open(QIODevice::ReadOnly) ? QString::fromUtf8(written.readAll()).trimmed() : QString();
    say(QStringLiteral(
            "Дальше:\n"
            "  1. Задайте пароль роли компьютеров класса (user в строке base.conn: %1) от имени "
            "администратора сервера: ALTER ROLE <роль> PASSWORD '<пароль>'.\n"
            "  2. На каждом компьютере класса запишите этот пароль в ~/.pgpass пользователя, который "
            "запускает программу, строкой <сервер>:<порт>:<база>:<роль>:<пароль>; файл доступен только "
            "владельцу (chmod 600 ~/.pgpass), иначе libpq его не читает.\n"
            "  3. Каждому преподавателю задайте пароль (так создаётся и его роль на сервере):\n"
            "     larventa-setup passwd \"%2\" <имя> --postgres \"%3\"\n"
            "     Администратор «%4» уже может входить с паролем, заданным сейчас.")
            .arg(labConnection, directory, server, adminLogin));
}

// An empty server means a local base.mdb. The directory is passed on as typed, and
// createWorkingDirectory resolves it against the current one.
int create(const QString& directory, const QString& adminLogin, bool demo, const QString& server,
           const QString& labHost) {
    // Tested before the password is asked for, so the user doesn't type it twice only to be
    // refused.
    if (adminLogin.isEmpty()) {
        return fail(QStringLiteral("укажите --admin <имя администратора>."));
    }
    SetupRequest request;
    request.directory = directory;
    request.adminLogin = adminLogin;
    request.adminPassword = readPassword(QStringLiteral("Пароль администратора"));
    request.demo = demo;
    request.serverConnection = server;
    request.labHost = labHost;
    createWorkingDirectory(request);
    say(QStringLiteral("Рабочий каталог создан: %1").arg(directory));
    // The advice and the next steps concern the lab's connections, so they are told for a server
    // only, and after the directory exists.
    if (!server.isEmpty()) {
        noteNetworkAdvice(server);
        sayLabNextSteps(directory, adminLogin, server);
    }
    return 0;
}

// An empty serverConnection is what a command line without --postgres gives.
int backup(const QString& directory, const QString& serverConnection) {
    const QString copy = backupWorkingDirectory(directory, QDateTime::currentDateTime(), serverConnection);
    say(QStringLiteral("Копия данных создана: %1").arg(QDir::toNativeSeparators(copy)));
    return 0;
}

int import(const QString& oldDirectory, const QString& newDirectory) {
    // The callback prints progress while the import runs; the returned notes are known only at its
    // end, so they follow the progress lines.
    const QStringList notes = importWorkingDirectory({oldDirectory, newDirectory}, [](const QString& line) {
        std::cout << line.toStdString() << std::endl;
    });
    for (const QString& note : notes) {
        std::cout << "Замечание: " << note.toStdString() << std::endl;
    }
    std::cout << "Рабочий каталог создан: " << newDirectory.toStdString() << std::endl;
    return 0;
}

int passwd(const QString& directory, const QString& login) {
    const QDir root(directory);
    // base.mdb decides: with both files present the local tables are used. The command stops here
    // only when base.conn stands alone, since changing a role needs a connection with more rights.
    if (!QFileInfo::exists(root.filePath(databaseFileName)) &&
        QFileInfo::exists(root.filePath(serverFileName))) {
        return fail(
            QStringLiteral("таблицы каталога «%1» хранятся на сервере PostgreSQL (base.conn): добавьте "
                           "--postgres <строка соединения> с ролью, которой сервер разрешает менять роли.")
                .arg(QDir::toNativeSeparators(directory)));
    }
    // Opened before the prompt, so that a database that fails to open is reported before the user
    // types a password.
    Database database(QDir(directory).absoluteFilePath(databaseFileName));
    const QString password = readPassword(QStringLiteral("Новый пароль для «%1»").arg(login));
    // setPassword may add an account instead of changing one, and its result tells which happened,
    // so that a mistyped login shows in the message.
    switch (Accounts::setPassword(database, login, password)) {
    case Accounts::Change::PasswordSet:
        say(QStringLiteral("Пароль пользователя «%1» изменён.").arg(login));
        break;
    case Accounts::Change::AdministratorAdded:
        say(QStringLiteral("Создан пользователь «%1» с уровнем «%2».")
                .arg(login, Accounts::administratorLevel));
        break;
    }
    return 0;
}

// The lab store: the tables on a PostgreSQL server (base.conn instead of base.mdb).
int moveToPostgres(const QString& directory, const QString& connection, const QString& labHost) {
    // The move is complete before the first note is printed. If it throws, none of the lines below
    // appear and main reports the reason.
    for (const QString& note : moveToServer(directory, connection, labHost)) {
        std::cout << "Замечание: " << note.toStdString() << std::endl;
    }
    say(QStringLiteral("Таблицы рабочего каталога %1 перенесены на сервер; base.mdb переименован в "
                       "base.mdb.moved.")
            .arg(directory));
    // Comes after the success line, since it opens a connection of its own and could fail although
    // the move is done.
    noteNetworkAdvice(connection);
    return 0;
}

// A course that an earlier version put on the server: its roles and rights as this version makes them,
// its teachers keeping their passwords.
int updatePostgres(const QString& connection) {
    const std::unique_ptr<Database> database = Database::emptyOnServer(connection);
    // Every table's fields are checked before the transaction, so a database with another schema
    // is refused while its roles are still untouched.
    for (const TableSpec& table : Schema::tables()) {
        QStringList fields;
        for (const FieldSpec& field : table.fields) {
            fields << field.name;
        }
        database->requireFields(table.name, fields);
    }
    database->transaction([&] { database->accounts()->createRoles(); });
    say(QStringLiteral("Роли и права базы данных «%1» обновлены.").arg(database->shownName()));
    return 0;
}

// passwd on a directory whose tables are on a server: through the administrator's own connection,
// it sets the account's verifier and its server role's password together.
int passwdOnServer(const QString& login, const QString& connection) {
    // Session::Own connects as the role named in the connection text, which must be allowed to
    // change roles.
    const std::unique_ptr<Database> database = Database::onServer(connection, Database::Session::Own);
    const QString password = readPassword(QStringLiteral("Новый пароль для «%1»").arg(login));
    // Declared outside the lambda because the message after the commit needs it; the starting
    // value is overwritten inside.
    Accounts::Change change = Accounts::Change::PasswordSet;
    database->transaction([&] {
        change = Accounts::setPassword(*database, login, password);
        // Read after setPassword and in the same transaction, so an administrator added a moment
        // ago is found with the right level. No row, or another level, gives a role without
        // administrator rights.
        Statement level = database->prepare(QStringLiteral("SELECT uroven FROM users WHERE \"user\" = ?1"));
        level.bindText(1, login);
        const bool administrator = level.step() && level.text(0) == Accounts::administratorLevel;
        // The users row and the server role change within one transaction, so the two passwords
        // cannot drift apart if the second step throws.
        database->accounts()->setAccount(login, password, administrator);
    });
    // Said only after the transaction has ended, when the change is sure to be stored.
    say(change == Accounts::Change::PasswordSet
            ? QStringLiteral("Пароль пользователя «%1» изменён, и на сервере тоже.").arg(login)
            : QStringLiteral("Создан пользователь «%1» с уровнем «%2» и его роль на сервере.")
                  .arg(login, Accounts::administratorLevel));
    return 0;
}

// --- Item analysis and the answer check: analyse and check ---------------------------------------

void noteRefused(const AttemptSet& results) {
    // Goes to the error stream, so a table sent to a file or a pipe holds no such lines. The
    // readable files are still analysed.
    for (const RefusedFile& file : results.refused) {
        std::cerr << "Пропущен файл " << file.fileName.toStdString() << ": " << file.reason.toStdString()
                  << std::endl;
    }
}

// Has three forms of output: the whole-test summary, the CSV table, and the full text report.
// wholeTest is looked at first, and csv then chooses only the form of the summary.
int analyse(const QString& directory, const AttemptSelection& selection, bool csv, bool wholeTest) {
    const ItemReport::Course course = ItemReport::read(directory);
    // Told before the selection, so that refused files are named even when no attempt is left to
    // analyse.
    noteRefused(course.results);
    const std::vector<Attempt> chosen = Attempts::select(course.results.attempts, selection);
    // Ends the command here with status 1, so the analysis below has at least one attempt to work
    // on.
    if (chosen.empty()) {
        return fail(Attempts::noneSelected(selection));
    }
    const ItemAnalysis::Analysis analysis = ItemAnalysis::analyse(chosen, course.bank);
    const QString unknownQuestions = ItemAnalysis::unknownQuestionsNote(analysis);
    if (wholeTest) {
        // As with the CSV table, the note stays out of standard output, so the summary can be
        // piped on.
        if (!unknownQuestions.isEmpty()) {
            std::cerr << unknownQuestions.toStdString() << std::endl;
        }
        std::cout << (csv ? ItemReport::csvSummary(analysis.summary)
                          : ItemReport::alignedSummary(analysis.summary))
                         .toStdString()
                  << std::flush;
        return 0;
    }
    if (csv) {
        // The note goes beside the table, so that a pipe gets the table alone.
        if (!unknownQuestions.isEmpty()) {
            std::cerr << unknownQuestions.toStdString() << std::endl;
        }
        std::cout << ItemReport::csvTable(analysis).toStdString() << std::flush;
        return 0;
    }
    const ItemAnalysis::Summary& summary = analysis.summary;
    say(QStringLiteral("Попыток: %1; средний балл %2; медиана %3; стандартное отклонение (выборочное) %4")
            .arg(summary.attempts)
            .arg(summary.mean, 0, 'f', 2)
            .arg(summary.median, 0, 'f', 1)
            .arg(summary.standardDeviation ? QString::number(*summary.standardDeviation, 'f', 2)
                                           : QStringLiteral("—")));
    say(QStringLiteral("Оценки: «5» %1, «4» %2, «3» %3, «2» %4")
            .arg(summary.grades[0])
            .arg(summary.grades[1])
            .arg(summary.grades[2])
            .arg(summary.grades[3]));
    if (!unknownQuestions.isEmpty()) {
        // In the text report the note is part of what the user reads, so it goes to standard
        // output with the rest.
        say(unknownQuestions);
    }
    std::cout << '\n' << ItemReport::alignedTable(analysis).toStdString() << std::flush;
    return 0;
}

// Findings go to standard output, and the closing remark, good or bad, to the error stream. The
// status is 0 when nothing was found and 1 otherwise, so a script can use the command as a test.
int check(const QString& directory) {
    const ItemReport::Course course = ItemReport::read(directory);
    noteRefused(course.results);
    const std::vector<AnswerCheck::Finding> findings =
        AnswerCheck::check(course.results.attempts, course.bank);
    for (const AnswerCheck::Finding& finding : findings) {
        say(AnswerCheck::describe(finding));
    }
    if (findings.empty()) {
        std::cerr << "Оценки всех файлов совпадают с их ответами." << std::endl;
        return 0;
    }
    // The caveat follows the findings, so it is the last thing read on the screen and stays out of
    // a redirected list.
    std::cerr << AnswerCheck::caveat().toStdString() << std::endl;
    return 1;
}

// --- end of analyse and check ------------------------------------------------------------------------

// The results command draws its PDF list with Qt's fonts, which need a GUI application; it needs no
// display, so it runs on the offscreen platform unless another is named.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    // Looks at argv directly because the kind of application must be chosen before the parser can
    // run. argc comes by reference since Qt keeps a reference to it, which has to outlive this
    // function.
    if (argc > 1 && std::string(argv[1]) == "results") {
        // Set before the application is constructed, because Qt picks its platform plugin in the
        // constructor. A value the user has set is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

// questions import / export: the bank of a working directory to and from Moodle XML, GIFT and Aiken.
std::optional<exchange::Format> questionFormat(const QString& name) {
    const std::optional<exchange::Format> format = exchange::formatNamed(name);
    // The result is never empty: an unknown name throws. The optional type remains so that
    // importQuestions can put std::nullopt beside it in one expression.
    if (!format) {
        throw Error(QStringLiteral("--format: «%1» — не moodle, не gift и не aiken.").arg(name));
    }
    return format;
}

// Reads the file, compares it with the bank and adds what the plan names. Both a real and a dry
// run build the same plan, so the preview lists what would be added.
int importQuestions(const QString& directory, const QString& file, const QString& formatName, bool dryRun) {
    Database database(QDir(directory).absoluteFilePath(databaseFileName));
    const exchange::QuestionFile read =
        exchange::readQuestionFile(file, formatName.isEmpty() ? std::nullopt : questionFormat(formatName));
    const exchange::ImportPlan plan = exchange::planImport(read.questions, exchange::bankTexts(database));
    // The only step that writes to the bank. The cursor is opened inside the branch, so a dry run
    // does not even make one.
    if (!dryRun) {
        TableCursor bank(database, QStringLiteral("test"));
        exchange::addToBank(bank, plan.toAdd);
    }
    for (const QString& line : plan.lines()) {
        say(line);
    }
    // The flag tells the summary whether the questions were really added or merely planned.
    say(plan.summary(!dryRun));
    // Status 1 when there is nothing to add, in a dry run too, so a script notices a file whose
    // questions brought nothing new.
    return plan.toAdd.empty() ? 1 : 0;
}

int exportQuestions(const QString& directory, const QString& file, const QString& formatName) {
    // Export takes no hint from the file's name, so the format has to be given, and this is
    // settled before the database is opened.
    if (formatName.isEmpty()) {
        return fail(QStringLiteral("укажите --format moodle, gift или aiken."));
    }
    // The dereference needs no test, because questionFormat throws for an unknown name.
    const exchange::Format format = *questionFormat(formatName);
    Database database(QDir(directory).absoluteFilePath(databaseFileName));
    const exchange::ExportResult written =
        exchange::writeQuestionFile(file, format, BankSnapshot::read(database).rows());
    // Questions left out do not make the command fail: they are listed one by one, counted in the
    // last line, and the status stays 0.
    for (const exchange::ReportLine& line : written.leftOut) {
        say(QStringLiteral("Не записан: ") + line.shown());
    }
    for (const exchange::ReportLine& line : written.notes) {
        say(QStringLiteral("Замечание: ") + line.shown());
    }
    say(QStringLiteral("Записано: %1. Не записано: %2.").arg(written.written).arg(written.leftOut.size()));
    return 0;
}

} // namespace

// Builds the application and the parser, then picks the command by its name and the number of
// arguments. Status 1 stands for an error or a negative result, 2 for a command line that matched
// nothing.
int main(int argc, char** argv) {
    const std::unique_ptr<QCoreApplication> application = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("larventa-setup"));
    // Loaded before the parser runs, since the parser's own texts in the help and error messages
    // are Qt's.
    os::loadRussianQtTranslations();

    QCommandLineParser parser;
    parser.setApplicationDescription(usage());
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("команда"),
                                 QStringLiteral("create, backup, restore, passwd, import, move-to-postgres, "
                                                "update-postgres, results export, questions, analyse "
                                                "или check"),
                                 QStringLiteral("<команда> <каталог> …"));
    const QCommandLineOption admin(QStringLiteral("admin"), QStringLiteral("Имя администратора (create)."),
                                   QStringLiteral("имя"));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Добавить учебный курс для примера (create)."));
    const QCommandLineOption format(
        QStringLiteral("format"),
        QStringLiteral(
            "Формат файла: xlsx, csv или pdf (results export); moodle, gift или aiken (questions)."),
        QStringLiteral("format"));
    const QCommandLineOption dryRun(
        QStringLiteral("dry-run"),
        QStringLiteral("Только показать, что будет добавлено (questions import)."));
    parser.addOption(admin);
    parser.addOption(demo);
    const QCommandLineOption postgres(
        QStringLiteral("postgres"),
        QStringLiteral("Строка соединения с сервером PostgreSQL (create, passwd)."),
        QStringLiteral("строка"));
    const QCommandLineOption labHost(
        QStringLiteral("lab-host"),
        QStringLiteral("Имя сервера, по которому к нему подключаются компьютеры класса, для base.conn "
                       "(create --postgres, move-to-postgres)."),
        QStringLiteral("имя"));
    // results export, analyse: which attempts
    const QCommandLineOption group(QStringLiteral("group"),
                                   QStringLiteral("Только эта группа (results export, analyse)."),
                                   QStringLiteral("group"));
    const QCommandLineOption from(QStringLiteral("from"),
                                  QStringLiteral("С этой даты, ДД.ММ.ГГГГ (results export, analyse)."),
                                  QStringLiteral("date"));
    const QCommandLineOption to(QStringLiteral("to"),
                                QStringLiteral("По эту дату, ДД.ММ.ГГГГ (results export, analyse)."),
                                QStringLiteral("date"));
    // results export
    const QCommandLineOption order(QStringLiteral("order"),
                                   QStringLiteral("name, points или date (results export)."),
                                   QStringLiteral("order"));
    // analyse
    const QCommandLineOption csv(QStringLiteral("csv"), QStringLiteral("Таблица в CSV (analyse)."));
    const QCommandLineOption summary(QStringLiteral("summary"),
                                     QStringLiteral("Показатели теста в целом вместо таблицы (analyse)."));
    // An option belongs to the parser as a whole, not to a command: one that the chosen command
    // doesn't read is accepted and has no effect.
    parser.addOptions({format, dryRun, group, from, to, order, csv, summary, postgres, labHost});
    // Ends the program by itself for --help and for an unknown option, so the code below sees a
    // parsed line only.
    parser.process(*application);

    const QStringList arguments = parser.positionalArguments();
    // value gives an empty text when there are no arguments, where an index would be out of range;
    // the empty command then matches nothing and leads to the help.
    const QString command = arguments.value(0);
    if (arguments.contains(QString())) {
        // An empty directory would silently mean the current one.
        return fail(QStringLiteral("пустой аргумент в командной строке."));
    }
    // The commands throw for whatever they can't do; the catch below turns that into one line on
    // the error stream and status 1.
    try {
        // Sizes count the command itself: "create <directory>" is 2. The size test stands before
        // the indexing, and a wrong count falls through to the help.
        if (command == QStringLiteral("create") && arguments.size() == 2) {
            return create(arguments[1], parser.value(admin), parser.isSet(demo), parser.value(postgres),
                          parser.value(labHost));
        }
        if (command == QStringLiteral("move-to-postgres") && arguments.size() == 3) {
            return moveToPostgres(arguments[1], arguments[2], parser.value(labHost));
        }
        if (command == QStringLiteral("update-postgres") && arguments.size() == 2) {
            return updatePostgres(arguments[1]);
        }
        // Must stand before the plain passwd branch, whose condition also holds when --postgres is
        // given and would then look for base.mdb.
        if (command == QStringLiteral("passwd") && arguments.size() == 3 && parser.isSet(postgres)) {
            return passwdOnServer(arguments[2], parser.value(postgres));
        }
        if (command == QStringLiteral("backup") && arguments.size() == 2) {
            return backup(arguments[1], parser.value(postgres));
        }
        if (command == QStringLiteral("restore") && arguments.size() == 3) {
            restoreServerBackup(arguments[1], arguments[2]);
            say(QStringLiteral("Копия %1 восстановлена.").arg(QDir::toNativeSeparators(arguments[1])));
            return 0;
        }
        if (command == QStringLiteral("passwd") && arguments.size() == 3) {
            return passwd(arguments[1], arguments[2]);
        }
        if (command == QStringLiteral("import") && arguments.size() == 3) {
            return import(arguments[1], arguments[2]);
        }
        if (command == QStringLiteral("analyse") && arguments.size() == 2) {
            // The group is passed when --group is set, even with an empty value, unlike in
            // exportResults, where an empty group means every group.
            const SelectionReading typed = Attempts::readSelection(
                {parser.isSet(group) ? std::optional(parser.value(group)) : std::nullopt, parser.value(from),
                 parser.value(to)});
            // Tested before typed.selection is used, since a wrong date leaves it without the
            // bound the user meant.
            if (typed.wrongDate) {
                throw Error(QStringLiteral("дата «%1» не в виде ДД.ММ.ГГГГ.").arg(typed.wrongDate->text));
            }
            return analyse(arguments[1], typed.selection, parser.isSet(csv), parser.isSet(summary));
        }
        if (command == QStringLiteral("check") && arguments.size() == 2) {
            return check(arguments[1]);
        }
        // value(1) is used because the size is tested last, and "results" alone has no second
        // argument.
        if (command == QStringLiteral("results") && arguments.value(1) == QStringLiteral("export") &&
            arguments.size() == 4) {
            exportResults({arguments[2], arguments[3], parser.value(format), parser.value(group),
                           parser.value(from), parser.value(to), parser.value(order)},
                          say);
            return 0;
        }
        // Any other word after "questions" matches neither branch, leaves the try block and ends
        // at the help.
        if (command == QStringLiteral("questions") && arguments.size() == 4) {
            if (arguments[1] == QStringLiteral("import")) {
                return importQuestions(arguments[2], arguments[3], parser.value(format),
                                       parser.isSet(dryRun));
            }
            if (arguments[1] == QStringLiteral("export")) {
                return exportQuestions(arguments[2], arguments[3], parser.value(format));
            }
        }
    } catch (const std::exception& error) {
        // what() is read as UTF-8, which the Russian messages need.
        return fail(QString::fromUtf8(error.what()));
    }
    // Prints the help and exits with status 2; it does not return, so main needs no return
    // statement after it.
    parser.showHelp(2);
}
