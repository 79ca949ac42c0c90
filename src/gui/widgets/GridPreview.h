#pragma once

#include "masterdata/GridPrintColumns.h"

#include <QStringList>
#include <functional>
#include <memory>

class QAbstractItemModel;
class QAbstractItemView;
class QHeaderView;
class QPainter;
class QPrinter;
class QRect;
class QWidget;

namespace ruvo {

class PrintPreview;

// The printout of a grid: the rows as the grid shows them, groups and order
// included, under a page header, the columns as wide and aligned as in the
// grid, shown in the print preview window.
class GridPreview
{
public:
    using TextOf = std::function<QString(int)>;

    // One printed line: a group's header or a row's cells, by model column.
    struct Line
    {
        QStringList cells;
        bool groupHeader = false;
    };

    // Everything a printout of a grid needs, read once when it opens.
    struct Content
    {
        QString header;
        QStringList captions;
        QList<GridPrintColumns::Shown> columns;
        QList<Line> lines;
    };

    // The rows of view's model (a grid's table or grouping model) with the
    // columns as its header shows them; rows not read yet are read now.
    static Content read(QAbstractItemView* view, const QString& header);
    // The same for a model without a view: every column as wide as the next.
    static Content read(QAbstractItemModel* model, const QString& header,
                        const QHeaderView* columns = nullptr);

    // Every line of model in the order shown; rows not read yet are read now.
    static QList<Line> collect(QAbstractItemModel* model);
    static QStringList captions(const QAbstractItemModel* model);
    // The columns header shows, in its order, with their widths on screen and
    // the alignment of their cells; without a header every column, equally wide.
    static QList<GridPrintColumns::Shown> shownColumns(const QAbstractItemModel* model,
                                                       const QHeaderView* header);

    // Paints the lines page by page into pageRect under the header; newPage
    // starts the next page. Returns the number of pages.
    static int paintPages(QPainter& painter, const QRect& pageRect, const Content& content,
                          const std::function<void()>& newPage);
    // Every page into printer, inside its margins.
    static void print(QPrinter* printer, const Content& content);

    // The print preview window for content, its printer's margins set.
    static std::unique_ptr<PrintPreview> window(const Content& content, const TextOf& textOf,
                                                QWidget* parent = nullptr);

    // The page margins: half an inch on every side.
    static constexpr int MarginTwips = 720;
};

} // namespace ruvo
