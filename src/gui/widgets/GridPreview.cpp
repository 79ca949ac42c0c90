/*
 * Turns a grid's model into printable Content and paints it page by page. read gathers lines,
 * captions and shown columns once, forcing rows that have not been loaded yet to load first.
 * paintPages measures the texts, fits the shown columns to the page width with
 * GridPrintColumns::fit, and then draws a page header and a caption row above the lines on each
 * page. print and window wrap this for a printer and for the preview window; window also switches
 * to landscape when the measured texts are wider than a portrait page.
 */
#include "GridPreview.h"

#include "gui/widgets/PrintPreview.h"
#include "masterdata/LazyTableModel.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QTableView>
#include <QTreeView>

namespace ruvo {

namespace {

using Placed = GridPrintColumns::Placed;

// Reads a parent's rows to the end; a model that stops giving rows ends it.
void fetchAll(QAbstractItemModel* model, const QModelIndex& parent)
{
    // before starts at -1, so the first fetch always runs whenever canFetchMore allows it.
    int before = -1;
    while (model->canFetchMore(parent) && model->rowCount(parent) != before) {
        before = model->rowCount(parent);
        model->fetchMore(parent);
    }
}

QStringList cellsOf(const QAbstractItemModel* model, int row, const QModelIndex& parent)
{
    QStringList cells;
    // Cells are taken in model column order with their display text, whether or not a column is
    // shown.
    for (int column = 0; column < model->columnCount(parent); ++column)
        cells << model->index(row, column, parent).data().toString();
    return cells;
}

void collectRows(QAbstractItemModel* model, const QModelIndex& parent, QList<GridPreview::Line>& lines)
{
    fetchAll(model, parent);
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // A row with children is a group: its own line comes first and its rows follow depth
        // first, so each group header precedes its contents.
        const bool group = model->hasChildren(index);
        lines << GridPreview::Line{cellsOf(model, row, parent), group};
        if (group)
            collectRows(model, index, lines);
    }
}

// The first row that is no group's header: its cells align as the grid's rows.
QModelIndex firstRow(const QAbstractItemModel* model, const QModelIndex& parent)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (!model->hasChildren(index))
            return index;
        // A group whose children are all groups is searched deeper, and a group with no plain row
        // anywhere below it is passed over.
        if (const QModelIndex inner = firstRow(model, index); inner.isValid())
            return inner;
    }
    return {};
}

QList<Qt::Alignment> alignments(const QAbstractItemModel* model)
{
    const QModelIndex row = firstRow(model, {});
    QList<Qt::Alignment> list;
    for (int column = 0; column < model->columnCount(); ++column) {
        QVariant alignment;
        // The cell's own alignment comes first, then the header's, and left when neither gives
        // one.
        if (row.isValid())
            alignment = row.siblingAtColumn(column).data(Qt::TextAlignmentRole);
        if (!alignment.isValid())
            alignment = model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
        list << (alignment.isValid() ? Qt::Alignment(alignment.toInt()) : Qt::Alignment(Qt::AlignLeft));
    }
    return list;
}

const QHeaderView* headerOf(const QAbstractItemView* view)
{
    // Only table and tree views yield a header; any other view gives nullptr, and then every
    // column is shown with the same width.
    if (const auto* table = qobject_cast<const QTableView*>(view))
        return table->horizontalHeader();
    if (const auto* tree = qobject_cast<const QTreeView*>(view))
        return tree->header();
    return nullptr;
}

// The width each shown column's longest text takes on the page, its caption
// included; a group's name runs across the page and is left out.
QList<int> neededWidths(const GridPreview::Content& content, const QFontMetrics& body,
                        const QFontMetrics& bold, int gap)
{
    QList<int> needed;
    for (const GridPrintColumns::Shown& column : content.columns)
        needed << bold.horizontalAdvance(content.captions.value(column.column));
    for (const GridPreview::Line& line : content.lines) {
        for (int i = 0; i < content.columns.size(); ++i) {
            const int column = content.columns[i].column;
            // Column 0 of a group header holds the group's name, which spans the page and so is
            // not measured.
            if (line.groupHeader && column == 0)
                continue;
            const QString& cell = line.cells.value(column);
            if (!cell.isEmpty())
                needed[i] = std::max(needed[i], (line.groupHeader ? bold : body).horizontalAdvance(cell));
        }
    }
    // One pixel over, so rounding the edges never cuts a text that fits.
    for (int& width : needed)
        width += gap + 1;
    return needed;
}

} // namespace

