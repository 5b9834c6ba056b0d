#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// larventa-setup results export: the complete attempts of a working directory's usersfile written
// to a workbook, a CSV file or a PDF list, as the program's «Экспорт результатов…» writes them.
struct ResultsExportRequest {
    QString directory; // the working directory
    QString file;
    QString format; // "xlsx", "csv", "pdf"; empty: from the file's extension
    QString group;  // empty: every group
    QString from;   // ДД.ММ.ГГГГ; empty: no bound
    QString to;
    QString order; // "name", "points", "date"; empty: by name
};

// Writes the file and tells each line of the report (how many attempts, which files were refused).
// Throws Error with the reason when an option is wrong, no attempt is chosen (nothing is written then)
// or the file cannot be written.
void exportResults(const ResultsExportRequest& request, const std::function<void(const QString&)>& say);
