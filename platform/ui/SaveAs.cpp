/*
 * Asks for a path and settles the file's kind from it: the suffix in the name decides first, and
 * the chosen filter counts only when that suffix matches no kind.
 */
#include "platform/ui/SaveAs.h"

#include "platform/Services.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

std::optional<SavedFile> askSaveAs(Services& services, const QString& caption, const QString& suggestedName,
                                   const std::vector<SavedKind>& kinds) {
    QStringList filters;
    for (const SavedKind& kind : kinds) {
        filters << kind.filter;
    }
    // kinds must not be empty: its first entry supplies the suggested suffix here and the fallback
    // kind below.
    const Services::SaveChoice choice = services.saveFileName(
        caption, QDir::current().filePath(suggestedName + QLatin1Char('.') + kinds.front().suffix), filters);
    if (choice.path.isEmpty()) {
        return std::nullopt;
    }
    // Gives kinds.size() when nothing matches.
    const auto kindWhere = [&kinds](auto matches) {
        return size_t(std::find_if(kinds.begin(), kinds.end(), matches) - kinds.begin());
    };
    const QString suffix = QFileInfo(choice.path).suffix().toLower();
    if (const size_t named = kindWhere([&suffix](const SavedKind& kind) { return kind.suffix == suffix; });
        named < kinds.size()) {
        return SavedFile{choice.path, named};
    }
    const size_t filtered =
        kindWhere([&choice](const SavedKind& kind) { return kind.filter == choice.filter; });
    const size_t kind = filtered < kinds.size() ? filtered : 0;
    // The suffix is added, not substituted: "report.v2" under an xlsx filter becomes
    // "report.v2.xlsx".
    return SavedFile{choice.path + QLatin1Char('.') + kinds[kind].suffix, kind};
}
