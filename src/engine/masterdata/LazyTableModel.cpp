/*
 * Shows a query's rows in a table model that reads them in pages of m_pageSize rows and keeps at
 * most m_maxPages pages, dropping those farthest from the last one read. setQuery and sort run
 * reload, which reads the first page at once and, when it is full, starts a count that grows the
 * row count in timed slices on the event loop, or by one count statement on a server. data() for a
 * missing page queues a request that onLoadTimer serves on a later event loop pass. One statement
 * may stay open between pages and is reused while reads go forward; a generation number voids
 * cursors and requests made for an earlier query or order.
 */
#include "LazyTableModel.h"

#include "store/Sql.h"

#include <QDeadlineTimer>
#include <QSqlRecord>
#include <algorithm>
#include <limits>

namespace ruvo {

namespace {

// Requests older than this many pages are for rows scrolled past; they are
// forgotten rather than read.
constexpr int MaxPendingPages = 8;
// Skipping this many rows on an open statement costs less than a new one,
// which for a sorted query sorts the whole table again.
constexpr int MaxRowsSkipped = 8192;
// How long a statement stays open for the next page: a reader blocks the
// commits of other connections to the file while it is open.
constexpr int CursorIdleMs = 300;

} // namespace

// All three timers are single-shot: the load and count timers at 0 ms run their work on the next
// event loop pass, and the close timer ends an idle statement after CursorIdleMs.
LazyTableModel::LazyTableModel(QObject* parent) : QAbstractTableModel(parent)
{
    m_loadTimer.setSingleShot(true);
    m_loadTimer.setInterval(0);
    connect(&m_loadTimer, &QTimer::timeout, this, &LazyTableModel::onLoadTimer);
    m_closeTimer.setSingleShot(true);
    m_closeTimer.setInterval(CursorIdleMs);
    connect(&m_closeTimer, &QTimer::timeout, this, &LazyTableModel::closeCursor);
    m_countTimer.setSingleShot(true);
    m_countTimer.setInterval(0);
    connect(&m_countTimer, &QTimer::timeout, this, &LazyTableModel::onCountTimer);
}

void LazyTableModel::closeCursor()
{
    // Assigning an empty RowCursor ends the open statement; stopping the timer keeps a pending
    // timeout from closing a statement opened afterwards.
    m_cursor = RowCursor();
    m_closeTimer.stop();
}

void LazyTableModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

// setColumns gives the model reset; the sort keys and row style set here take effect only at the
// next reload.
void LazyTableModel::setLayout(const GridLayout& layout)
{
    setColumns(layout.columns);
    m_sortKeys = layout.sortKeys;
    m_rowStyle = layout.rowStyle;
}

void LazyTableModel::setPageSize(int rows)
{
    m_pageSize = std::max(1, rows);
}

void LazyTableModel::setCountSlice(int milliseconds, int rowsPerCheck)
{
    // A slice of the count holds the event loop no longer than a frame or two.
    m_countSliceMs = std::max(0, milliseconds);
    m_rowsPerCheck = std::max(1, rowsPerCheck);
}

void LazyTableModel::setCachedPages(int pages)
{
    // Never fewer than two pages are kept.
    m_maxPages = std::max(2, pages);
}

bool LazyTableModel::setQuery(const QSqlDatabase& db, const BoundQuery& query)
{
    beginResetModel();
    m_db = db;
    m_server = Sql::isServer(db);
    m_query = query;
    // reload runs inside the reset so views get the new first page with it; the failure signal
    // waits until the reset has ended.
    const bool ok = reload();
    endResetModel();
    if (!ok)
        Q_EMIT queryFailed(m_error);
    return ok;
}

void LazyTableModel::clear()
{
    beginResetModel();
    // A new generation voids page requests still queued for the old query.
    ++m_generation;
    m_query = {};
    closeCursor();
    stopCount();
    m_pages.clear();
    m_rowCount = 0;
    m_error = {};
    endResetModel();
}

bool LazyTableModel::reload()
{
    // The old result goes before any statement runs, so a failure leaves an empty model with
    // m_error set.
    ++m_generation;
    closeCursor();
    stopCount();
    m_pages.clear();
    m_rowCount = 0;
    m_error = {};
    if (m_query.isEmpty())
        return true;
    // Without columns of its own the grid takes every field of the query, captioned with its name.
    if (m_columns.isEmpty())
        columnsFromQuery();
    // The ORDER BY is built only here, so sort keys set later wait for the next reload.
    m_orderBy = GridSql::orderBy(m_columns, m_sortKeys);
    Page first;
    if (!readPage(0, first))
        return false;
    // A short first page is the whole result: a search that finds a few rows
    // reads the table once. Otherwise the rows of the first page are the
    // ones known until the count has gone further.
    m_rowCount = first.rows;
    m_pages.insert(0, std::move(first));
    // With 256 rows per page a query of 40 rows shows 40 and never counts; a full first page says
    // nothing of what follows, so 256 rows start a count even when there are no more.
    if (m_rowCount == m_pageSize)
        startCount();
    return true;
}

void LazyTableModel::startCount()
{
    m_counted = 0;
    // The server counts its rows itself, without sending them; the count
    // runs once the first page has shown.
    if (m_server) {
        m_countOnServer = true;
        m_countTimer.start();
        return;
    }
    // A second statement over all rows is stepped with next() to count them, so rows can be shown
    // while the count runs.
    const BoundQuery rows = GridSql::rows(m_query);
    m_counter = RowCursor(m_db, rows.sql, rows.params);
    if (m_counter.isValid())
        m_countTimer.start();
    else
        m_error = m_counter.error(); // the rows of the first page stay
}

void LazyTableModel::stopCount()
{
    m_countTimer.stop();
    m_counter = RowCursor();
    m_countOnServer = false;
    m_counted = 0;
}

// stopCount runs before the result is used, so the count ends whether it succeeded or failed.
bool LazyTableModel::countOnServer()
{
    const BoundQuery count = GridSql::count(m_query);
    DbError failure;
    const QVariant rows = Sql::scalar(m_db, count.sql, count.params, &failure);
    stopCount();
    if (failure.isError()) {
        m_error = failure;
        return false;
    }
    // A count below the rows shown removes the difference (see resizeTo).
    resizeTo(rows.toInt());
    Q_EMIT rowsCounted(rows.toInt());
    return true;
}

// ms < 0 counts without a time limit and enough stops once that many rows are known. Rows are
// stepped m_rowsPerCheck at a time between deadline checks, so a slice can run up to one batch
// past its time.
bool LazyTableModel::countSlice(int ms, int enough)
{
    if (m_countOnServer)
        return countOnServer();
    QDeadlineTimer deadline(ms < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(ms));
    bool more = true;
    while (more && m_counted < enough) {
        // The assignment in the condition records whether the statement ran out of rows, which
        // decides what follows the loop.
        for (int i = 0; i < m_rowsPerCheck && (more = m_counter.next()); ++i)
            ++m_counted;
        if (deadline.hasExpired())
            break;
    }
    if (more) {
        // Rows still to count: the known ones show, the scroll bar grows.
        if (m_counted > m_rowCount)
            resizeTo(m_counted);
        return true;
    }
    // The error and total are taken first because stopCount resets the counter and m_counted.
    const DbError failure = m_counter.error();
    const int counted = m_counted;
    stopCount();
    if (failure.isError()) {
        m_error = failure;
        return false;
    }
    resizeTo(counted);
    Q_EMIT rowsCounted(counted);
    return true;
}

void LazyTableModel::onCountTimer()
{
    if (!isCounting())
        return;
    if (!countSlice(m_countSliceMs)) {
        Q_EMIT queryFailed(m_error);
        return;
    }
    // Each slice schedules the next, giving the event loop a pass between slices.
    if (isCounting())
        m_countTimer.start();
}

bool LazyTableModel::countAll()
{
    return countTo(std::numeric_limits<int>::max());
}

bool LazyTableModel::countTo(int rows)
{
    // With no count running every row is known; false only when m_error holds a failure.
    if (!isCounting())
        return !m_error.isError();
    if (m_rowCount >= rows)
        return true;
    m_countTimer.stop();
    // Counts up to rows at once, blocking, then lets the timer go on with the rest in the
    // background.
    if (countSlice(-1, rows)) {
        if (isCounting())
            m_countTimer.start();
        return true;
    }
    Q_EMIT queryFailed(m_error);
    return false;
}

// Matching insert or remove notifications are sent; an equal count does nothing.
void LazyTableModel::resizeTo(int rows)
{
    if (rows > m_rowCount) {
        beginInsertRows({}, m_rowCount, rows - 1);
        m_rowCount = rows;
        endInsertRows();
    } else if (rows < m_rowCount) {
        // Rows deleted since the first page was read, by another program.
        beginRemoveRows({}, rows, m_rowCount - 1);
        m_rowCount = rows;
        // Pages wholly past the new last row go: with 256 rows per page and 300 rows left the last
        // page is 1, so pages from 2 on are dropped.
        const int lastPage = rows == 0 ? -1 : (rows - 1) / m_pageSize;
        for (auto it = m_pages.begin(); it != m_pages.end();)
            it = it.key() > lastPage ? m_pages.erase(it) : std::next(it);
        endRemoveRows();
    }
}

void LazyTableModel::columnsFromQuery()
{
    // The limit 0 wrapper gives the field names without reading a row.
    QSqlQuery probe =
        Sql::select(m_db, QStringLiteral("select * from (%1) limit 0").arg(m_query.sql), m_query.params);
    const QSqlRecord record = probe.record();
    for (int i = 0; i < record.count(); ++i) {
        GridColumn column;
        column.name = record.fieldName(i);
        column.caption = column.name;
        m_columns << column;
    }
}

bool LazyTableModel::readPage(int page, Page& out)
{
    // A new statement is opened when none is open, it belongs to an earlier generation, the page
    // lies behind it or more than MaxRowsSkipped rows ahead, or the open one was limited to one
    // page; otherwise the open one is stepped forward.
    const int first = page * m_pageSize;
    if (!m_cursor.isValid() || m_cursorGeneration != m_generation || first < m_cursorRow ||
        first - m_cursorRow > MaxRowsSkipped || m_cursorBounded) {
        // The first page alone lets a sorted query keep only its top rows
        // instead of sorting them all: the grid shows sooner after a sort.
        // A server's page is always read whole (see the class).
        m_cursorBounded = page == 0 || m_server;
        // With -1 the statement starts at first and runs to the end of the result, so later pages
        // can be read forward on it.
        const BoundQuery rest = GridSql::page(m_query, m_orderBy, first, m_cursorBounded ? m_pageSize : -1);
        m_cursor = RowCursor(m_db, rest.sql, rest.params);
        if (!m_cursor.isValid()) {
            m_error = m_cursor.error();
            return false;
        }
        m_cursorRow = first;
        m_cursorGeneration = m_generation;
    }
    // If the result ends before first, the loop below reads nothing and the page comes back empty.
    while (m_cursorRow < first && m_cursor.next())
        ++m_cursorRow;
    const int columns = int(m_columns.size());
    // Cells are stored row after row, m_columns.size() per row; a statement with fewer fields pads
    // with null values, one with more has the rest left out.
    const int read = std::min(columns, m_cursor.columnCount());
    out.cells.reserve(qsizetype(m_pageSize) * columns);
    while (out.rows < m_pageSize && m_cursorRow >= first && m_cursor.next()) {
        for (int c = 0; c < read; ++c)
            out.cells << m_cursor.value(c);
        for (int c = read; c < columns; ++c)
            out.cells << QVariant();
        ++out.rows;
        ++m_cursorRow;
    }
    if (m_cursor.error().isError()) {
        m_error = m_cursor.error();
        closeCursor();
        return false;
    }
    // A statement limited to one page has nothing more to give and closes at once; an open one
    // lives CursorIdleMs past each page read.
    if (m_cursorBounded)
        closeCursor();
    else if (m_cursor.isValid())
        m_closeTimer.start();
    return true;
}

void LazyTableModel::requestPage(int page) const
{
    // A page asked for again moves to the end; beyond MaxPendingPages the oldest requests fall off
    // the front.
    const auto same = [&](const PendingPage& p) { return p.page == page && p.generation == m_generation; };
    m_pending.removeIf(same);
    m_pending.append(PendingPage{page, m_generation});
    while (m_pending.size() > MaxPendingPages)
        m_pending.removeFirst();
    if (!m_loadTimer.isActive())
        m_loadTimer.start();
}

void LazyTableModel::onLoadTimer()
{
    while (!m_pending.isEmpty()) {
        // takeLast serves the page asked for last first.
        const PendingPage request = m_pending.takeLast();
        // A request made for an earlier query or order: its rows would land
        // in the wrong result.
        if (request.generation != m_generation || m_pages.contains(request.page))
            continue;
        Page page;
        if (!readPage(request.page, page)) {
            Q_EMIT queryFailed(m_error);
            m_pending.clear();
            return;
        }
        const int first = request.page * m_pageSize;
        // last is below first when the table shrank past this page; then no change is signalled.
        const int last = std::min(m_rowCount, first + m_pageSize) - 1;
        m_pages.insert(request.page, std::move(page));
        dropFarPages(request.page);
        if (last >= first) {
            Q_EMIT dataChanged(index(first, 0), index(last, std::max(0, columnCount() - 1)));
            Q_EMIT rowsLoaded(first, last);
        }
        // One page per timer pass keeps the event loop free; the timer restarts for what is left.
        break;
    }
    if (!m_pending.isEmpty())
        m_loadTimer.start();
}

// Evicts the page farthest from keep until at most m_maxPages remain: with keep 5 and pages 1, 4,
// 5 and 6, page 1 goes first.
void LazyTableModel::dropFarPages(int keep)
{
    while (m_pages.size() > m_maxPages) {
        int farthest = -1;
        for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
            if (farthest < 0 || std::abs(it.key() - keep) > std::abs(farthest - keep))
                farthest = it.key();
        }
        if (farthest == keep)
            return;
        m_pages.remove(farthest);
    }
}

