#pragma once

#include "platform/spreadsheet/TableWriter.h"

#include <QByteArray>
#include <QtGlobal>

// The XLSX workbook writer, liblarventa_xlsx: libxlsxwriter and what it brings (zip, a TLS library)
// are mapped only when a workbook is written, never at the program's start. TableWriter::writeXlsx
// opens it from beside the program and calls this one entry point, defined under this very
// declaration; it keeps to the convention of core/LibraryEntry.h.
extern "C" {
// Writes the sheets as a workbook at bookPath, the library's temporary files in scratchPath; written is
// false when the progress stopped it. False when the library failed (error says why, in Russian).
Q_DECL_EXPORT bool larventaWriteXlsxBook(const QByteArray& bookPath, const QByteArray& scratchPath,
                                         const std::vector<TableWriter::Sheet>& sheets,
                                         const TableWriter::Progress& progress, bool& written,
                                         QString& error);
}
