#include "ConsoleQuery.h"

#include "TableDescriptor.h"
#include "base/TextOps.h"
#include "store/SearchIndex.h"
#include "store/Sql.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace ruvo::ConsoleQuery {

namespace {

const char FoldFunction[] = "ruvo_fold";
// More rows than this found through the name index are not sorted at once.
constexpr int ManyFound = 20000;

void foldText(sqlite3_context* context, int, sqlite3_value** values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = static_cast<const char16_t*>(sqlite3_value_text16(values[0]));
    const int bytes = sqlite3_value_bytes16(values[0]);
    const QString folded = QString::fromUtf16(text, bytes / 2).toCaseFolded();
    sqlite3_result_text16(context, folded.utf16(), int(folded.size() * 2), SQLITE_TRANSIENT);
}

sqlite3* handleOf(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

} // namespace

bool hasSearch(const QString& table)
{
    return TableDescriptor::of(table).search;
}

QString searchText(const QString& boxText)
{
    return boxText.size() < 2 ? QString() : boxText;
}

BoundQuery ShowSearch(const QString& table, const QString& text, const QSqlDatabase& db)
{
    if (!hasSearch(table))
        return {};
    const double number = leadingNumber(text);
    if (number > 0)
        return {QStringLiteral(" where %1 >= ?").arg(Sql::quoteIdentifier(QStringLiteral("F1"))), {number}};
    if (text.isEmpty() || text == QLatin1String("*"))
        return {};
    // instr() finds the text as it is: quotes, "%", "_" and "*" are no
    // patterns; on a server they are escaped for LIKE, which a trigram index
    // of the lower case names answers (and the table, where there is none).
    // The server folds case as the file does (SearchIndex::serverFolded).
    if (db.isValid() && Sql::isServer(db)) {
        QString escaped = text;
        escaped.replace(u'\\', QLatin1String("\\\\")).replace(u'%', QLatin1String("\\%")).replace(u'_', QLatin1String("\\_"));
        return {QStringLiteral(" where %1 like '%' || %2 || '%' escape '\\'")
                    .arg(SearchIndex::serverFolded(Sql::quoteIdentifier(QStringLiteral("F2"))),
                         SearchIndex::serverFolded(QStringLiteral("?"))),
                {escaped}};
    }
    BoundQuery contains{QStringLiteral(" where instr(%1(%2), %1(?)) > 0")
                            .arg(QLatin1String(FoldFunction), Sql::quoteIdentifier(QStringLiteral("F2"))),
                        {text}};
    const QString trigrams = SearchIndex::matchExpression(text.toCaseFolded());
    if (trigrams.isEmpty() || !db.isValid() || !SearchIndex::usable(db, table))
        return contains;
    // The index narrows the rows to those holding every trigram of the text;
    // the condition above keeps those that hold the text itself.
    const QString index = Sql::quoteIdentifier(SearchIndex::indexTable(table));
    const QString found = QStringLiteral("select rowid from %1 where %1 match ?").arg(index);
    // A few rows found are fetched by their row numbers and sorted. Many are
    // met soon along the order of the grid (by number): reading that order
    // and keeping the rows found fills the first page without sorting them all.
    DbError failure;
    const int candidates = Sql::scalar(db, QStringLiteral("select count(*) from (%1 limit ?)").arg(found),
                                       {trigrams, ManyFound}, &failure)
                               .toInt();
    // An index that cannot be read is passed by: the table answers alone.
    if (failure.isError())
        return contains;
    const QString rowid = candidates < ManyFound ? QStringLiteral("rowid") : QStringLiteral("+rowid");
    contains.sql.replace(0, 7, QStringLiteral(" where %1 in (%2) and ").arg(rowid, found));
    contains.params.prepend(trigrams);
    return contains;
}

bool matches(const QVariant& value, const QString& wanted)
{
    const QString text = wanted.trimmed();
    bool numeric = false;
    const double number = text.toDouble(&numeric);
    if (numeric)
        return value.isValid() && !value.isNull() && value.toDouble() == number;
    return value.toString().trimmed() == text;
}

BoundQuery LoadGrid(const QString& table, const QString& selectList, const BoundQuery& condition)
{
    const QString list = selectList.isEmpty() ? QStringLiteral("*") : selectList;
    BoundQuery query{QStringLiteral("select %1 from %2").arg(list, Sql::quoteIdentifier(table)), {}};
    const QString f1 = Sql::quoteIdentifier(QStringLiteral("F1"));
    if (TableDescriptor::of(table).gridByKeyPair) {
        query.sql += QStringLiteral(" order by %1, %2").arg(f1, Sql::quoteIdentifier(QStringLiteral("F2")));
    } else if (hasSearch(table)) {
        query.sql += condition.sql + QStringLiteral(" order by ") + f1;
        query.params = condition.params;
    }
    return query;
}

bool prepareConnection(const QSqlDatabase& db)
{
    sqlite3* handle = handleOf(db);
    if (!handle)
        return false;
    const int result =
        sqlite3_create_function_v2(handle, FoldFunction, 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                                   &foldText, nullptr, nullptr, nullptr);
    // Busy: the function is there already and a grid still reads with it.
    return result == SQLITE_OK || result == SQLITE_BUSY;
}

} // namespace ruvo::ConsoleQuery
