/*
 * Copies one table's rows, row numbers included, from one connection to another. copy reads rowid
 * and every field in rowid order through a RowCursor and gathers rows into batches sized by
 * batchRows. It hands each batch to BatchInsert, which binds all of the batch's values into one
 * multi-row INSERT and prepares it again only when the batch size changes. On a server target the
 * identity columns are reset afterwards.
 */
#include "TableCopy.h"

#include "RowCursor.h"
#include "ServerSchema.h"
#include "Sql.h"

#include <algorithm>

namespace ruvo {

namespace {

constexpr int MaxBatchRows = 250;
constexpr int MaxParameters = 20000;

class BatchInsert
{
public:
    BatchInsert(const QSqlDatabase& db, QString head, int columns)
        : m_db(db), m_head(std::move(head)), m_columns(columns)
    {}

    bool insert(const QList<QVariantList>& rows, DbError& error)
    {
        if (rows.isEmpty())
            return true;
        // Full batches reuse one statement; the last, shorter batch prepares once more.
        if (m_preparedRows != rows.size() && !prepare(int(rows.size()), error))
            return false;
        int position = 0;
        for (const QVariantList& row : rows) {
            for (const QVariant& value : row)
                m_query.bindValue(position++, value);
        }
        if (!m_query.exec()) {
            error = DbError::fromSql(m_query.lastError());
            return false;
        }
        return true;
    }

private:
    bool prepare(int rows, DbError& error)
    {
        const QString marks = u'(' + QStringList(m_columns, QStringLiteral("?")).join(u',') + u')';
        m_query = QSqlQuery(m_db);
        // Two columns and three rows give the head followed by (?,?),(?,?),(?,?).
        if (!m_query.prepare(m_head + QStringList(rows, marks).join(u','))) {
            error = DbError::fromSql(m_query.lastError());
            return false;
        }
        m_preparedRows = rows;
        return true;
    }

    QSqlDatabase m_db;
    QString m_head;
    int m_columns;
    QSqlQuery m_query;
    int m_preparedRows = 0;
};

} // namespace

int TableCopy::batchRows(int columns)
{
    // 10 columns give 250 rows, 100 give 200, and 20000 or more give 1; zero columns count as one.
    return std::clamp(MaxParameters / std::max(columns, 1), 1, MaxBatchRows);
}

bool TableCopy::copy(const QSqlDatabase& from, const QSqlDatabase& to, const TableDef& table, qint64& rows,
                     DbError& error)
{
    const QString rowId = QLatin1String(ServerSchema::RowIdColumn);
    QStringList columns;
    bool autoIncrement = false;
    for (const FieldDef& field : table.fields()) {
        columns << Sql::quoteIdentifier(field.name);
        autoIncrement = autoIncrement || field.type == FieldType::AutoIncrement;
    }
    // In an SQLite file an AutoIncrement column is the row number itself.
    const bool writeRowId = Sql::isServer(to) || !autoIncrement;
    // An SQLite target with an AutoIncrement column gets its row numbers through that column only;
    // every other target gets rowid as its first column.
    const QStringList targetColumns = writeRowId ? QStringList{rowId} + columns : columns;
    const QString name = Sql::quoteIdentifier(table.name());
    // A cursor, so a table of any size is read without being held whole.
    RowCursor source(from, QStringLiteral("select %1, %2 from %3 order by %1")
                               .arg(rowId, columns.join(QLatin1String(", ")), name));
    if (source.error().isError()) {
        error = source.error();
        return false;
    }

    const int width = int(targetColumns.size());
    BatchInsert insert(
        to, QStringLiteral("insert into %1 (%2) values ").arg(name, targetColumns.join(QLatin1String(", "))),
        width);
    const int batch = batchRows(width);
    QList<QVariantList> pending;
    pending.reserve(batch);
    rows = 0;
    while (source.next()) {
        QVariantList row;
        row.reserve(width);
        // Source index 0 is rowid; starting at 1 leaves it out when it is not written.
        for (int i = writeRowId ? 0 : 1; i <= int(columns.size()); ++i)
            row << source.value(i);
        pending << row;
        if (pending.size() == batch) {
            if (!insert.insert(pending, error))
                return false;
            rows += pending.size();
            pending.clear();
        }
    }
    if (source.error().isError()) {
        error = source.error();
        return false;
    }
    // The remainder, possibly empty, goes in as a last, shorter batch.
    if (!insert.insert(pending, error))
        return false;
    rows += pending.size();
    if (error.isError())
        return false;
    return !Sql::isServer(to) || ServerSchema::resetIdentities(to, table, &error);
}

} // namespace ruvo
