#include "SearchIndex.h"

#include "InstallationData.h"
#include "Sql.h"
#include "SqliteHandle.h"
#include "TableData.h"
#include "Transaction.h"

#include <QSqlQuery>
#include <algorithm>
#include <sqlite3.h>

namespace ruvo::SearchIndex {

namespace {

const QString NameColumn = QStringLiteral("F2");
// The end of the Latin letters (Basic Latin to Latin Extended-B).
constexpr uint LastLatinLetter = 0x250;

QString triggerName(const QString& table, const char* event)
{
    return indexTable(table) + u'_' + QLatin1String(event);
}

QStringList triggerNames(const QString& table)
{
    return {triggerName(table, "Insert"), triggerName(table, "Delete"), triggerName(table, "Update")};
}

int countInSchema(const QSqlDatabase& db, const QString& type, const QStringList& names)
{
    QStringList marks;
    QVariantList params{type};
    for (const QString& name : names) {
        marks << QStringLiteral("?");
        params << name;
    }
    return Sql::scalar(db,
                       QStringLiteral("select count(*) from sqlite_master where type = ? and name in (%1)")
                           .arg(marks.join(u',')),
                       params)
        .toInt();
}

// The statements of the installation's indexes of table that db lacks.
bool missingSortIndexes(const QSqlDatabase& db, const QString& table, QStringList& statements, DbError* error)
{
    TableData data;
    QString message;
    if (!InstallationData::table(QStringLiteral("master"), table, data, message)) {
        if (error)
            *error = {1, message};
        return false;
    }
    // createStatements() lists the table first, then its other indexes in order.
    const QStringList all = data.definition.createStatements();
    qsizetype next = 1;
    for (const IndexDef& index : data.definition.indexes()) {
        if (index.primary)
            continue;
        const QString name = table + u'_' + index.name;
        if (countInSchema(db, QStringLiteral("index"), {name}) == 0)
            statements << all.value(next);
        ++next;
    }
    return true;
}

bool exec(const QSqlDatabase& db, const QString& sql, DbError* error)
{
    return Sql::exec(db, sql, {}, error);
}

// The name index of table with its triggers, filled from the table.
bool makeNameIndex(const QSqlDatabase& db, const QString& table, DbError* error)
{
    const QString index = Sql::quoteIdentifier(indexTable(table));
    const QString source = Sql::quoteIdentifier(table);
    const QString name = Sql::quoteIdentifier(NameColumn);
    for (const QString& trigger : triggerNames(table)) {
        if (!exec(db, QStringLiteral("drop trigger if exists %1").arg(Sql::quoteIdentifier(trigger)), error))
            return false;
    }
    // Only which rows hold a trigram is kept (detail none): a search checks
    // the order of the trigrams on the few rows found, and the index stays
    // small beside its table.
    if (!exec(db, QStringLiteral("drop table if exists %1").arg(index), error) ||
        !exec(db,
              QStringLiteral("create virtual table %1 using fts5(%2, content=%3, content_rowid='rowid', "
                             "tokenize='trigram', detail='none', columnsize=0)")
                  .arg(index, name, Sql::quoteIdentifier(table)),
              error))
        return false;
    const QStringList triggers = triggerNames(table);
    const QString insertNew =
        QStringLiteral("insert into %1 (rowid, %2) values (new.rowid, new.%2);").arg(index, name);
    const QString deleteOld =
        QStringLiteral("insert into %1 (%1, rowid, %2) values ('delete', old.rowid, old.%2);")
            .arg(index, name);
    return exec(db,
                QStringLiteral("create trigger %1 after insert on %2 begin %3 end")
                    .arg(Sql::quoteIdentifier(triggers[0]), source, insertNew),
                error) &&
           exec(db,
                QStringLiteral("create trigger %1 after delete on %2 begin %3 end")
                    .arg(Sql::quoteIdentifier(triggers[1]), source, deleteOld),
                error) &&
           exec(db,
                QStringLiteral("create trigger %1 after update of %2 on %3 begin %4 %5 end")
                    .arg(Sql::quoteIdentifier(triggers[2]), name, source, deleteOld, insertNew),
                error) &&
           exec(db, QStringLiteral("insert into %1 (%1) values ('rebuild')").arg(index), error);
}

// On a server: runs a statement of the store's own, about the server's own
// objects, as it stands.
bool serverExec(const QSqlDatabase& db, const QString& sql, DbError* error)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    if (error)
        *error = DbError::fromSql(query.lastError());
    return false;
}

// The schema the server's trigram extension lives in, empty without it.
QString trigramSchema(const QSqlDatabase& db, DbError* error)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select n.nspname from pg_extension e join pg_namespace n on n.oid = "
                                   "e.extnamespace where e.extname = 'pg_trgm'"))) {
        if (error)
            *error = DbError::fromSql(query.lastError());
        return {};
    }
    return query.next() ? query.value(0).toString() : QString();
}

