/*
 * Rewrites statements written for SQLite so that the server finds tables and columns under their
 * stored spelling. A bare or quoted word matching a table or column of the connection's current
 * schema is quoted with its stored case, and an unnamed parenthesis after from or join gets an
 * alias. The catalog of names is read once per connection name and kept in a cache guarded by a
 * mutex. Statements starting with create, drop, alter or set pass unchanged and remove the cache
 * entry, so the next statement reads the names again. The rewrite copies text values, line
 * comments and numbers through unchanged.
 */
#include "ServerNames.h"

#include "Sql.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace ruvo {

namespace {

QMutex cacheMutex;
QHash<QString, ServerNames::Catalog> cache; // by connection name

// Words of the statements the engine writes that are never names there:
// SQLite would have needed them quoted as well.
const QSet<QString>& sqlWords()
{
    // These words are never quoted, even when a column bears one of them as its name; namedAfter
    // also uses them to tell an alias from a following keyword.
    static const QSet<QString> words{
        QStringLiteral("select"), QStringLiteral("from"),      QStringLiteral("where"),
        QStringLiteral("and"),    QStringLiteral("or"),        QStringLiteral("not"),
        QStringLiteral("null"),   QStringLiteral("is"),        QStringLiteral("in"),
        QStringLiteral("as"),     QStringLiteral("on"),        QStringLiteral("by"),
        QStringLiteral("order"),  QStringLiteral("group"),     QStringLiteral("limit"),
        QStringLiteral("offset"), QStringLiteral("set"),       QStringLiteral("values"),
        QStringLiteral("into"),   QStringLiteral("insert"),    QStringLiteral("update"),
        QStringLiteral("delete"), QStringLiteral("join"),      QStringLiteral("left"),
        QStringLiteral("inner"),  QStringLiteral("outer"),     QStringLiteral("union"),
        QStringLiteral("all"),    QStringLiteral("distinct"),  QStringLiteral("case"),
        QStringLiteral("when"),   QStringLiteral("then"),      QStringLiteral("else"),
        QStringLiteral("end"),    QStringLiteral("asc"),       QStringLiteral("desc"),
        QStringLiteral("like"),   QStringLiteral("between"),   QStringLiteral("exists"),
        QStringLiteral("having"), QStringLiteral("returning"), QStringLiteral("with"),
        QStringLiteral("table"),  QStringLiteral("create"),    QStringLiteral("drop"),
        QStringLiteral("alter"),  QStringLiteral("index"),     QStringLiteral("begin"),
        QStringLiteral("commit"), QStringLiteral("rollback"),  QStringLiteral("true"),
        QStringLiteral("false"),  QStringLiteral("cast"),      QStringLiteral("escape"),
    };
    return words;
}

bool startsName(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool insideName(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Whether the next character after position that is not blank is "(".
bool beforeParenthesis(const QString& sql, qsizetype position)
{
    while (position < sql.size() && sql.at(position).isSpace())
        ++position;
    return position < sql.size() && sql.at(position) == u'(';
}

// Whether what follows a closing parenthesis at position names it: a
// subquery in FROM must be named on the server, never in SQLite.
bool namedAfter(const QString& sql, qsizetype position)
{
    // Counts a quoted name, "as" or any bare word outside the list as a name. So ") t" is named
    // but ") where" is not, and the end of the text counts as unnamed.
    while (position < sql.size() && sql.at(position).isSpace())
        ++position;
    if (position >= sql.size() || !startsName(sql.at(position)))
        return position < sql.size() && sql.at(position) == u'"';
    qsizetype end = position;
    while (end < sql.size() && insideName(sql.at(end)))
        ++end;
    const QString word = sql.mid(position, end - position).toLower();
    return word == QLatin1String("as") || !sqlWords().contains(word);
}

// A failed query yields an empty catalog, which is cached like any other; no name is then
// requoted.
ServerNames::Catalog readNames(const QSqlDatabase& db)
{
    ServerNames::Catalog names;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.exec(QStringLiteral("select table_name, column_name from information_schema.columns "
                              "where table_schema = current_schema()"));
    while (query.next())
        names.add(query.value(0).toString(), query.value(1).toString());
    return names;
}

// The tables a statement names, by lower case name; text values may add a
// few more, which only widens the choice among columns of one name.
QSet<QString> mentionedTables(const QString& sql, const ServerNames::Catalog& names)
{
    // Any word matching a table counts, even one inside a text value or a comment.
    QSet<QString> found;
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_$]*"));
    for (auto it = word.globalMatch(sql); it.hasNext();) {
        const QString lower = it.next().captured(0).toLower();
        if (names.tables.contains(lower))
            found.insert(lower);
    }
    return found;
}

// A statement after which the names known of a connection may be wrong.
bool changesNames(const QString& sql)
{
    // Takes the first word up to a space, so "create table t" gives "create".
    const QString start = sql.trimmed().section(u' ', 0, 0).toLower();
    return start == QLatin1String("create") || start == QLatin1String("drop") ||
           start == QLatin1String("alter") || start == QLatin1String("set");
}

} // namespace

// Both maps are keyed by lower case. Each column adds another entry, so a column name shared by
// several tables has several entries.
void ServerNames::Catalog::add(const QString& table, const QString& column)
{
    tables.insert(table.toLower(), table);
    columns.insert(column.toLower(), {table, column});
}

// A table name wins outright. Failing that, a column spelled only one way across the schema is
// used. Otherwise the spelling must be unique among the mentioned tables; for example, "Name" in
// T1 and "NAME" in T2 resolve only when just one of those tables is mentioned. An empty result
// leaves the word as written.
QString ServerNames::Catalog::spelling(const QString& lower, const QSet<QString>& mentioned) const
{
    if (const auto table = tables.constFind(lower); table != tables.constEnd())
        return table.value();
    QSet<QString> any;
    QSet<QString> inMentioned;
    for (auto it = columns.constFind(lower); it != columns.constEnd() && it.key() == lower; ++it) {
        any.insert(it.value().second);
        if (mentioned.contains(it.value().first.toLower()))
            inMentioned.insert(it.value().second);
    }
    if (any.size() == 1)
        return *any.cbegin();
    if (inMentioned.size() == 1)
        return *inMentioned.cbegin();
    return {};
}

QString ServerNames::adapt(const QString& sql, const Catalog& names)
{
    const QSet<QString> mentioned = mentionedTables(sql, names);
    QString out;
    out.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    QString lastWord;       // the last bare word, lower case, while nothing else came after it
    QList<bool> subqueries; // for each open parenthesis: whether it follows FROM
    // Numbers the aliases subquery_1, subquery_2, and so on, in the order their parentheses close.
    int named = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        // Blanks keep the last word, so "from (" still counts the parenthesis as following from.
        if (!c.isSpace() && !startsName(c) && c != u'(')
            lastWord.clear();
        if (c == u'(') {
            // "from (select" pushes true, while "count(" pushes false because its last word is
            // count.
            subqueries << (lastWord == QLatin1String("from") || lastWord == QLatin1String("join"));
            lastWord.clear();
            out += c;
            ++i;
        } else if (c == u')') {
            out += c;
            ++i;
            // A closing parenthesis with no open one on the stack adds nothing.
            if (!subqueries.isEmpty() && subqueries.takeLast() && !namedAfter(sql, i))
                out += QStringLiteral(" as subquery_%1").arg(++named);
        } else if (c == u'\'') { // a text value, '' inside
            // Steps over doubled quotes. An unterminated value runs to the end of the text and
            // sets i past it, which ends the loop.
            qsizetype end = i + 1;
            while (end < n && !(sql.at(end) == u'\'' && (end + 1 >= n || sql.at(end + 1) != u'\'')))
                end += sql.at(end) == u'\'' ? 2 : 1;
            out += sql.mid(i, end + 1 - i);
            i = end + 1;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            // The comment is copied up to the newline, which the next pass then copies itself.
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? n : end;
            out += sql.mid(i, stop - i);
            i = stop;
        } else if (c == u'"') { // a quoted name, "" inside
            // The name is unescaped and looked up regardless of case. It is written back with its
            // stored spelling, or as written when it is unknown.
            QString name;
            qsizetype end = i + 1;
            while (end < n) {
                if (sql.at(end) == u'"') {
                    if (end + 1 < n && sql.at(end + 1) == u'"') {
                        name += u'"';
                        end += 2;
                        continue;
                    }
                    break;
                }
                name += sql.at(end++);
            }
            const QString stored = names.spelling(name.toLower(), mentioned);
            out += Sql::quoteIdentifier(stored.isEmpty() ? name : stored);
            i = end + 1;
        } else if (startsName(c) && (i == 0 || !insideName(sql.at(i - 1)))) {
            qsizetype end = i;
            while (end < n && insideName(sql.at(end)))
                ++end;
            const QString word = sql.mid(i, end - i);
            const QString lower = word.toLower();
            // "insert into D05 (F1, F2)": a table, not a function, before the parenthesis.
            const bool function = beforeParenthesis(sql, end) && lastWord != QLatin1String("into");
            lastWord = lower;
            const QString stored = names.spelling(lower, mentioned);
            // An unknown word before a dot, such as the alias in "t.f1", stays bare; a known table
            // before a dot is quoted.
            const bool qualifier = end < n && sql.at(end) == u'.' && stored.isEmpty();
            // A word after "::" is a type and is never quoted.
            const bool typeName = i >= 2 && sql.at(i - 1) == u':' && sql.at(i - 2) == u':';
            // With F1 and D05 stored, "select f1 from d05" becomes select "F1" from "D05".
            if (!stored.isEmpty() && !sqlWords().contains(lower) && !function &&
                !qualifier && !typeName)
                out += Sql::quoteIdentifier(stored);
            else
                out += word;
            i = end;
        } else if (c.isDigit()) { // a number, with its exponent
            qsizetype end = i;
            while (end < n && (insideName(sql.at(end)) || sql.at(end) == u'.'))
                ++end;
            out += sql.mid(i, end - i);
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString ServerNames::adapt(const QSqlDatabase& db, const QString& sql)
{
    // The store's own definitions name what they make exactly as it is to be.
    if (changesNames(sql)) {
        // The cached names may be stale once a table is made or altered; the next statement reads
        // them again.
        forget(db);
        return sql;
    }
    // The cache is keyed by connection name, so each connection keeps the names of its own current
    // schema.
    const QString connection = db.connectionName();
    Catalog names;
    bool known = false;
    {
        QMutexLocker lock(&cacheMutex);
        const auto found = cache.constFind(connection);
        known = found != cache.constEnd();
        if (known)
            names = found.value();
    }
    // The catalog is read from the server outside the lock, and the lock is taken again only to
    // store it.
    if (!known) {
        names = readNames(db);
        QMutexLocker lock(&cacheMutex);
        cache.insert(connection, names);
    }
    return adapt(sql, names);
}

void ServerNames::forget(const QSqlDatabase& db)
{
    // The next adapt on this connection reads the names from the server again.
    QMutexLocker lock(&cacheMutex);
    cache.remove(db.connectionName());
}

} // namespace ruvo
