#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

class QPagedPaintDevice;

// A table laid out on pages, for a printer or a PDF file: the title above the first page's rows, the
// header row again at the top of every page, the summary line after the last row, and the page number
// at the foot of every page. The content comes from the caller; this only lays it out.
struct PagedTable {
    QStringList title;  // the first line large and bold, the rest below it
    QStringList header; // one title per column
    std::vector<QStringList> rows;
    std::vector<bool> rightAligned; // per column: numbers stand right, texts left
    // Per column: when the table is wider than the page, these columns (long texts) give up the room
    // first, and the others keep their width. None: every column gives up the same share.
    std::vector<bool> narrowedFirst;
    QString summary;
    // Pictures after the table, two a page, each as large as its half of the page allows.
    std::vector<QImage> figures;
    // The foot of a page, with %1 for its number and %2 for the count of pages.
    QString pageFoot = QStringLiteral("стр. %1 из %2");
};

namespace PagedTables {
// Paints the table onto the device (a QPrinter, a QPdfWriter), as many pages as it takes, within the
// device's page margins. Returns the count of pages.
int paint(QPagedPaintDevice& device, const PagedTable& table);
// The table as the bytes of an A4 PDF document with the title, for writing through the file layer.
QByteArray pdf(const PagedTable& table, const QString& documentTitle);
} // namespace PagedTables