// Reads every missing page covering first to last, clamped to the known rows; each read may evict
// other pages farther from it.
bool LazyTableModel::loadRows(int first, int last)
{
    first = std::max(0, first);
    last = std::min(last, m_rowCount - 1);
    if (first > last)
        return true;
    for (int page = first / m_pageSize; page <= last / m_pageSize; ++page) {
        if (m_pages.contains(page))
            continue;
        Page read;
        if (!readPage(page, read)) {
            Q_EMIT queryFailed(m_error);
            return false;
        }
        m_pages.insert(page, std::move(read));
        dropFarPages(page);
        const int from = page * m_pageSize;
        const int to = std::min(m_rowCount, from + m_pageSize) - 1;
        Q_EMIT dataChanged(index(from, 0), index(to, std::max(0, columnCount() - 1)));
        Q_EMIT rowsLoaded(from, to);
    }
    return true;
}

// Looks for wanted in column, first at near and its page, then through every other page in order,
// reading pages as needed; -1 when nothing matches, a read fails or wanted is null.
int LazyTableModel::findRow(int column, const QVariant& wanted, int near)
{
    if (m_rowCount == 0 || column < 0 || column >= m_columns.size() || !wanted.isValid() || wanted.isNull())
        return -1;
    // The page of near first: a row read again after a change mostly keeps
    // its place, and the rows up to there are soon counted.
    if (!countTo(near + 1))
        return -1;
    // Clamped after counting, so a near past the end starts from the last row.
    near = std::clamp(near, 0, m_rowCount - 1);
    const int nearPage = near / m_pageSize;
    const auto findIn = [&](int page) {
        const int first = page * m_pageSize;
        const int last = std::min(m_rowCount, first + m_pageSize) - 1;
        // -2 marks a failed read so the callers stop searching; std::max turns it into -1.
        if (!loadRows(first, last))
            return -2;
        for (int row = first; row <= last; ++row) {
            if (value(row, column) == wanted)
                return row;
        }
        return -1;
    };
    if (value(near, column) == wanted)
        return near;
    const int nearby = findIn(nearPage);
    if (nearby != -1)
        return std::max(-1, nearby);
    // The whole table is counted first so the page count covers every row.
    if (!countAll())
        return -1;
    const int pages = (m_rowCount + m_pageSize - 1) / m_pageSize;
    for (int page = 0; page < pages; ++page) {
        if (page == nearPage)
            continue;
        const int found = findIn(page);
        if (found != -1)
            return std::max(-1, found);
    }
    return -1;
}

