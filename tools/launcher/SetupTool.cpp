/*
 * Runs the setup program as a child process and turns its exit code and printed text into a
 * Result. Both public calls only put together arguments and input; run does the rest, showing a
 * busy box and spinning a local event loop until the process ends. The caller is therefore
 * blocked, while the windows go on repainting. A failed Result always carries a message to show.
 */
#include "tools/launcher/SetupTool.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>

SetupTool::SetupTool(QString programPath, QWidget* ownerWindow)
    : program(std::move(programPath))
    , owner(ownerWindow) {}

SetupTool::Result SetupTool::createDemoCourse(const QString& directory, const QString& login,
                                              const QString& password) {
    // The password is sent as one UTF-8 line on standard input, because command-line arguments can
    // be seen in the system's process list.
    return run(
        QStringLiteral("Создаётся демонстрационный курс…"),
        {QStringLiteral("create"), directory, QStringLiteral("--admin"), login, QStringLiteral("--demo")},
        password.toUtf8() + '\n');
}

SetupTool::Result SetupTool::importCourse(const QString& oldDirectory, const QString& newDirectory) {
    return run(QStringLiteral("Курс переносится в новый каталог…"),
               {QStringLiteral("import"), oldDirectory, newDirectory}, {});
}

SetupTool::Result SetupTool::run(const QString& progressText, const QStringList& arguments,
                                 const QByteArray& input) {
    // An empty button text leaves out the cancel button, and the range 0 to 0 gives a busy bar
    // without a percentage.
    QProgressDialog progress(progressText, QString(), 0, 0, owner);
    progress.setWindowTitle(QStringLiteral("Ларвента"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.show();

    QProcess tool;
    QEventLoop loop;
    QObject::connect(&tool, &QProcess::finished, &loop, &QEventLoop::quit);
    // An error ends the wait as well as a normal finish does.
    QObject::connect(&tool, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // The tool says what it is doing line by line; the dialog shows the latest under its own text.
    QByteArray said;
    QObject::connect(&tool, &QProcess::readyReadStandardOutput, &progress, [&] {
        // Bytes are gathered and decoded as a whole each time: a Cyrillic letter takes two bytes
        // in UTF-8 and may be split between two reads.
        said += tool.readAllStandardOutput();
        const QStringList lines = QString::fromUtf8(said).trimmed().split(QLatin1Char('\n'));
        progress.setLabelText(progressText + QLatin1Char('\n') + lines.last().trimmed());
    });
    tool.start(program, arguments);
    if (!tool.waitForStarted()) {
        return {false,
                {},
                QStringLiteral("Не удаётся запустить «%1»: %2.")
                    .arg(QDir::toNativeSeparators(program), tool.errorString())};
    }
    tool.write(input);
    // Closing the channel gives the tool an end of input, so it does not wait for more after the
    // password, or at all when the input is empty.
    tool.closeWriteChannel();
    // A quick tool may already have ended during the calls above. Its quit would then have come
    // before exec, which does not remember it, and the loop would never end.
    if (tool.state() != QProcess::NotRunning) {
        loop.exec();
    }
    tool.waitForFinished();
    said += tool.readAllStandardOutput();
    const QString output = QString::fromUtf8(said).trimmed();
    // Both tests are needed, since the exit code means nothing after a crash.
    if (tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0) {
        return {true, output, {}};
    }
    // The tool names itself before its message; other lines come from libraries it uses.
    const QString errors = QString::fromUtf8(tool.readAllStandardError());
    const QRegularExpression own(QStringLiteral("^larventa-setup:\\s*(.*)$"),
                                 QRegularExpression::MultilineOption);
    QString message;
    // The last matching line wins: of "larventa-setup: a", a library's warning and
    // "larventa-setup: b", the message is "b". Without such a line the whole error text is used,
    // and if that is empty too, a general sentence.
    for (auto match = own.globalMatch(errors); match.hasNext();) {
        message = match.next().captured(1).trimmed();
    }
    if (message.isEmpty()) {
        message = errors.trimmed();
    }
    if (message.isEmpty()) {
        message = QStringLiteral("«%1» завершилась с ошибкой.").arg(QDir::toNativeSeparators(program));
    }
    return {false, output, message};
}
