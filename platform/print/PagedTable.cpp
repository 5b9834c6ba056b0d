/*
 * Lays a table out on pages and paints them, in two stages. Building a Layout measures everything
 * for one device: fonts and heights first, then column widths, then the row each page starts with,
 * then the pages of the figures; the later steps use the heights found first. paintPage then draws
 * a single page from these stored results without changing them. paint runs both stages for a
 * device, and pdf runs paint on an A4 writer over a memory buffer.
 */
#include "platform/print/PagedTable.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace PagedTables {

namespace {

constexpr double bodyPoints = 9;
constexpr double titlePoints = 14;
constexpr double subtitlePoints = 10;
// The space inside a cell beside its text, and the height of a row, in parts of the font's height.
constexpr double cellPadding = 0.4;
constexpr double rowSpacing = 1.5;

// Where everything goes, measured once for the device: the fonts, the column widths and which rows
// stand on which page.
class Layout {
public:
    Layout(QPaintDevice& device, const PagedTable& table)
        : content(table) {
        body.setPointSizeF(bodyPoints);
        bold = body;
        bold.setBold(true);
        titleFont = body;
        titleFont.setPointSizeF(titlePoints);
        titleFont.setBold(true);
        subtitleFont = body;
        subtitleFont.setPointSizeF(subtitlePoints);
        const QFontMetricsF metrics(body, &device);
        pageWidth = device.width();
        pageHeight = device.height();
        padding = metrics.height() * cellPadding;
        rowHeight = metrics.height() * rowSpacing;
        titleHeight = 0;
        for (qsizetype line = 0; line < table.title.size(); ++line) {
            // paintTablePage repeats this 1.3 and the half row below; paginate relies on
            // titleHeight, so changing them in one place only would make the first page's rows
            // miss their page break.
            titleHeight += QFontMetricsF(line == 0 ? titleFont : subtitleFont, &device).height() * 1.3;
        }
        titleHeight += rowHeight * 0.5;
        footHeight = rowHeight * 1.5;
        measureColumns(device);
        paginate();
        placeFigures();
    }

    int pages() const { return tablePages() + int(figuresOfPage.size()); }

    void paintPage(QPainter& painter, int page) const {
        if (page >= tablePages()) {
            paintFigures(painter, figuresOfPage[size_t(page - tablePages())]);
        } else {
            paintTablePage(painter, page);
        }
        painter.setFont(body);
        painter.drawText(QRectF(0, pageHeight - footHeight, pageWidth, footHeight),
                         Qt::AlignHCenter | Qt::AlignBottom, content.pageFoot.arg(page + 1).arg(pages()));
    }

private:
    int tablePages() const { return int(firstRowOfPage.size()); }