const LazyTableModel::Page* LazyTableModel::pageOf(int row) const
{
    const auto found = m_pages.constFind(row / m_pageSize);
    return found == m_pages.constEnd() ? nullptr : &*found;
}

bool LazyTableModel::isRowLoaded(int row) const
{
    const Page* page = pageOf(row);
    // Rows past the end of a page shorter than m_pageSize count as not loaded.
    return page && row % m_pageSize < page->rows;
}

QVariant LazyTableModel::value(int row, int column) const
{
    const Page* page = pageOf(row);
    const int inPage = row % m_pageSize;
    if (!page || inPage >= page->rows || column < 0 || column >= m_columns.size())
        return {};
    return page->cells.at(qsizetype(inPage) * m_columns.size() + column);
}

int LazyTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int LazyTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant LazyTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const GridColumn& column = m_columns.at(index.column());
    // Alignment comes from the column even before the row's page is read.
    if (role == Qt::TextAlignmentRole)
        return int(column.alignment | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != ValueRole && role != Qt::EditRole &&
        role != RowStyleRole)
        return {};
    const Page* page = pageOf(index.row());
    if (!page) {
        // An unread row shows empty and asks for its page; onLoadTimer reads it and signals
        // dataChanged.
        requestPage(index.row() / m_pageSize);
        return {};
    }
    const int inPage = index.row() % m_pageSize;
    // The table shrank since it was counted: the missing rows stay empty.
    if (inPage >= page->rows)
        return {};
    const qsizetype rowStart = qsizetype(inPage) * m_columns.size();
    const QVariant& stored = page->cells.at(rowStart + index.column());
    switch (role) {
    case Qt::DisplayRole:
        return column.displayText(stored, m_decimal);
    case Qt::ToolTipRole: {
        const QString text = column.displayText(stored, m_decimal);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case RowStyleRole: {
        // The style is chosen by this row's value in the row-style column, whichever column is
        // being drawn.
        if (m_rowStyle.isEmpty() || m_rowStyle.column >= m_columns.size())
            return {};
        const QString style = m_rowStyle.styleFor(page->cells.at(rowStart + m_rowStyle.column));
        return style.isEmpty() ? QVariant() : QVariant(style);
    }
    default:
        return stored;
    }
}

QVariant LazyTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // Row headers number the rows from 1.
        if (role == Qt::DisplayRole && section >= 0 && section < m_rowCount)
            return section + 1;
        return {};
    }
    if (section < 0 || section >= m_columns.size())
        return {};
    return m_columns.at(section).headerData(role, WidthTwipsRole);
}

Qt::ItemFlags LazyTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void LazyTableModel::sort(int column, Qt::SortOrder order)
{
    // Any negative column clears the sort and reloads in query order; a column past the last is
    // ignored.
    if (column >= int(m_columns.size()))
        return;
    beginResetModel();
    m_sortKeys.clear();
    if (column >= 0)
        m_sortKeys << GridSort{column, order};
    const bool ok = reload();
    endResetModel();
    if (!ok)
        Q_EMIT queryFailed(m_error);
}

void LazyTableModel::toggleSort(int column)
{
    // Only the sorted column in ascending order turns descending; a descending or different column
    // sorts ascending.
    const bool turn = sortColumn() == column && sortOrder() == Qt::AscendingOrder;
    sort(column, turn ? Qt::DescendingOrder : Qt::AscendingOrder);
}

} // namespace ruvo
