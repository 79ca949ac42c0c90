#pragma once

#include "GridLayout.h"
#include "store/DbError.h"
#include "store/RowCursor.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSqlDatabase>
#include <QTimer>
#include <limits>

namespace ruvo {

// The rows of any select statement for a grid, read a page at a time. The
// first page shows at once; the rest of the rows are counted a slice per
// turn of the event loop, and the model grows (rows inserted at the end) as
// the count goes on, so a table of a million rows opens as fast as a small
// one and the window never waits for the count. A page is read when the
// view first asks for one of its rows, one page per turn of the event loop,
// so scrolling never waits for more than one page. Pages far from where the
// view looks are dropped again.
//
// Sorting runs the query again with an ORDER BY; it never reads every row.
// Cells are read-only.
//
// On a server no statement stays open between two turns of the event loop:
// the connection is shared with the saves, and a statement sent while
// another one's rows are still coming ends that one. Each page is read
// whole by a statement of its own, and the count is one count(*) after the
// first page has shown.
class LazyTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role
    {
        // The named style of a row ("STK"), or no value.
        RowStyleRole = Qt::UserRole + 1,
        // The stored value of a cell, before value lists and formats.
        ValueRole,
        // Header: the column's width in twips (0 for the default).
        WidthTwipsRole,
    };

    static constexpr int DefaultPageSize = 256;
    static constexpr int DefaultCachedPages = 64;

    explicit LazyTableModel(QObject* parent = nullptr);

    // The columns as the n-th column of the query shows; without columns
    // the query's own column names are the captions.
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    void setRowStyle(const RowStyleRule& rule) { m_rowStyle = rule; }
    void setDecimal(QChar decimal) { m_decimal = decimal; }
    // Columns, sort keys and row style of a catalogue layout; the grouping
    // is the grouping model's.
    void setLayout(const GridLayout& layout);

    // How many rows a page holds and how many pages are kept; takes effect
    // with the next query.
    void setPageSize(int rows);
    void setCachedPages(int pages);
    // How long a slice of the count may hold the event loop, and how many
    // rows it counts between two looks at the clock (at least one such step
    // per slice).
    void setCountSlice(int milliseconds, int rowsPerCheck);

    // Runs query on db in the order of the sort keys and shows its first
    // page. Results of the query before it are dropped, also those still
    // being read. False with lastError() when the query fails; the model is
    // then empty.
    bool setQuery(const QSqlDatabase& db, const BoundQuery& query);
    void clear();
    const BoundQuery& query() const { return m_query; }
    const DbError& lastError() const { return m_error; }

    void setSortKeys(const QList<GridSort>& keys) { m_sortKeys = keys; }
    const QList<GridSort>& sortKeys() const { return m_sortKeys; }
    int sortColumn() const { return m_sortKeys.isEmpty() ? -1 : m_sortKeys.first().column; }
    Qt::SortOrder sortOrder() const
    {
        return m_sortKeys.isEmpty() ? Qt::AscendingOrder : m_sortKeys.first().order;
    }

    // Sorts by one column (a column below 0: the query's own order).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // A header click: the column sorted already turns its order round, any
    // other is sorted ascending.
    void toggleSort(int column);

    // Runs the query again in the order it is shown in (after other jobs
    // wrote its table); false with lastError() when it fails.
    bool refresh() { return setQuery(m_db, m_query); }
    // The row whose column holds value, looked for first on the page of row
    // near (a row read again mostly keeps its place), then from the top;
    // -1 when no row holds it. Reads the pages it looks at.
    int findRow(int column, const QVariant& value, int near = 0);

    // Reads the pages of rows first to last now, without waiting.
    bool loadRows(int first, int last);
    // Whether the rows are still being counted: rowCount() holds the rows
    // known so far and grows.
    bool isCounting() const { return m_counter.isValid() || m_countOnServer; }
    // Ends the count now, for work that needs every row (a print, a find
    // over the whole result); false with lastError() when it fails.
    bool countAll();
    bool isRowLoaded(int row) const;
    // The stored value of a loaded cell; no value for one not read yet.
    QVariant value(int row, int column) const;
    // Counts setQuery and sort; a page read for an earlier count is dropped.
    quint64 generation() const { return m_generation; }
    int pendingPages() const { return int(m_pending.size()); }
    int cachedPages() const { return int(m_pages.size()); }
    // Whether a statement is still open: to read on where the last page
    // ended (closed a moment after the last page is read, so other programs
    // can write to the file) or to count.
    bool isReading() const { return m_cursor.isValid() || m_counter.isValid(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    void queryFailed(const ruvo::DbError& error);
    // Rows first to last have been read and can be shown.
    void rowsLoaded(int first, int last);
    // The count has reached the end of the result: rows is the row count.
    void rowsCounted(int rows);

private:
    struct Page
    {
        QVariantList cells; // rows x columns
        int rows = 0;
    };
    struct PendingPage
    {
        int page = 0;
        quint64 generation = 0;
    };

    bool reload();
    bool readPage(int page, Page& out);
    void requestPage(int page) const;
    void onLoadTimer();
    void dropFarPages(int keep);
    const Page* pageOf(int row) const;
    void closeCursor();
    void columnsFromQuery();
    void startCount();
    void stopCount();
    // Counts on for at most ms milliseconds (all when negative) or until
    // enough rows are known; false when the count failed.
    bool countSlice(int ms, int enough = std::numeric_limits<int>::max());
    // Counts now until rows rows are known or all are.
    bool countTo(int rows);
    // The whole count in one statement on a server.
    bool countOnServer();
    void onCountTimer();
    void resizeTo(int rows);

    QList<GridColumn> m_columns;
    QList<GridSort> m_sortKeys;
    RowStyleRule m_rowStyle;
    QChar m_decimal = u'.';
    int m_pageSize = DefaultPageSize;
    int m_maxPages = DefaultCachedPages;

    QSqlDatabase m_db;
    BoundQuery m_query;
    QString m_orderBy;
    DbError m_error;
    int m_rowCount = 0;
    quint64 m_generation = 0;

    QHash<int, Page> m_pages;
    // Pages the view asked for, the latest last: the rows on screen now are
    // read before those scrolled past.
    mutable QList<PendingPage> m_pending;
    mutable QTimer m_loadTimer;

    // Reading on where the last page ended spares a sorted query its sort
    // for every page; a page elsewhere starts a new statement.
    RowCursor m_cursor;
    int m_cursorRow = 0; // the row the next step of the cursor reads
    quint64 m_cursorGeneration = 0;
    bool m_cursorBounded = false; // holds the first page only
    QTimer m_closeTimer;

    // Steps through the rows of the query without reading them; a count of
    // the whole result would keep the grid from showing until it ends.
    RowCursor m_counter;
    int m_counted = 0;
    bool m_countOnServer = false; // a count(*) to run at the next turn
    bool m_server = false;
    int m_countSliceMs = 15;
    int m_rowsPerCheck = 2048;
    QTimer m_countTimer;
};

} // namespace ruvo
