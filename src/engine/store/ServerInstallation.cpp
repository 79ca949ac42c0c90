/*
 * Builds a new installation's system, master and sales schemas on an empty server database and
 * reports each schema's table and row counts. create opens its own connection and refuses when the
 * database holds any user table. It then fills the parts in order; for each one it creates the
 * schema, makes it current, makes the sales tables where needed, loads the installation data
 * folders, builds the master's search index and adds sample sales. The list of schemas made so far
 * is shared between the fill step and the failure path, which drops them again with cascade.
 */
#include "ServerInstallation.h"

#include "InstallationData.h"
#include "SalesDatabase.h"
#include "SampleSales.h"
#include "SearchIndex.h"
#include "ServerConnection.h"
#include "ServerSchema.h"
#include "Sql.h"
#include "Transaction.h"

namespace ruvo {

namespace {

// A schema and the installation data folders loaded into it, in the order listed.
struct Part
{
    const char* schema;
    QStringList folders;
};

// Tables and rows of the connection's schema.
QPair<int, qint64> contents(const QSqlDatabase& db)
{
    // Runs one count query per table and sums the results; for example, tables of 3 and 4 rows
    // give {2, 7}.
    const QStringList tables = ServerSchema::tables(db);
    qint64 rows = 0;
    for (const QString& table : tables)
        rows += Sql::scalar(db, QStringLiteral("select count(*) from ") + Sql::quoteIdentifier(table))
                    .toLongLong();
    return {int(tables.size()), rows};
}

// Creates every table that the sales database lists, inside one transaction. It stops at the first
// failure and copies that failure's description into error.
bool createSalesTables(const QSqlDatabase& db, QString& error)
{
    Transaction transaction(db);
    // A failure to begin the transaction shows up here, and the loop checks it before building the
    // first table, so no table is made without a transaction.
    DbError failure = transaction.error();
    for (const TableCreator& creator : SalesDatabase::tableCreators()) {
        if (failure.isError() || !creator.build().create(db, &failure)) {
            error = failure.description;
            return false;
        }
    }
    if (!transaction.commit()) {
        error = transaction.error().description;
        return false;
    }
    return true;
}

} // namespace

ServerInstallation::Result ServerInstallation::create(bool sample)
{
    Result result;
    ServerConnection server(QStringLiteral("init"));
    if (!server.open(m_address)) {
        result.error = server.describeError(m_text);
        return result;
    }
    const QSqlDatabase db = server.db();
    DbError failure;
    // A failed lookup is reported apart from a database that merely holds tables.
    const QStringList existing = ServerSchema::userTables(db, &failure);
    if (failure.isError()) {
        result.error = m_text(3992, {m_address.entry(), failure.description});
        return result;
    }
    if (!existing.isEmpty()) {
        // The message names at most five tables; seven tables give the first five followed by "
        // ...".
        const QStringList named = existing.mid(0, 5);
        result.error = m_text(
            3989, {m_address.database(), named.join(QLatin1String(", ")) +
                                             (existing.size() > 5 ? QStringLiteral(" ...") : QString())});
        return result;
    }

    // System comes first, then master, then sales; with sample set, the master part loads the
    // sample folder after the master folder.
    const QList<Part> parts{
        {ServerSchema::SystemSchema, {QStringLiteral("system")}},
        {ServerSchema::MasterSchema, sample ? QStringList{QStringLiteral("master"), QStringLiteral("sample")}
                                            : QStringList{QStringLiteral("master")}},
        {ServerSchema::SalesSchema, {QStringLiteral("sales")}},
    };
    QString error;
    QStringList made;
    // Returns false with error set; fill is the only place that adds to made.
    const auto fill = [&](const Part& part) {
        const QString schema = QLatin1String(part.schema);
        if (!Sql::exec(db, QStringLiteral("create schema ") + Sql::quoteIdentifier(schema), {}, &failure)) {
            error = failure.description;
            return false;
        }
        // The schema is recorded as soon as it exists, so even a half-filled schema is dropped on
        // failure.
        made << schema;
        if (!ServerSchema::useSchema(db, schema, &failure)) {
            error = failure.description;
            return false;
        }
        // The sales tables are made by the program; their files hold rows only.
        if (schema == QLatin1String(ServerSchema::SalesSchema) && !createSalesTables(db, error))
            return false;
        for (const QString& folder : part.folders) {
            if (!InstallationData::load(db, folder, error))
                return false;
        }
        // The index is built after the master folders are loaded, so it covers their rows.
        if (schema == QLatin1String(ServerSchema::MasterSchema) && !SearchIndex::create(db, &failure)) {
            error = failure.description;
            return false;
        }
        // Sample sales need the sales tables made above; they are dated from the current day.
        if (sample && schema == QLatin1String(ServerSchema::SalesSchema) &&
            !SampleSales::fill(db, QDate::currentDate(), &error))
            return false;
        // Counted after everything has been loaded into the schema.
        const auto [tables, rows] = contents(db);
        result.created << m_text(
            3991, {schema, m_address.database(), QString::number(tables), QString::number(rows)});
        return true;
    };
    // The loop stops at the first part that fails; later parts are never created.
    for (const Part& part : parts) {
        if (fill(part))
            continue;
        // The database was empty before: taking away what was made here restores it.
        for (const QString& schema : made)
            Sql::exec(db, QStringLiteral("drop schema %1 cascade").arg(Sql::quoteIdentifier(schema)));
        // Lines reported for parts that were made and then dropped are taken back.
        result.created.clear();
        result.error = m_text(3992, {m_address.entry(), error});
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace ruvo
