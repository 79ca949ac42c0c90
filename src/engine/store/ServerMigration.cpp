/*
 * Copies the system, master and sales databases between local SQLite files and server schemas.
 * toServer drops and recreates each schema inside one server transaction. It copies each file
 * while holding a read snapshot of that file, and commits only after all three are copied.
 * fromServer reads one repeatable-read state of the server into new files with the incoming
 * suffix. Only after all three copies are checked does it move the home's files into the backup
 * folder and rename the new files into their place; on failure it moves the originals back. Both
 * directions share copyDatabase, which compares row count and checksum per table. Failures clear
 * the reported counts.
 */
#include "ServerMigration.h"

#include "DatabaseHandle.h"
#include "SearchIndex.h"
#include "ServerConnection.h"
#include "ServerSchema.h"
#include "Sql.h"
#include "SqliteSchema.h"
#include "TableChecksum.h"
#include "TableCopy.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace ruvo {

namespace {

// Suffix of the new files a copy from the server is written into.
const QString IncomingSuffix = QStringLiteral(".from-server");

// A read of one consistent state of an SQLite file: the shared lock is held
// until the end.
class ReadSnapshot
{
public:
    // The result of the begin is not checked; the destructor rolls back, because the snapshot only
    // reads.
    explicit ReadSnapshot(QSqlDatabase db) : m_db(std::move(db)) { Sql::exec(m_db, QStringLiteral("BEGIN")); }
    ~ReadSnapshot() { Sql::exec(m_db, QStringLiteral("ROLLBACK")); }

private:
    QSqlDatabase m_db;
};

} // namespace

// The order of the entries sets the order in which schemas are copied, and the rename loop in
// fromServer walks them by the same index.
void ServerMigration::setLocalFiles(const QString& system, const QString& master, const QString& sales)
{
    m_locals = {{QLatin1String(ServerSchema::SystemSchema), system},
                {QLatin1String(ServerSchema::MasterSchema), master},
                {QLatin1String(ServerSchema::SalesSchema), sales}};
}

