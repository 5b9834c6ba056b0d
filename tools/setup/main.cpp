// larventa-setup: makes a working directory for Ларвента.
//
//   larventa-setup create <directory> --admin <login> [--demo]
//       The administrator's password is read from standard input (one line); on a terminal it is
//       asked for twice without echo. It never appears on the command line.
//   larventa-setup import <old-directory> <new-directory>
//       Makes a new working directory from an old one whose base.mdb is an Access/Jet database.
#include "JetImport.h"
#include "WorkingDirectory.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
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

QString readPassword() {
    if (!isatty(STDIN_FILENO)) {
        return readLine(true);
    }
    std::cerr << "Пароль администратора: " << std::flush;
    const QString first = readLine(false);
    std::cerr << "Повторите пароль: " << std::flush;
    const QString second = readLine(false);
    if (first != second) {
        throw std::runtime_error("Пароли не совпадают.");
    }
    return first;
}

int fail(const QString& message) {
    std::cerr << "larventa-setup: " << message.toStdString() << std::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Pictures are drawn without any window.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("larventa-setup"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Создаёт рабочий каталог программы «Ларвента»."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("create или import"));
    const QCommandLineOption admin(QStringLiteral("admin"), QStringLiteral("Имя администратора."),
                                   QStringLiteral("login"));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Добавить учебный курс для примера."));
    parser.addOption(admin);
    parser.addOption(demo);
    parser.process(application);

    const QStringList arguments = parser.positionalArguments();
    try {
        if (arguments.size() == 2 && arguments[0] == QStringLiteral("create")) {
            if (!parser.isSet(admin)) {
                return fail(QStringLiteral("укажите --admin <имя администратора>."));
            }
            SetupRequest request;
            request.directory = arguments[1];
            request.adminLogin = parser.value(admin);
            request.adminPassword = readPassword();
            request.demo = parser.isSet(demo);
            createWorkingDirectory(request);
            std::cout << "Рабочий каталог создан: " << arguments[1].toStdString() << std::endl;
            return 0;
        }
        if (arguments.size() == 3 && arguments[0] == QStringLiteral("import")) {
            const QStringList notes =
                importWorkingDirectory({arguments[1], arguments[2]}, [](const QString& line) {
                    std::cout << line.toStdString() << std::endl;
                });
            for (const QString& note : notes) {
                std::cout << "Замечание: " << note.toStdString() << std::endl;
            }
            std::cout << "Рабочий каталог создан: " << arguments[2].toStdString() << std::endl;
            return 0;
        }
    } catch (const std::exception& error) {
        return fail(QString::fromUtf8(error.what()));
    }
    parser.showHelp(2);
}