// A server's name index is an index of trigrams over the lower case names:
// the search's condition on them is read from it. The extension that gives
// the trigrams is taken where the server has it and the user may create it;
// without it the search reads the table, which answers the same.
bool createOnServer(const QSqlDatabase& db, DbError* error)
{
    // A failed CREATE EXTENSION would abort the caller's transaction: the
    // block catches it in a subtransaction of its own.
    if (!serverExec(db,
                    QStringLiteral("do $$ begin "
                                   "if exists (select 1 from pg_available_extensions where name = 'pg_trgm') then "
                                   "execute format('create extension if not exists pg_trgm schema %I', "
                                   "current_schema()); "
                                   "end if; "
                                   "exception when others then null; end $$"),
                    error))
        return false;
    DbError failure;
    const QString schema = trigramSchema(db, &failure);
    if (failure.isError()) {
        if (error)
            *error = failure;
        return false;
    }
    if (schema.isEmpty())
        return true;
    for (const QString& table : tables()) {
        if (!Sql::tableExists(db, table))
            continue;
        if (!serverExec(db,
                        QStringLiteral("create index if not exists %1 on %2 using gin ((%3) %4.gin_trgm_ops)")
                            .arg(Sql::quoteIdentifier(indexTable(table)), Sql::quoteIdentifier(table),
                                 serverFolded(Sql::quoteIdentifier(NameColumn)), Sql::quoteIdentifier(schema)),
                        error))
            return false;
    }
    return true;
}

} // namespace

const QStringList& tables()
{
    static const QStringList list{QStringLiteral("D05"), QStringLiteral("D08"), QStringLiteral("D99")};
    return list;
}

QString indexTable(const QString& table)
{
    return table + QStringLiteral("_Search");
}

bool supported(const QSqlDatabase& db)
{
    if (Sql::isServer(db))
        return !trigramSchema(db, nullptr).isEmpty();
    // The trigram tokenizer came with SQLite 3.34.
    return sqliteHandle(db) && sqlite3_compileoption_used("ENABLE_FTS5") &&
           sqlite3_libversion_number() >= 3034000;
}

bool usable(const QSqlDatabase& db, const QString& table)
{
    if (Sql::isServer(db)) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("select count(*) from pg_class c where c.relkind = 'i' and c.relname = ? "
                                     "and c.relnamespace = (select oid from pg_namespace where nspname = "
                                     "current_schema())"));
        query.addBindValue(indexTable(table));
        return tables().contains(table) && query.exec() && query.next() && query.value(0).toInt() == 1;
    }
    if (!tables().contains(table) || !sqliteHandle(db))
        return false;
    return countInSchema(db, QStringLiteral("table"), {indexTable(table)}) == 1 &&
           countInSchema(db, QStringLiteral("trigger"), triggerNames(table)) == 3;
}

