/*
 * Runs the setup tool as a separate process and returns its exit code and both output texts; the
 * shorter overloads fill in a ToolCall and pass it on.
 */
#include "SetupTool.h"

#include <QProcess>
#include <stdexcept>

// A tool that does not start within 10 seconds or finish within 120 throws, so a hung run ends the
// test instead of blocking it.
ToolRun runTool(const ToolCall& call) {
    QProcess tool;
    tool.setProgram(call.program);
    tool.setArguments(call.arguments);
    tool.setProcessEnvironment(call.environment);
    if (!call.workingDirectory.isEmpty()) {
        tool.setWorkingDirectory(call.workingDirectory);
    }
    tool.start();
    if (!tool.waitForStarted(10000)) {
        throw std::runtime_error("the setup tool did not start");
    }
    tool.write(call.input);
    // Closing the channel gives the tool an end of input, so it cannot wait for more.
    tool.closeWriteChannel();
    if (!tool.waitForFinished(120000)) {
        tool.kill();
        throw std::runtime_error("the setup tool did not finish");
    }
    // After a crash exitCode() means nothing, so -1 is returned.
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromUtf8(tool.readAllStandardOutput()), QString::fromUtf8(tool.readAllStandardError())};
}

ToolRun runTool(const QStringList& arguments, const QByteArray& input) {
    ToolCall call;
    call.arguments = arguments;
    call.input = input;
    return runTool(call);
}

ToolRun runToolIn(const QString& locale, const QStringList& arguments) {
    ToolCall call;
    call.arguments = arguments;
    // LC_ALL overrides LANG, so both are set.
    for (const QString& variable : {QStringLiteral("LANG"), QStringLiteral("LC_ALL")}) {
        call.environment.insert(variable, locale);
    }
    return runTool(call);
}

QStringList rowsOf(Database& database, const QString& sql) {
    Statement statement = database.prepare(sql);
    QStringList rows;
    while (statement.step()) {
        rows << statement.text(0);
    }
    return rows;
}