GridPreview::Content GridPreview::read(QAbstractItemView* view, const QString& header)
{
    // A null view gives a null model, and then a Content that carries only the header.
    return read(view ? view->model() : nullptr, header, headerOf(view));
}

GridPreview::Content GridPreview::read(QAbstractItemModel* model, const QString& header,
                                       const QHeaderView* columns)
{
    Content content;
    content.header = header;
    if (!model)
        return content;
    content.lines = collect(model);
    content.captions = captions(model);
    content.columns = shownColumns(model, columns);
    return content;
}

QList<GridPreview::Line> GridPreview::collect(QAbstractItemModel* model)
{
    QList<Line> lines;
    if (!model)
        return lines;
    // A flat grid reads its pages as they are scrolled to; a printout needs all.
    if (auto* table = qobject_cast<LazyTableModel*>(model);
        table && table->countAll() && table->rowCount() > 0)
        table->loadRows(0, table->rowCount() - 1);
    collectRows(model, {}, lines);
    return lines;
}

QStringList GridPreview::captions(const QAbstractItemModel* model)
{
    QStringList list;
    if (!model)
        return list;
    for (int column = 0; column < model->columnCount(); ++column)
        list << model->headerData(column, Qt::Horizontal).toString();
    return list;
}

QList<GridPrintColumns::Shown> GridPreview::shownColumns(const QAbstractItemModel* model,
                                                         const QHeaderView* header)
{
    QList<GridPrintColumns::Shown> shown;
    if (!model)
        return shown;
    const QList<Qt::Alignment> aligned = alignments(model);
    if (!header) {
        // Without a header each column gets width 1, so all columns are equal.
        for (int column = 0; column < aligned.size(); ++column)
            shown << GridPrintColumns::Shown{column, 1, aligned[column]};
        return shown;
    }
    // Walking visual positions prints the columns in their on-screen order, with their screen
    // widths; hidden sections and logical indices outside the model are skipped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (column < 0 || column >= aligned.size() || header->isSectionHidden(column))
            continue;
        shown << GridPrintColumns::Shown{column, header->sectionSize(column), aligned[column]};
    }
    return shown;
}

