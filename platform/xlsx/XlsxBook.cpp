#include "platform/xlsx/XlsxBook.h"

#include "core/CNumericLocale.h"
#include "core/Error.h"
#include "core/LibraryEntry.h"
#include "core/ShortDate.h"

#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <memory>
#include <xlsxwriter.h>

namespace TableWriter {

namespace {

constexpr int widestColumn = 60;
constexpr qsizetype rowsPerProgress = 256;

// Why the library could not write the book, carried out of the writing to the entry point.
QString libraryError(lxw_error error) {
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("не хватает памяти");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("не удалось записать временный файл книги (нет места на диске или нет прав "
                              "во временной папке)");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("в ячейке больше 32767 знаков");
    default:
        return QStringLiteral("ошибка библиотеки XLSX: %1").arg(QString::fromUtf8(lxw_strerror(error)));
    }
}

// The length of the cell's text as Cell::text() gives it, without making the text for the numbers and
// dates of a large sheet.
qsizetype textLength(const Cell& cell) {
    if (const auto* text = std::get_if<QString>(&cell.value)) {
        return text->size();
    }
    if (const auto* number = std::get_if<qint64>(&cell.value)) {
        quint64 rest = *number < 0 ? 0 - quint64(*number) : quint64(*number);
        qsizetype length = *number < 0 ? 2 : 1;
        while (rest >= 10) {
            rest /= 10;
            ++length;
        }
        return length;
    }
    if (const auto* date = std::get_if<QDate>(&cell.value);
        date && date->year() >= 1000 && date->year() <= 9999) {
        return 10; // ДД.ММ.ГГГГ
    }
    return cell.text().size();
}

// Each column as wide as its widest text, within reason.
std::vector<double> columnWidths(const Sheet& sheet) {
    std::vector<double> widths;
    const auto widen = [&widths](size_t column, qsizetype characters) {
        if (widths.size() <= column) {
            widths.resize(column + 1, 0);
        }
        widths[column] = std::max(widths[column], double(std::min<qsizetype>(characters + 2, widestColumn)));
    };
    for (qsizetype column = 0; column < sheet.header.size(); ++column) {
        // The autofilter's button takes the room of about two characters beside the title.
        widen(size_t(column), sheet.header[column].size() + 2);
    }
    for (const Row& row : sheet.rows) {
        for (size_t column = 0; column < row.size(); ++column) {
            widen(column, textLength(row[column]));
        }
    }
    return widths;
}

struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};

// The workbook's formats, one for each mark and each kind of cell, made when first needed.
class Formats {
public:
    explicit Formats(lxw_workbook* book)
        : workbook(book) {}

    lxw_format* of(Mark mark, bool date) {
        if (mark == Mark::Plain && !date) {
            return nullptr;
        }
        lxw_format*& format = made[size_t(mark)][date ? 1 : 0];
        if (!format) {
            format = workbook_add_format(workbook);
            if (date) {
                format_set_num_format(format, shortdate::spreadsheetPattern().constData());
            }
            switch (mark) {
            case Mark::Bold:
                format_set_bold(format);
                break;
            case Mark::Right:
                format_set_bg_color(format, 0xC6EFCE);
                format_set_font_color(format, 0x006100);
                break;
            case Mark::Wrong:
                format_set_bg_color(format, 0xFFC7CE);
                format_set_font_color(format, 0x9C0006);
                break;
            case Mark::Plain:
                break;
            }
        }
        return format;
    }

private:
    lxw_workbook* workbook;
    std::array<std::array<lxw_format*, 2>, size_t(Mark::Wrong) + 1> made{};
};

// The cells' texts in UTF-8 with a closing NUL, as the library takes them, in one buffer used again
// for every cell instead of a new array each.
class Utf8Text {
public:
    const char* of(const QString& text) {
        buffer.resize(size_t(encoder.requiredSpace(text.size())) + 1);
        *encoder.appendToBuffer(buffer.data(), text) = '\0';
        return buffer.data();
    }

private:
    QStringEncoder encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    std::vector<char> buffer;
};

