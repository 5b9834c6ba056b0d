#pragma once

#include "data/Database.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <memory>

// The real larventa-setup, run as a process the way a teacher or a script runs it.
struct ToolRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

struct ToolCall {
    QStringList arguments;
    // Sent to standard input, which is then closed.
    QByteArray input;
    QString workingDirectory;
    QString program = QStringLiteral(LARVENTA_SETUP);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

ToolRun runTool(const ToolCall& call);
ToolRun runTool(const QStringList& arguments, const QByteArray& input = {});
// The tool run on a desktop whose locale is the named one (LANG and LC_ALL), as "ru_RU.UTF-8".
ToolRun runToolIn(const QString& locale, const QStringList& arguments);

// The first column of every row the query yields.
QStringList rowsOf(Database& database, const QString& sql);