int GridPreview::paintPages(QPainter& painter, const QRect& pageRect, const Content& content,
                            const std::function<void()>& newPage)
{
    QFont headerFont = painter.font();
    headerFont.setBold(true);
    // The page header uses the painter's font, bold and 1.4 times its point size.
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.4);
    const QFont bodyFont = painter.font();
    QFont boldFont = bodyFont;
    boldFont.setBold(true);
    const QFontMetrics bodyMetrics(bodyFont, painter.device());
    const QFontMetrics boldMetrics(boldFont, painter.device());

    // For example, a font height of 20 gives a line height of 25 and a gap of 12; the gap is never
    // below 2 pixels.
    const int lineHeight = bodyMetrics.height() * 5 / 4;
    const int headerHeight = QFontMetrics(headerFont, painter.device()).height() * 3 / 2;
    const int gap = std::max(2, lineHeight / 2);
    const QList<Placed> placed = GridPrintColumns::fit(content.columns, pageRect.left(), pageRect.width(),
                                                       neededWidths(content, bodyMetrics, boldMetrics, gap));

    // A text is cut only where it does not fit its column, and then visibly.
    const auto drawCell = [&](const Placed& column, int y, const QString& text, const QFontMetrics& metrics) {
        // The text rect is inset by half the gap on the left and the rest on the right: a gap of
        // 13 gives 6 and 7.
        const QRect rect =
            QRect(column.left, y, column.width, lineHeight).adjusted(gap / 2, 0, -(gap - gap / 2), 0);
        painter.drawText(rect, int(column.alignment | Qt::AlignVCenter),
                         metrics.elidedText(text, Qt::ElideRight, rect.width()));
    };

    int pages = 0;
    int y = 0;
    // newPage runs only before the second and later pages, because the painter is already on the
    // first.
    const auto startPage = [&] {
        if (pages > 0 && newPage)
            newPage();
        ++pages;
        y = pageRect.top();
        painter.setFont(headerFont);
        painter.drawText(QRect(pageRect.left(), y, pageRect.width(), headerHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, content.header);
        y += headerHeight;
        painter.setFont(boldFont);
        for (const Placed& column : placed)
            drawCell(column, y, content.captions.value(column.column), boldMetrics);
        y += lineHeight;
        // The rule sits on the last pixel row of the caption line.
        painter.drawLine(pageRect.left(), y - 1, pageRect.right(), y - 1);
        painter.setFont(bodyFont);
    };

    startPage();
    for (const Line& line : content.lines) {
        // A line that would reach past the page's bottom edge moves to a new page, which repeats
        // the header and the captions.
        if (y + lineHeight > pageRect.bottom())
            startPage();
        if (line.groupHeader) {
            // The group's name runs across the page up to the first of its sums.
            painter.setFont(boldFont);
            int nameEnd = pageRect.left() + pageRect.width();
            for (const Placed& column : placed) {
                // Column 0 is never drawn as a sum because it holds the group's name.
                const QString sum = column.column == 0 ? QString() : line.cells.value(column.column);
                if (sum.isEmpty())
                    continue;
                drawCell(column, y, sum, boldMetrics);
                // The name ends at the left edge of the leftmost column that has a sum.
                nameEnd = std::min(nameEnd, column.left);
            }
            // If a sum column starts at the page's left edge, the name takes the full width
            // instead of nothing.
            if (nameEnd <= pageRect.left())
                nameEnd = pageRect.left() + pageRect.width();
            drawCell(Placed{0, pageRect.left(), nameEnd - pageRect.left(), Qt::AlignLeft}, y,
                     line.cells.value(0), boldMetrics);
            painter.setFont(bodyFont);
        } else {
            for (const Placed& column : placed)
                drawCell(column, y, line.cells.value(column.column), bodyMetrics);
        }
        y += lineHeight;
    }
    // The count is at least 1, since the first page is started even when there are no lines.
    return pages;
}

void GridPreview::print(QPrinter* printer, const Content& content)
{
    QPainter painter(printer);
    // If the painter fails to start on the printer, nothing is printed.
    if (!painter.isActive())
        return;
    // On a printer, the painter's origin is the top-left of the paint rect, so the rect is painted
    // from 0,0 with only its size kept.
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    paintPages(painter, QRect(QPoint(0, 0), page.size()), content, [printer] { printer->newPage(); });
}

std::unique_ptr<PrintPreview> GridPreview::window(const Content& content, const TextOf& textOf,
                                                  QWidget* parent)
{
    // content is captured by value, so the preview's callback keeps its own copy for every repaint
    // and print.
    auto preview = std::make_unique<PrintPreview>([content](QPrinter* printer) { print(printer, content); },
                                                  content.header, textOf, parent);
    // Twips to millimetres: 720 / 1440 × 25.4 gives 12.7 mm.
    const double margin = MarginTwips / 1440.0 * 25.4;
    QPrinter* printer = preview->printer();
    printer->setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
    // A list wider than a portrait page goes across it, so its texts are not cut.
    const QFont body = QGuiApplication::font();
    QFont bold = body;
    bold.setBold(true);
    const QFontMetrics bodyMetrics(body, printer);
    // The widths are measured as paintPages will measure them, with a gap that approximates its
    // lineHeight / 2.
    const int gap = std::max(2, bodyMetrics.height() * 5 / 8);
    int total = 0;
    for (int width : neededWidths(content, bodyMetrics, QFontMetrics(bold, printer), gap))
        total += width;
    // The total is compared with the portrait paint width that remains after the margins set
    // above.
    if (total > printer->pageLayout().paintRectPixels(printer->resolution()).width())
        printer->setPageOrientation(QPageLayout::Landscape);
    return preview;
}

} // namespace ruvo
