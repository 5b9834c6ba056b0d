// larventa-setup: makes and keeps working directories for Ларвента. The commands are listed in
// usage.txt, which --help shows.
#include "Accounts.h"
#include "Backup.h"
#include "JetImport.h"
#include "ServerMove.h"
#include "WorkingDirectory.h"
#include "core/Error.h"
#include "data/Database.h"
#include "platform/os/QtTranslations.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

QString readLine(bool echo) {
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal && !echo) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal && !echo) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::cerr << '\n';
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return QString::fromStdString(line);
}

// One line from standard input; on a terminal asked twice without echo.
QString readPassword(const QString& prompt) {
    if (!isatty(STDIN_FILENO)) {
        return readLine(true);
    }
    std::cerr << prompt.toStdString() << ": " << std::flush;
    const QString first = readLine(false);
    std::cerr << "Повторите пароль: " << std::flush;
    const QString second = readLine(false);
    if (first != second) {
        throw Error(QStringLiteral("Пароли не совпадают."));
    }
    return first;
}

void say(const QString& text) {
    std::cout << text.toStdString() << std::endl;
}

int fail(const QString& message) {
    std::cerr << "larventa-setup: " << message.toStdString() << std::endl;
    return 1;
}

QString usage() {
    QFile text(QStringLiteral(":/setup/usage.txt"));
    return text.open(QIODevice::ReadOnly) ? QString::fromUtf8(text.readAll()).trimmed() : QString();
}

int create(const QString& directory, const QString& adminLogin, bool demo, const QString& server = {}) {
    if (adminLogin.isEmpty()) {
        return fail(QStringLiteral("укажите --admin <имя администратора>."));
    }
    SetupRequest request;
    request.directory = directory;
    request.adminLogin = adminLogin;
    request.adminPassword = readPassword(QStringLiteral("Пароль администратора"));
    request.demo = demo;
    request.serverConnection = server;
    createWorkingDirectory(request);
    say(QStringLiteral("Рабочий каталог создан: %1").arg(directory));
    return 0;
}

int backup(const QString& directory) {
    const QString copy = backupWorkingDirectory(directory);
    say(QStringLiteral("Копия данных создана: %1").arg(QDir::toNativeSeparators(copy)));
    return 0;
}

int import(const QString& oldDirectory, const QString& newDirectory) {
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
    if (!QFileInfo::exists(root.filePath(databaseFileName)) &&
        QFileInfo::exists(root.filePath(serverFileName))) {
        return fail(
            QStringLiteral("таблицы каталога «%1» хранятся на сервере PostgreSQL (base.conn): добавьте "
                           "--postgres <строка соединения> с ролью, которой сервер разрешает менять роли.")
                .arg(QDir::toNativeSeparators(directory)));
    }
    Database database(QDir(directory).absoluteFilePath(databaseFileName));
    const QString password = readPassword(QStringLiteral("Новый пароль для «%1»").arg(login));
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
int moveToPostgres(const QString& directory, const QString& connection) {
    for (const QString& note : moveToServer(directory, connection)) {
        std::cout << "Замечание: " << note.toStdString() << std::endl;
    }
    say(QStringLiteral("Таблицы рабочего каталога %1 перенесены на сервер; base.mdb переименован в "
                       "base.mdb.moved.")
            .arg(directory));
    return 0;
}

// passwd on a directory whose tables are on a server: through the administrator's own connection,
// it sets the account's verifier and its server role's password together.
int passwdOnServer(const QString& login, const QString& connection) {
    const std::unique_ptr<Database> database = Database::onServer(connection, Database::Session::Own);
    const QString password = readPassword(QStringLiteral("Новый пароль для «%1»").arg(login));
    Accounts::Change change = Accounts::Change::PasswordSet;
    database->transaction([&] {
        change = Accounts::setPassword(*database, login, password);
        Statement level = database->prepare(QStringLiteral("SELECT uroven FROM users WHERE \"user\" = ?1"));
        level.bindText(1, login);
        const bool administrator = level.step() && level.text(0) == Accounts::administratorLevel;
        database->setAccount(login, password, administrator);
    });
    say(change == Accounts::Change::PasswordSet
            ? QStringLiteral("Пароль пользователя «%1» изменён, и на сервере тоже.").arg(login)
            : QStringLiteral("Создан пользователь «%1» с уровнем «%2» и его роль на сервере.")
                  .arg(login, Accounts::administratorLevel));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("larventa-setup"));
    os::loadRussianQtTranslations();

    QCommandLineParser parser;
    parser.setApplicationDescription(usage());
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("команда"),
                                 QStringLiteral("create, backup, passwd или import"),
                                 QStringLiteral("<команда> <каталог> …"));
    const QCommandLineOption admin(QStringLiteral("admin"), QStringLiteral("Имя администратора (create)."),
                                   QStringLiteral("имя"));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Добавить учебный курс для примера (create)."));
    parser.addOption(admin);
    parser.addOption(demo);
    const QCommandLineOption postgres(
        QStringLiteral("postgres"),
        QStringLiteral("Строка соединения с сервером PostgreSQL (create, passwd)."),
        QStringLiteral("строка"));
    parser.addOption(postgres);
    parser.process(application);

    const QStringList arguments = parser.positionalArguments();
    const QString command = arguments.value(0);
    if (arguments.contains(QString())) {
        // An empty directory would silently mean the current one.
        return fail(QStringLiteral("пустой аргумент в командной строке."));
    }
    try {
        if (command == QStringLiteral("create") && arguments.size() == 2) {
            return create(arguments[1], parser.value(admin), parser.isSet(demo), parser.value(postgres));
        }
        if (command == QStringLiteral("move-to-postgres") && arguments.size() == 3) {
            return moveToPostgres(arguments[1], arguments[2]);
        }
        if (command == QStringLiteral("passwd") && arguments.size() == 3 && parser.isSet(postgres)) {
            return passwdOnServer(arguments[2], parser.value(postgres));
        }
        if (command == QStringLiteral("backup") && arguments.size() == 2) {
            return backup(arguments[1]);
        }
        if (command == QStringLiteral("passwd") && arguments.size() == 3) {
            return passwd(arguments[1], arguments[2]);
        }
        if (command == QStringLiteral("import") && arguments.size() == 3) {
            return import(arguments[1], arguments[2]);
        }
    } catch (const std::exception& error) {
        return fail(QString::fromUtf8(error.what()));
    }
    parser.showHelp(2);
}
