/*
 * Gives table importers their shared database work: the change stamp for imported rows, prepared
 * statements on the master or another database, plain statements, and one message in m_error for
 * record faults or database failures. Each helper sets that message and returns false, so a caller
 * can return its result directly and the import reads m_error afterwards.
 */
#include "TableImporter.h"

#include "DataFileTexts.h"
#include "store/ChangeStamp.h"
#include "store/DbError.h"
#include "store/Sql.h"


namespace ruvo {

namespace {

// Who changed a row the printer data import wrote.
const QString ImportUser = QStringLiteral("RUVOImport");

} // namespace

TableImporter::Stamp TableImporter::stampFor(const QString& table) const
{
    Stamp stamp;
    // Read from the catalog of either kind of database: Qt's record() of a
    // server table looks for the name in lower case and finds none.
    const QStringList columns = Sql::columnNames(m_context.master, table);
    const QVariantMap values = changeStampValues(ImportUser, m_context.now);
    for (auto it = values.begin(); it != values.end(); ++it) {
        // If any stamp column is missing, the stamp is empty, and rows are then written without
        // one.
        if (!columns.contains(it.key(), Qt::CaseInsensitive))
            return {};
        stamp.columns << it.key();
        stamp.values << it.value();
    }
    return stamp;
}

PreparedStatement TableImporter::prepare(const QString& sql, const QSqlDatabase& db)
{
    // An invalid db falls back to the master database.
    PreparedStatement statement(db.isValid() ? db : m_context.master, sql);
    if (!statement.isValid())
        failDatabase(statement.error());
    // The statement comes back even when it failed to prepare; the failure shows only in m_error.
    return statement;
}

bool TableImporter::run(PreparedStatement& statement, const QVariantList& values)
{
    if (statement.run(values))
        return true;
    return failDatabase(statement.error());
}

bool TableImporter::exec(const QString& sql, const QVariantList& values)
{
    DbError error;
    if (Sql::exec(m_context.master, sql, values, &error))
        return true;
    return failDatabase(error.description);
}

bool TableImporter::readable(const RecordFields& fields)
{
    switch (fields.fault()) {
    case RecordFields::Fault::None:
        return true;
    case RecordFields::Fault::TooShort:
        return fail(m_context.text(DataFileText::RecordTooShort, {QString::number(fields.faultPosition())}));
    case RecordFields::Fault::NoNumber:
        return fail(m_context.text(DataFileText::NoNumber, {QString::number(fields.faultPosition())}));
    }
    // Reached only for a fault value not listed above: false, with no message set.
    return false;
}

bool TableImporter::fail(const QString& message)
{
    m_error = message;
    return false;
}

bool TableImporter::failDatabase(const QString& description)
{
    return fail(m_context.text(DataFileText::DatabaseFailed, {description}));
}

QString insertStatement(const QString& table, const QStringList& columns)
{
    QStringList quoted;
    for (const QString& column : columns)
        quoted << Sql::quoteIdentifier(column);
    // Example: table T with columns A and B gives insert into T (A, B) values (?, ?), each name
    // quoted by Sql::quoteIdentifier.
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(Sql::quoteIdentifier(table), quoted.join(QLatin1String(", ")),
             QStringList(columns.size(), QStringLiteral("?")).join(QLatin1String(", ")));
}

QString updateStatement(const QString& table, const QStringList& columns, const QString& key)
{
    QStringList sets;
    for (const QString& column : columns)
        sets << Sql::quoteIdentifier(column) + QLatin1String(" = ?");
    // The key's placeholder comes last, so values bind to the columns in order and then to the
    // key.
    return QStringLiteral("update %1 set %2 where %3 = ?")
        .arg(Sql::quoteIdentifier(table), sets.join(QLatin1String(", ")), Sql::quoteIdentifier(key));
}

} // namespace ruvo