    void paintTablePage(QPainter& painter, int page) const {
        double y = 0;
        if (page == 0) {
            for (qsizetype line = 0; line < content.title.size(); ++line) {
                const QFont& font = line == 0 ? titleFont : subtitleFont;
                const double height = QFontMetricsF(font, painter.device()).height() * 1.3;
                painter.setFont(font);
                painter.drawText(QRectF(0, y, pageWidth, height), Qt::AlignLeft | Qt::AlignVCenter,
                                 content.title[line]);
                y += height;
            }
            y += rowHeight * 0.5;
        }
        painter.setFont(bold);
        paintRow(painter, y, content.header, true);
        y += rowHeight;
        painter.setFont(body);
        const size_t last = lastRow(page);
        for (size_t row = firstRowOfPage[size_t(page)]; row < last; ++row) {
            paintRow(painter, y, content.rows[row], false);
            y += rowHeight;
        }
        // The last table page may hold no rows, only the header and this line, when paginate added
        // it for the summary.
        if (page == tablePages() - 1 && !content.summary.isEmpty()) {
            y += rowHeight * 0.5;
            painter.setFont(bold);
            painter.drawText(QRectF(0, y, pageWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             content.summary);
        }
    }

    void paintFigures(QPainter& painter, const std::vector<size_t>& figures) const {
        double y = 0;
        for (const size_t figure : figures) {
            const QSizeF size = figureSize(content.figures[figure]);
            painter.drawImage(QRectF(QPointF((pageWidth - size.width()) / 2, y), size),
                              content.figures[figure]);
            y += size.height() + rowHeight;
        }
    }

    // As wide as the page, and no higher than the room above the foot.
    QSizeF figureSize(const QImage& image) const {
        if (image.isNull()) {
            return {};
        }
        QSizeF size(image.width(), image.height());
        // Half the room less a row, because a row's gap follows each figure: with 1000 above the
        // foot and rows of 40, a figure is at most 460 high, and two take 460 + 40 + 460 = 960. A
        // small image is enlarged to these bounds too.
        return size.scaled(QSizeF(pageWidth, (pageHeight - footHeight) / 2 - rowHeight), Qt::KeepAspectRatio);
    }

    void placeFigures() {
        const double bottom = pageHeight - footHeight;
        double y = bottom;
        for (size_t figure = 0; figure < content.figures.size(); ++figure) {
            const double height = figureSize(content.figures[figure]).height();
            // empty() opens the first page even for a null image, whose height of 0 would pass the
            // other test and leave back() without a page. Low, wide figures may stand more than
            // two to a page.
            if (figuresOfPage.empty() || y + height > bottom) {
                figuresOfPage.emplace_back();
                y = 0;
            }
            figuresOfPage.back().push_back(figure);
            y += height + rowHeight;
        }
    }

    void measureColumns(QPaintDevice& device) {
        const QFontMetricsF plain(body, &device);
        const QFontMetricsF strong(bold, &device);
        widths.assign(size_t(content.header.size()), 0);
        for (qsizetype column = 0; column < content.header.size(); ++column) {
            widths[size_t(column)] = strong.horizontalAdvance(content.header[column]);
        }
        for (const QStringList& row : content.rows) {
            for (qsizetype column = 0; column < row.size() && size_t(column) < widths.size(); ++column) {
                widths[size_t(column)] =
                    std::max(widths[size_t(column)], plain.horizontalAdvance(row[column]));
            }
        }
        double total = 0;
        for (double& width : widths) {
            width += 2 * padding;
            total += width;
        }
        // Narrower than the page: the room left goes to the columns alike. Wider: every column gives
        // up the same share, and a text too long for its cell is cut with an ellipsis.
        if (total > pageWidth && narrowFirst(total)) {
            return;
        }
        if (total > 0) {
            // Columns of 300 and 100 become 150 and 50 on a page 200 wide, and 400 and 200 on one
            // 600 wide.
            const double scale = total > pageWidth ? pageWidth / total : 1;
            const double extra = total < pageWidth ? (pageWidth - total) / double(widths.size()) : 0;
            for (double& width : widths) {
                width = width * scale + extra;
            }
        }
    }

    // Takes the room the table lacks from the columns narrowed first, the widest of them first (all
    // of them cut to one width where they are wider), as long as each keeps a few letters; false when
    // they cannot give up that much.
    bool narrowFirst(double total) {
        std::vector<size_t> narrowed;
        double narrowedWidth = 0;
        for (size_t column = 0; column < widths.size() && column < content.narrowedFirst.size(); ++column) {
            if (content.narrowedFirst[column]) {
                narrowed.push_back(column);
                narrowedWidth += widths[column];
            }
        }
        // The width the narrowed columns may keep together. Page 1000, one fixed column of 200,
        // narrowed ones of 300 and 900: total 1400, so room is 1200 - 400 = 800.
        const double room = narrowedWidth - (total - pageWidth);
        // The limit is an average of 8 paddings a column, two of which are the cell's own margins;
        // a negative room ends here as well.
        if (narrowed.empty() || room < double(narrowed.size()) * 8 * padding) {
            return false;
        }
        // Ascending order lets a column narrower than its share pass the rest on to the wider
        // ones: of 800, the 300 column keeps 300, and the 900 one gets the remaining 500.
        std::sort(narrowed.begin(), narrowed.end(),
                  [this](size_t left, size_t right) { return widths[left] < widths[right]; });
        double left = room;
        for (size_t rank = 0; rank < narrowed.size(); ++rank) {
            const double share = left / double(narrowed.size() - rank);
            double& width = widths[narrowed[rank]];
            width = std::min(width, share);
            left -= width;
        }
        return true;
    }

    void paginate() {
        const double bottom = pageHeight - footHeight;
        double y = titleHeight + rowHeight;
        // Page 0 is there even for a table without rows, so the title, header and summary still
        // get a page.
        firstRowOfPage.push_back(0);
        for (size_t row = 0; row < content.rows.size(); ++row) {
            // With bottom at 1000, rows of 40 and a titleHeight of 100, the first page takes 21
            // rows (from 140 to 980) and a full later one 24 (from 40 to 1000).
            if (y + rowHeight > bottom) {
                firstRowOfPage.push_back(row);
                y = rowHeight;
            }
            y += rowHeight;
        }
        // The summary needs its own row and the half row of gap before it. A page starting at
        // rows.size() has no rows, as lastRow gives the same number for it.
        if (!content.summary.isEmpty() && y + rowHeight * 1.5 > bottom) {
            firstRowOfPage.push_back(content.rows.size());
        }
    }

    // One past the page's last row, so equal neighbours in firstRowOfPage mean a page without
    // rows.
    size_t lastRow(int page) const {
        return size_t(page + 1) < firstRowOfPage.size() ? firstRowOfPage[size_t(page) + 1]
                                                        : content.rows.size();
    }

    void paintRow(QPainter& painter, double y, const QStringList& cells, bool heading) const {
        double x = 0;
        // The font is the one the painter carries, so the caller sets bold or body before the
        // call; otherwise texts would be cut by the wrong widths.
        const QFontMetricsF metrics(painter.font(), painter.device());
        for (size_t column = 0; column < widths.size(); ++column) {
            const QRectF cell(x, y, widths[column], rowHeight);
            if (heading) {
                painter.fillRect(cell, QColor(0xE8, 0xE8, 0xE8));
            }
            painter.drawRect(cell);
            const QString text = qsizetype(column) < cells.size() ? cells[qsizetype(column)] : QString();
            const bool right =
                !heading && column < content.rightAligned.size() && content.rightAligned[column];
            painter.drawText(cell.adjusted(padding, 0, -padding, 0),
                             (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                             metrics.elidedText(text, Qt::ElideRight, cell.width() - 2 * padding));
            x += widths[column];
        }
    }

    // Not a copy: the table must outlive the layout.
    const PagedTable& content;
    QFont body, bold, titleFont, subtitleFont;
    double pageWidth = 0, pageHeight = 0, padding = 0, rowHeight = 0, titleHeight = 0, footHeight = 0;
    std::vector<double> widths;
    std::vector<size_t> firstRowOfPage;
    std::vector<std::vector<size_t>> figuresOfPage;
};

void setUpA4(QPdfWriter& writer, const QString& documentTitle) {
    writer.setTitle(documentTitle);
    writer.setCreator(QStringLiteral("Ларвента"));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
}

} // namespace

int paint(QPagedPaintDevice& device, const PagedTable& table) {
    const Layout layout(device, table);
    QPainter painter(&device);
    QPen pen = painter.pen();
    // A two-hundredth of an inch at the device's resolution: 300 dpi gives 1.5 units, about 0.13
    // mm.
    pen.setWidthF(device.logicalDpiX() / 200.0);
    painter.setPen(pen);
    for (int page = 0; page < layout.pages(); ++page) {
        if (page > 0) {
            device.newPage();
        }
        layout.paintPage(painter, page);
    }
    return layout.pages();
}

QByteArray pdf(const PagedTable& table, const QString& documentTitle) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The block ends the writer before the buffer is read; paint's painter has ended by then
        // too, which completes the document's bytes.
        QPdfWriter writer(&buffer);
        setUpA4(writer, documentTitle);
        paint(writer, table);
    }
    return buffer.data();
}

} // namespace PagedTables