namespace {

// Copies every table of from into to and compares both sides; the counts go
// into copied. The tables' definitions come from the source's kind.
bool copyDatabase(const QSqlDatabase& from, const QSqlDatabase& to, const MessageText& text,
                  ServerMigration::Copied& copied, QString& error)
{
    // The source's kind decides which reader lists tables and reads their definitions. The target
    // gets each table made from that definition, whatever its kind.
    const bool fromServer = Sql::isServer(from);
    DbError failure;
    const QStringList tables =
        fromServer ? ServerSchema::tables(from, &failure) : SqliteSchema::tables(from, &failure);
    if (failure.isError()) {
        error = failure.description;
        return false;
    }
    // Stops at the first table that fails; the tables copied before it stay in the target's open
    // transaction.
    for (const QString& table : tables) {
        TableDef definition(table);
        const bool read = fromServer ? ServerSchema::definition(from, table, definition, error)
                                     : SqliteSchema::read(from, table, definition, error);
        if (!read)
            return false;
        qint64 rows = 0;
        if (!definition.create(to, &failure) || !TableCopy::copy(from, to, definition, rows, failure)) {
            error = QStringLiteral("%1: %2").arg(table, failure.description);
            return false;
        }
        // Both checksums run over the definition's columns, so both sides read the same column
        // list.
        QStringList columns;
        for (const FieldDef& field : definition.fields())
            columns << field.name;
        TableChecksum::Sum source;
        TableChecksum::Sum target;
        if (!TableChecksum::compute(from, table, columns, source, failure) ||
            !TableChecksum::compute(to, table, columns, target, failure)) {
            error = QStringLiteral("%1: %2").arg(table, failure.description);
            return false;
        }
        // The message gets database.table and both row counts. These counts can be equal when only
        // the checksum differs.
        if (!(source == target)) {
            error = text(3995, {copied.database + u'.' + table, QString::number(source.rows),
                                QString::number(target.rows)});
            return false;
        }
        ++copied.tables;
        copied.rows += target.rows;
    }
    return true;
}

// Lists schema-qualified names from the three installation schemas, sorted. Callers must check
// error before trusting an empty list.
QStringList ruvoTables(const QSqlDatabase& db, DbError& error)
{
    QStringList names;
    QSqlQuery query = Sql::select(
        db,
        QStringLiteral(
            "select table_schema || '.' || table_name from information_schema.tables where table_schema "
            "in (?, ?, ?) order by 1"),
        {QLatin1String(ServerSchema::SystemSchema), QLatin1String(ServerSchema::MasterSchema),
         QLatin1String(ServerSchema::SalesSchema)},
        &error);
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QString someOf(const QStringList& names)
{
    // Keeps the first five names and adds " ..." when there are more; seven names give five and "
    // ...".
    return names.mid(0, 5).join(QLatin1String(", ")) +
           (names.size() > 5 ? QStringLiteral(" ...") : QString());
}

} // namespace

// Every drop, create, copy and index build runs in the one server transaction opened below. Each
// early return after that point skips the commit.
ServerMigration::Result ServerMigration::toServer(bool replace)
{
    Result result;
    ServerConnection server(QStringLiteral("migrate"));
    if (!server.open(m_address)) {
        result.error = server.describeError(m_text);
        return result;
    }
    const QSqlDatabase db = server.db();
    DbError failure;
    // A table in any of the three schemas counts as an existing installation.
    const QStringList existing = ruvoTables(db, failure);
    if (failure.isError()) {
        result.error = m_text(3994, {failure.description});
        return result;
    }
    if (!existing.isEmpty() && !replace) {
        result.error = m_text(3990, {m_address.database(), someOf(existing)});
        return result;
    }

    Transaction transaction(db);
    if (!transaction.isActive()) {
        result.error = m_text(3994, {transaction.error().description});
        return result;
    }
    for (const Local& local : m_locals) {
        // Each handle lives for one iteration and has its own connection name, so the three files
        // never share a connection.
        DatabaseHandle handle(QStringLiteral("migrate-") + local.schema);
        handle.setPath(local.path);
        if (!handle.open(true)) {
            result.error = m_text(3994, {QDir::toNativeSeparators(local.path) + QStringLiteral(": ") +
                                         handle.lastError().description});
            return result;
        }
        const QString schema = Sql::quoteIdentifier(local.schema);
        // With replace set, the old schema goes with everything in it. Without replace, the check
        // above has already refused a server that holds any of the schemas. useSchema directs the
        // copied tables into the new schema.
        if ((replace &&
             !Sql::exec(db, QStringLiteral("drop schema if exists %1 cascade").arg(schema), {}, &failure)) ||
            !Sql::exec(db, QStringLiteral("create schema ") + schema, {}, &failure) ||
            !ServerSchema::useSchema(db, local.schema, &failure)) {
            result.error = m_text(3994, {failure.description});
            return result;
        }
        Copied copied{local.schema};
        QString error;
        bool ok = false;
        {
            // The snapshot ends with this block, so the whole copy reads one state of the file and
            // its lock is released before the index is built.
            ReadSnapshot snapshot(handle.db());
            ok = copyDatabase(handle.db(), db, m_text, copied, error);
        }
        // The search index is built on the server only after the master rows have been copied.
        if (ok && local.schema == QLatin1String(ServerSchema::MasterSchema) && !SearchIndex::create(db, &failure)) {
            ok = false;
            error = failure.description;
        }
        if (!ok) {
            result.error = m_text(3994, {QFileInfo(local.path).fileName() + QStringLiteral(", ") + error});
            return result;
        }
        result.copied << copied;
    }
    // If the commit fails, nothing was written, so the counts are cleared as well.
    if (!transaction.commit()) {
        result.error = m_text(3994, {transaction.error().description});
        result.copied.clear();
        return result;
    }
    result.ok = true;
    return result;
}

ServerMigration::Result ServerMigration::fromServer(const QString& backupFolder)
{
    Result result;
    ServerConnection server(QStringLiteral("migrate"));
    if (!server.open(m_address)) {
        result.error = server.describeError(m_text);
        return result;
    }
    const QSqlDatabase db = server.db();
    DbError failure;
    // A failed query leaves the list empty, so the first check below fails; it then reports the
    // query's error instead of a missing schema.
    const QStringList existing = ruvoTables(db, failure);
    for (const Local& local : m_locals) {
        const bool found = std::any_of(existing.begin(), existing.end(), [&local](const QString& name) {
            return name.startsWith(local.schema + u'.');
        });
        if (!found) {
            result.error = failure.isError() ? m_text(3994, {failure.description})
                                             : m_text(3996, {m_address.database(), local.schema});
            return result;
        }
    }
    // One state of the server for all three, however others write meanwhile.
    if (!Sql::exec(db, QStringLiteral("begin isolation level repeatable read read only"), {}, &failure)) {
        result.error = m_text(3994, {failure.description});
        return result;
    }
    // Removes the incoming files of all three, including those not yet made.
    const auto removeIncoming = [this] {
        for (const Local& local : m_locals)
            QFile::remove(local.path + IncomingSuffix);
    };
    // Ends the read transaction and discards every new file. The call returns result so that
    // callers can write return fail(...). After the commit below, the rollback has nothing left to
    // end.
    const auto fail = [&](const QString& message) {
        Sql::exec(db, QStringLiteral("rollback"));
        removeIncoming();
        result.copied.clear();
        result.error = message;
        return result;
    };
    for (const Local& local : m_locals) {
        const QString incoming = local.path + IncomingSuffix;
        // The new files sit beside the home's, so the folder must exist even when the home's file
        // does not.
        if (!QDir().mkpath(QFileInfo(local.path).absolutePath()))
            return fail(m_text(3994, {QDir::toNativeSeparators(local.path)}));
        DatabaseHandle handle(QStringLiteral("migrate-") + local.schema);
        handle.setPath(incoming);
        if (!handle.createNew() || !Sql::exec(handle.db(), QStringLiteral("PRAGMA user_version = 1"))) {
            return fail(m_text(3994, {QDir::toNativeSeparators(incoming) + QStringLiteral(": ") +
                                      handle.lastError().description}));
        }
        if (!ServerSchema::useSchema(db, local.schema, &failure))
            return fail(m_text(3994, {failure.description}));
        Copied copied{local.schema};
        QString error;
        // Each local file gets its tables and rows in one commit. When the copy succeeded but the
        // commit failed, error is still empty, so the message takes the transaction's error
        // instead.
        Transaction transaction(handle.db());
        if (!copyDatabase(db, handle.db(), m_text, copied, error) || !transaction.commit())
            return fail(m_text(3994, {local.schema + QStringLiteral(", ") +
                                      (error.isEmpty() ? transaction.error().description : error)}));
        // The console's name index is not on the server: the local master
        // gets it made from its rows again.
        if (local.schema == QLatin1String(ServerSchema::MasterSchema) && SearchIndex::supported(handle.db())
            && !SearchIndex::create(handle.db(), &failure))
            return fail(m_text(3994, {local.schema + QStringLiteral(", ") + failure.description}));
        result.copied << copied;
    }
    // The result is not checked, since the transaction only read.
    Sql::exec(db, QStringLiteral("commit"));

    // Every copy is whole and checked: now the home's files make way.
    if (!QDir().mkpath(backupFolder))
        return fail(m_text(3994, {QDir::toNativeSeparators(backupFolder)}));
    // Holds only the files actually moved, so undo restores exactly those.
    QList<Local> moved;
    const auto undo = [&] {
        for (const Local& local : moved)
            QFile::rename(QDir(backupFolder).filePath(QFileInfo(local.path).fileName()), local.path);
    };
    for (const Local& local : m_locals) {
        // A home file that does not exist has nothing to back up; the new file is still renamed
        // into place below.
        if (!QFileInfo::exists(local.path))
            continue;
        const QString kept = QDir(backupFolder).filePath(QFileInfo(local.path).fileName());
        // An existing backup of the same name refuses the move rather than overwriting it.
        if (QFileInfo::exists(kept) || !QFile::rename(local.path, kept)) {
            undo();
            return fail(m_text(3994, {QDir::toNativeSeparators(kept)}));
        }
        moved << local;
    }
    // A rename does not replace an existing file. So if renaming fails at index i, the new files
    // already placed at 0..i-1 are removed first, and the originals then moved back. For example,
    // a failure on master removes the new system file and restores the old one.
    for (qsizetype i = 0; i < m_locals.size(); ++i) {
        if (QFile::rename(m_locals[i].path + IncomingSuffix, m_locals[i].path))
            continue;
        for (qsizetype placed = 0; placed < i; ++placed)
            QFile::remove(m_locals[placed].path);
        undo();
        return fail(m_text(3994, {QDir::toNativeSeparators(m_locals[i].path)}));
    }
    result.ok = true;
    return result;
}

} // namespace ruvo
