#include "platform/spreadsheet/TableWriter.h"

#include "core/PrivateLibrary.h"
#include "platform/xlsx/XlsxBook.h"

#include "platform/os/FileError.h"
#include "platform/os/PlainFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <memory>
#include <unzip.h>

namespace TableWriter {

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

bool looksLikeFormula(const QString& text) {
    return !text.isEmpty() && QStringLiteral("=+-@").contains(text.front());
}

FileError notWritten(const QString& path, const QString& why) {
    return FileError(QStringLiteral("Не удаётся записать файл «%1»: %2.").arg(shown(path), why));
}

void appendCsvRow(QByteArray& bytes, const Row& row) {
    for (size_t column = 0; column < row.size(); ++column) {
        if (column > 0) {
            bytes += ';';
        }
        const Cell& cell = row[column];
        const FieldKind kind =
            std::holds_alternative<QString>(cell.value) ? FieldKind::Text : FieldKind::Number;
        bytes += csvField(cell.text(), kind).toUtf8();
    }
    bytes += "\r\n";
}

// An XML part is whole when it ends with the end tag of its root element: a part cut short by a failed
// write has lost its end.
bool closesItsRoot(const QByteArray& xml) {
    qsizetype at = 0;
    while ((at = xml.indexOf('<', at)) >= 0 && at + 1 < xml.size() &&
           (xml[at + 1] == '?' || xml[at + 1] == '!')) {
        ++at;
    }
    if (at < 0) {
        return false;
    }
    qsizetype end = at + 1;
    while (end < xml.size() && xml[end] != ' ' && xml[end] != '>' && xml[end] != '/' && xml[end] != '\r' &&
           xml[end] != '\n') {
        ++end;
    }
    const QByteArray root = xml.mid(at + 1, end - at - 1);
    const QByteArray trimmed = xml.trimmed();
    return trimmed.endsWith("</" + root + ">") || (trimmed.endsWith("/>") && trimmed.indexOf('<', end) < 0);
}

// The library does not notice every failed write of its temporary files: on a full disk it can close a
// book whose parts were cut short. The book is read back before it is put in place, every part whole.
bool isWholeBook(const QString& bookPath) {
    const std::unique_ptr<void, int (*)(unzFile)> zip(unzOpen64(QFile::encodeName(bookPath).constData()),
                                                      &unzClose);
    if (!zip) {
        return false;
    }
    int status = unzGoToFirstFile(zip.get());
    if (status != UNZ_OK) {
        return false;
    }
    for (; status == UNZ_OK; status = unzGoToNextFile(zip.get())) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            return false;
        }
        QByteArray name(qsizetype(info.size_filename), Qt::Uninitialized);
        if (unzGetCurrentFileInfo64(zip.get(), &info, name.data(), uLong(name.size()), nullptr, 0, nullptr,
                                    0) != UNZ_OK) {
            return false;
        }
        if (name.endsWith('/')) {
            continue;
        }
        if (unzOpenCurrentFile(zip.get()) != UNZ_OK) {
            return false;
        }
        QByteArray data;
        std::array<char, 64 * 1024> chunk;
        int read = 0;
        while ((read = unzReadCurrentFile(zip.get(), chunk.data(), unsigned(chunk.size()))) > 0 &&
               quint64(data.size()) + quint64(read) <= info.uncompressed_size) {
            data.append(chunk.data(), read);
        }
        // Closing checks the part's checksum once it has been read to its end.
        if (unzCloseCurrentFile(zip.get()) != UNZ_OK || read != 0 ||
            quint64(data.size()) != info.uncompressed_size) {
            return false;
        }
        if (name.endsWith(".xml") || name.endsWith(".rels")) {
            if (!closesItsRoot(data)) {
                return false;
            }
        }
    }
    return status == UNZ_END_OF_LIST_OF_FILE;
}

} // namespace

bool writeXlsx(const QString& path, const std::vector<Sheet>& sheets, const Progress& progress) {
    os::requirePlainFileOrNothing(path);
    // The library writes a whole file to a name of its own; the book is built in a private temporary
    // folder and then put in place by the file layer, so that the target is replaced whole or not at all.
    QTemporaryDir scratch(QDir(QDir::tempPath()).filePath(QStringLiteral("larventa-xlsx-XXXXXX")));
    if (!scratch.isValid()) {
        throw notWritten(
            path, QStringLiteral("не удаётся создать временную папку (%1)").arg(scratch.errorString()));
    }
    const QString bookPath = scratch.filePath(QStringLiteral("book.xlsx"));
    QString error;
    const auto writeBook = privateLibrary::function<decltype(&larventaWriteXlsxBook)>(
        QStringLiteral("liblarventa_xlsx"), "larventaWriteXlsxBook", error);
    if (!writeBook) {
        throw notWritten(path,
                         QStringLiteral("не открывается библиотека программы для книг XLSX %1; установите "
                                        "программу заново")
                             .arg(error));
    }
    bool written = false;
    if (!writeBook(QFile::encodeName(bookPath), QFile::encodeName(scratch.path()), sheets, progress, written,
                   error)) {
        throw notWritten(path, error);
    }
    if (!written) {
        return false;
    }
    const QByteArray book = os::readPlainFile(bookPath, qint64(4) * 1024 * 1024 * 1024);
    if (!isWholeBook(bookPath)) {
        throw notWritten(path, QStringLiteral("книга во временной папке записана не полностью (нет места на "
                                              "диске?)"));
    }
    os::writePlainFile(path, book);
    return true;
}

QByteArray csvBytes(const Sheet& sheet) {
    QByteArray bytes("\xEF\xBB\xBF");
    Row header;
    for (const QString& title : sheet.header) {
        header.emplace_back(title);
    }
    appendCsvRow(bytes, header);
    for (const Row& row : sheet.rows) {
        appendCsvRow(bytes, row);
    }
    return bytes;
}

void writeCsv(const QString& path, const Sheet& sheet) {
    os::writePlainFile(path, csvBytes(sheet));
}

QString csvField(const QString& field, FieldKind kind) {
    QString text = field;
    if (kind == FieldKind::Text && looksLikeFormula(text)) {
        text.prepend(QLatin1Char('\''));
    }
    const bool quoted = text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
                        (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quoted) {
        return text;
    }
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace TableWriter