bool present(const QSqlDatabase& db)
{
    if (!sqliteHandle(db))
        return true;
    const bool names = supported(db);
    for (const QString& table : tables()) {
        if (!Sql::tableExists(db, table))
            continue;
        QStringList statements;
        if (!missingSortIndexes(db, table, statements, nullptr) || !statements.isEmpty())
            return false;
        if (names && !usable(db, table))
            return false;
    }
    return true;
}

bool create(const QSqlDatabase& db, DbError* error)
{
    if (Sql::isServer(db))
        return createOnServer(db, error);
    if (!sqliteHandle(db))
        return true;
    const bool names = supported(db);
    Transaction transaction(db);
    if (!transaction.isActive()) {
        if (error)
            *error = transaction.error();
        return false;
    }
    for (const QString& table : tables()) {
        if (!Sql::tableExists(db, table))
            continue;
        QStringList statements;
        if (!missingSortIndexes(db, table, statements, error))
            return false;
        for (const QString& statement : std::as_const(statements)) {
            if (!exec(db, statement, error))
                return false;
        }
        if (names && !usable(db, table) && !makeNameIndex(db, table, error))
            return false;
    }
    if (!transaction.commit()) {
        if (error)
            *error = transaction.error();
        return false;
    }
    return true;
}

bool rebuild(const QSqlDatabase& db, DbError* error)
{
    // A server keeps its index current by itself.
    if (Sql::isServer(db))
        return true;
    Transaction transaction(db);
    if (!transaction.isActive()) {
        if (error)
            *error = transaction.error();
        return false;
    }
    for (const QString& table : tables()) {
        if (!usable(db, table))
            continue;
        const QString index = Sql::quoteIdentifier(indexTable(table));
        if (!exec(db, QStringLiteral("insert into %1 (%1) values ('rebuild')").arg(index), error))
            return false;
    }
    if (!transaction.commit()) {
        if (error)
            *error = transaction.error();
        return false;
    }
    return true;
}

QString serverFolded(const QString& expression)
{
    // The letters of the simple case folding that lower() leaves as they are.
    static const QString from = QStringLiteral("\u00B5\u017F\u0345\u03C2\u03D0\u03D1\u03D5\u03D6\u03F0\u03F1\u03F5"
                                               "\u1E9B\u1FBE\u1C80\u1C81\u1C82\u1C83\u1C84\u1C85\u1C86\u1C87\u1C88");
    static const QString to = QStringLiteral("\u03BC\u0073\u03B9\u03C3\u03B2\u03B8\u03C6\u03C0\u03BA\u03C1\u03B5"
                                             "\u1E61\u03B9\u0432\u0434\u043E\u0441\u0442\u0442\u044A\u0463\uA64B");
    // Names sort by their bytes (ServerSchema), but that collation knows the
    // case of A to Z only: they fold by the database's language instead.
    return QStringLiteral("translate(lower((%1) collate \"default\"), '%2', '%3')").arg(expression, from, to);
}

QString matchExpression(const QString& text)
{
    const QList<uint> points = text.toUcs4();
    // SQLite folds case by an older Unicode table than Qt: for letters beyond
    // the Latin ones (Cyrillic, Georgian, Cherokee, later additions) a name
    // the search finds could be missing from the index's answer.
    const auto latin = [](uint point) { return point < LastLatinLetter; };
    if (points.size() < 3 || !std::all_of(points.cbegin(), points.cend(), latin))
        return {};
    QStringList trigrams;
    for (qsizetype i = 0; i + 3 <= points.size(); ++i) {
        const QString trigram =
            QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData() + i), 3);
        // A phrase in quotes is taken as it is; a quote inside is doubled.
        QString phrase = u'"' + QString(trigram).replace(u'"', QStringLiteral("\"\"")) + u'"';
        if (!trigrams.contains(phrase))
            trigrams << phrase;
    }
    return trigrams.join(u' ');
}

} // namespace ruvo::SearchIndex