lxw_error writeCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const Cell& cell, Formats& formats,
                    Utf8Text& utf8) {
    if (const auto* number = std::get_if<qint64>(&cell.value)) {
        return worksheet_write_number(sheet, row, column, double(*number), formats.of(cell.mark, false));
    }
    if (const auto* number = std::get_if<double>(&cell.value)) {
        return worksheet_write_number(sheet, row, column, *number, formats.of(cell.mark, false));
    }
    if (const auto* text = std::get_if<QString>(&cell.value)) {
        if (text->isEmpty()) {
            return worksheet_write_blank(sheet, row, column, formats.of(cell.mark, false));
        }
        return worksheet_write_string(sheet, row, column, utf8.of(*text), formats.of(cell.mark, false));
    }
    if (const auto* date = std::get_if<QDate>(&cell.value)) {
        lxw_datetime when{date->year(), date->month(), date->day(), 0, 0, 0};
        return worksheet_write_datetime(sheet, row, column, &when, formats.of(cell.mark, true));
    }
    return worksheet_write_blank(sheet, row, column, formats.of(cell.mark, false));
}

// False when the progress stopped it; throws an Error, in Russian, when the library fails.
bool writeBook(const QByteArray& bookPath, const QByteArray& scratchPath, const std::vector<Sheet>& sheets,
               const Progress& progress) {
    lxw_workbook_options options{};
    // Rows go to the disk as they are written: a large book does not have to fit in memory twice.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(scratchPath.constData());
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new_opt(bookPath.constData(), &options));
    if (!workbook) {
        throw Error(libraryError(LXW_ERROR_MEMORY_MALLOC_FAILED));
    }
    Formats formats(workbook.get());
    Utf8Text utf8;
    lxw_format* const bold = formats.of(Mark::Bold, false);

    qsizetype total = 0;
    for (const Sheet& sheet : sheets) {
        total += qsizetype(sheet.rows.size());
    }
    qsizetype done = 0;
    const auto check = [](lxw_error result) {
        if (result != LXW_NO_ERROR) {
            throw Error(libraryError(result));
        }
    };
    for (const Sheet& sheet : sheets) {
        const QByteArray name = sheet.name.toUtf8();
        check(workbook_validate_sheet_name(workbook.get(), name.constData()));
        lxw_worksheet* worksheet = workbook_add_worksheet(workbook.get(), name.constData());
        if (!worksheet) {
            throw Error(libraryError(LXW_ERROR_MEMORY_MALLOC_FAILED));
        }
        const std::vector<double> widths = columnWidths(sheet);
        for (size_t column = 0; column < widths.size(); ++column) {
            check(worksheet_set_column(worksheet, lxw_col_t(column), lxw_col_t(column), widths[column],
                                       nullptr));
        }
        worksheet_freeze_panes(worksheet, 1, 0);
        for (qsizetype column = 0; column < sheet.header.size(); ++column) {
            check(worksheet_write_string(worksheet, 0, lxw_col_t(column),
                                         sheet.header[column].toUtf8().constData(), bold));
        }
        if (!sheet.header.isEmpty()) {
            check(worksheet_autofilter(worksheet, 0, 0, lxw_row_t(sheet.rows.size()),
                                       lxw_col_t(sheet.header.size() - 1)));
        }
        lxw_row_t rowNumber = 1;
        for (const Row& row : sheet.rows) {
            for (size_t column = 0; column < row.size(); ++column) {
                check(writeCell(worksheet, rowNumber, lxw_col_t(column), row[column], formats, utf8));
            }
            ++rowNumber;
            ++done;
            if (progress && (done % rowsPerProgress == 0 || done == total) && !progress(done, total)) {
                return false;
            }
        }
    }
    const lxw_error closed = workbook_close(workbook.release());
    check(closed);
    return true;
}

} // namespace

} // namespace TableWriter

bool larventaWriteXlsxBook(const QByteArray& bookPath, const QByteArray& scratchPath,
                           const std::vector<TableWriter::Sheet>& sheets,
                           const TableWriter::Progress& progress, bool& written, QString& error) {
    // The library prints widths, margins and numbers with printf: in the C locale, or a Russian
    // desktop's decimal comma makes the book unreadable.
    const CNumericLocale cNumbers;
    return libraryEntry::answer(
        error, [&] { written = TableWriter::writeBook(bookPath, scratchPath, sheets, progress); });
}
