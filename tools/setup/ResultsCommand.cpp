/*
 * Turns the text options of a results export into a format and a selection, reads the attempts of
 * a working directory and writes the chosen ones to one file. The options are checked first, then
 * the directory, then the selection, so a mistake is reported before the output file is begun.
 * Errors leave as a thrown Error, while the report goes line by line through the callback.
 */
#include "tools/setup/ResultsCommand.h"

#include "core/Error.h"
#include "core/WorkingDirectoryLayout.h"
#include "course/Attempts.h"
#include "course/ResultsExport.h"
#include "data/Database.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace {

// Words are compared exactly, so "Name" is refused. An empty text is what a command line without
// --order hands over.
AttemptSelection::Order orderOption(const QString& text) {
    if (text.isEmpty() || text == QStringLiteral("name")) {
        return AttemptSelection::Order::ByName;
    }
    if (text == QStringLiteral("points")) {
        return AttemptSelection::Order::ByPoints;
    }
    if (text == QStringLiteral("date")) {
        return AttemptSelection::Order::ByDate;
    }
    throw Error(QStringLiteral("--order «%1»: порядок бывает name, points или date.").arg(text));
}

} // namespace

void exportResults(const ResultsExportRequest& request, const std::function<void(const QString&)>& say) {
    // A named format wins over the extension: out.pdf with the format csv is written as CSV. The
    // check below is what makes *format valid further down.
    const std::optional<ResultsExport::Format> format = request.format.isEmpty()
                                                            ? ResultsExport::formatOfFile(request.file)
                                                            : ResultsExport::formatNamed(request.format);
    if (!format) {
        throw Error(
            request.format.isEmpty()
                ? QStringLiteral("по имени «%1» не понять формат: укажите --format xlsx, csv или pdf.")
                      .arg(request.file)
                : QStringLiteral("--format «%1»: формат бывает xlsx, csv или pdf.").arg(request.format));
    }
    const SelectionReading typed = Attempts::readSelection(
        {request.group.isEmpty() ? std::nullopt : std::optional(request.group), request.from, request.to});
    // The selection may be used only after this test; bound tells which of the two options held
    // the unreadable text.
    if (const auto& wrong = typed.wrongDate) {
        const QString option =
            wrong->bound == SelectionReading::Bound::From ? QStringLiteral("--from") : QStringLiteral("--to");
        throw Error(QStringLiteral("%1 «%2» — не дата; нужна дата как ДД.ММ.ГГГГ.").arg(option, wrong->text));
    }
    AttemptSelection selection = typed.selection;
    selection.order = orderOption(request.order);

    const QDir directory(request.directory);
    const QString base = directory.absoluteFilePath(databaseFileName);
    // The bank's keys come from base.mdb or, in a lab, from the server base.conn names.
    if (!QFileInfo::exists(base) && !QFileInfo::exists(directory.absoluteFilePath(serverFileName))) {
        throw Error(QStringLiteral("в каталоге «%1» нет %2: это не рабочий каталог.")
                        .arg(QDir::toNativeSeparators(request.directory), databaseFileName));
    }
    Database database(base);
    const AttemptSet set = Attempts::read(directory.absoluteFilePath(resultsFolderName));
    const std::vector<Attempt> chosen = Attempts::select(set.attempts, selection);
    // Both endings need this list. When no attempt is chosen, the refused files may be the
    // explanation, so they are told before the throw.
    const auto sayRefused = [&set, &say] {
        if (!set.refused.empty()) {
            say(QStringLiteral("Не прочитаны файлы (%1):").arg(set.refused.size()));
            for (const RefusedFile& file : set.refused) {
                say(QStringLiteral("  «%1»: %2").arg(file.fileName, file.reason));
            }
        }
    };
    if (chosen.empty()) {
        sayRefused();
        throw Error(Attempts::noneSelected(selection));
    }
    ResultsExport::write(request.file, *format, chosen, selection, ResultsExport::bankKeys(database),
                         QDate::currentDate());
    // The path goes in last, so a "%1" inside the file's name is not taken for a place marker.
    say(QStringLiteral("Записано попыток: %1 в %2")
            .arg(chosen.size())
            .arg(QDir::toNativeSeparators(request.file)));
    sayRefused();
}
