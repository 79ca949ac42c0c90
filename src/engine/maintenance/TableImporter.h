#pragma once

#include "RecordFields.h"
#include "store/PreparedStatement.h"
#include "base/MessageText.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>

namespace ruvo {

struct DbError;

// What the import of every table works with.
struct ImportContext
{
    QSqlDatabase master;
    QSqlDatabase system;
    MessageText text{};
    QDateTime now = QDateTime::currentDateTime();
};

// The import of one table (or of a table with the one that belongs to it)
// from the records of a printer data file. The caller feeds it the records
// it wants in file order, inside one transaction, and rolls back when a
// record fails.
class TableImporter
{
public:
    explicit TableImporter(const ImportContext& context) : m_context(context) {}
    virtual ~TableImporter() = default;
    TableImporter(const TableImporter&) = delete;
    TableImporter& operator=(const TableImporter&) = delete;

    // Whether the record (address in front) is one of this table's.
    virtual bool wants(const QString& line) const = 0;
    // Whether a CR in the record is harmless: it stands in a text the import
    // leaves it out of, with no field after it to shift.
    virtual bool dropsCarriageReturns(const QString& line) const
    {
        Q_UNUSED(line);
        return false;
    }
    // Once begun, the import sees the records of other tables too (they
    // complete what the records before them started).
    virtual bool seesEveryRecord() const { return false; }
    // Before the first record it wants: empties what the import replaces.
    virtual bool begin() { return true; }
    virtual bool record(const QString& line) = 0;
    // At the end of the file: completes what the last records started.
    virtual bool finish() { return true; }
    // The import has read all it takes (later records are not read).
    virtual bool complete() const { return false; }

    // Rows written so far.
    int rows() const { return m_rows; }
    // Why the last call failed, in the user's language.
    const QString& error() const { return m_error; }

protected:
    // The change stamp of the rows this import writes: the columns the table
    // has for it (none when it has none) and their values, in that order.
    struct Stamp
    {
        QStringList columns;
        QVariantList values;
    };
    Stamp stampFor(const QString& table) const;

    // A statement prepared once and run for many records.
    PreparedStatement prepare(const QString& sql, const QSqlDatabase& db = {});
    bool run(PreparedStatement& statement, const QVariantList& values);
    bool exec(const QString& sql, const QVariantList& values = {});
    // Notes why the fields of a record could not be read; false unless they could.
    bool readable(const RecordFields& fields);
    bool fail(const QString& message);
    bool failDatabase(const QString& description);

    const ImportContext& m_context;
    int m_rows = 0;
    QString m_error;
};

// "insert into table (a, b) values (?, ?)" and "update table set a = ?, b = ? where key = ?".
QString insertStatement(const QString& table, const QStringList& columns);
QString updateStatement(const QString& table, const QStringList& columns, const QString& key);

} // namespace ruvo
