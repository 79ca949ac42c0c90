/*
 * Reads and writes the keyboard designer's rows in the master database: the key rows of D01 by
 * column position, the keyboard row in D91 and the article keys in D05. It also builds new
 * keyboards from the system templates. Every write adds the same three change-stamp values through
 * stampOf and stampSet, whose placeholders follow each statement's own values. Failures come back
 * through error.
 */
#include "KeyboardStore.h"

#include "masterdata/ChangeFlags.h"
#include "store/ChangeStamp.h"
#include "store/Sql.h"

#include <QSqlQuery>

namespace ruvo {

namespace {

// The key rows are read and written by position; the text columns and the
// unused pairs have no names the designer relies on.
constexpr int KeyRowColumns = 15;

QVariantList stampOf(const QDateTime& now)
{
    // Date, time and user, in the order of stampSet's placeholders.
    const QVariantMap stamp = changeStampValues({}, now);
    return {stamp.value(QStringLiteral("ChangeDate")), stamp.value(QStringLiteral("ChangeTime")),
            stamp.value(QStringLiteral("ChangeUser"))};
}

QString stampSet()
{
    // Update is quoted as an identifier, since it is also an SQL keyword. The row is marked with 1
    // and stamped.
    return QStringLiteral("%1 = 1, ChangeDate = ?, ChangeTime = ?, ChangeUser = ?")
        .arg(Sql::quoteIdentifier(QStringLiteral("Update")));
}

bool keyColumns(const QSqlDatabase& master, QStringList& columns, DbError& error)
{
    // The designer reads positions up to 14, so a D01 with fewer than 15 columns is refused with
    // number -1.
    columns = Sql::columnNames(master, QStringLiteral("D01"));
    if (columns.size() >= KeyRowColumns)
        return true;
    error.description = QStringLiteral("D01: %1 < %2").arg(columns.size()).arg(KeyRowColumns);
    error.number = -1;
    return false;
}

QString q(const QString& name)
{
    return Sql::quoteIdentifier(name);
}

} // namespace

QVariantList KeyboardStore::keyboardStamp(const QSqlDatabase& master, int keyboard, DbError& error)
{
    QSqlQuery row = Sql::select(master, QStringLiteral("select ChangeDate, ChangeTime from D91 where F1 = ?"),
                                {keyboard}, &error);
    // Empty both after a failed query and when the keyboard has no row.
    if (error.isError() || !row.next())
        return {};
    return {row.value(0).toString(), row.value(1).toString()};
}

QList<KeyboardKeyRow> KeyboardStore::readKeys(const QSqlDatabase& master, int keyboard, DbError& error)
{
    QList<KeyboardKeyRow> rows;
    QStringList c;
    if (!keyColumns(master, c, error))
        return rows;
    // Positions 2 to 6 are read as key, level-1 article, its text, level-2 article and its text,
    // ordered by the key column.
    QSqlQuery query =
        Sql::select(master,
                    QStringLiteral("select %1, %2, %3, %4, %5 from D01 where F1 = ? order by %1")
                        .arg(q(c[2]), q(c[3]), q(c[4]), q(c[5]), q(c[6])),
                    {keyboard}, &error);
    while (!error.isError() && query.next()) {
        rows << KeyboardKeyRow{query.value(0).toInt(), query.value(1).toLongLong(), query.value(2).toString(),
                               query.value(3).toLongLong(), query.value(4).toString()};
    }
    return rows;
}

bool KeyboardStore::writeKeys(const QSqlDatabase& master, int keyboard, const QList<KeyboardKeyRow>& keys,
                              const QDateTime& now, DbError& error)
{
    QStringList c;
    if (!keyColumns(master, c, error))
        return false;
    // Nine placeholders: the four values, the three stamp values, the keyboard and the key.
    const QString sql =
        QStringLiteral("update D01 set %1 = ?, %2 = ?, %3 = ?, %4 = ?, %5 where F1 = ? and %6 = ?")
            .arg(q(c[3]), q(c[4]), q(c[5]), q(c[6]), stampSet(), q(c[2]));
    for (const KeyboardKeyRow& row : keys) {
        QVariantList values{row.parameter, row.text1, row.p2, row.text2};
        values << stampOf(now) << keyboard << row.key;
        // Rows written before a failure stay written; the caller's transaction decides whether
        // they are kept.
        if (!Sql::exec(master, sql, values, &error))
            return false;
    }
    return true;
}

bool KeyboardStore::writeName(const QSqlDatabase& master, int keyboard, const QString& name,
                              const QDateTime& now, DbError& error)
{
    QVariantList values{name};
    values << stampOf(now) << keyboard;
    return Sql::exec(master, QStringLiteral("update D91 set F3 = ?, %1 where F1 = ?").arg(stampSet()), values,
                     &error);
}

bool KeyboardStore::UpdateKeyboard(const QSqlDatabase& master, const QDateTime& now, DbError& error)
{
    // Every article that has a key loses it first, so an article taken off keyboard 1 ends with 0.
    if (!Sql::exec(master, QStringLiteral("update D05 set F6 = 0, %1 where F6 <> 0").arg(stampSet()),
                   stampOf(now), &error))
        return false;
    const QList<KeyboardKeyRow> keys = readKeys(master, 1, error);
    if (error.isError())
        return false;
    const QString sql = QStringLiteral("update D05 set F6 = ?, %1 where F1 = ?").arg(stampSet());
    // An article of 0 is an empty key and counts as success without a write.
    const auto put = [&](qint64 article, int key) {
        QVariantList values{key};
        values << stampOf(now) << article;
        return article == 0 || Sql::exec(master, sql, values, &error);
    };
    for (const KeyboardKeyRow& row : keys) {
        // Key 5 with article 101 on level 2 sets that article's F6 to 35. Rows go by key, so an
        // article placed on two keys ends with the key written last.
        if (!put(row.parameter, row.key) || !put(row.p2, row.key + 30))
            return false;
    }
    return true;
}

bool KeyboardStore::markKeyboardsChanged(const QSqlDatabase& master, const QDateTime& now, DbError& error)
{
    return ChangeFlags::raise(master, QStringLiteral("D91"), true, false, now.date(), &error);
}

bool KeyboardStore::createKeyboard(const QSqlDatabase& master, const QSqlDatabase& system, int keyboard,
                                   int type, const QString& name, const QDateTime& now, DbError& error)
{
    QStringList c;
    if (!keyColumns(master, c, error))
        return false;
    const QVariantList stamp = stampOf(now);
    // F0 is 0, followed by number, type and name, then the stamp.
    QVariantList values{0, keyboard, type, name};
    values << stamp;
    if (!Sql::exec(master,
                   QStringLiteral("insert into D91 (F0, F1, F2, F3, ChangeDate, ChangeTime, ChangeUser) "
                                  "values (?, ?, ?, ?, ?, ?, ?)"),
                   values, &error))
        return false;

    // The D91 row is already written when a later step fails, and the caller's transaction decides
    // what stays. A type with no template rows gets a keyboard row and no key rows.
    QSqlQuery templates =
        Sql::select(system, QStringLiteral("select * from DefD01 where F0 = ? order by F1"), {type}, &error);
    if (error.isError())
        return false;
    // The first 15 D01 columns by position plus the three stamp columns make eighteen
    // placeholders.
    QStringList names = c.mid(0, KeyRowColumns);
    names << QStringLiteral("ChangeDate") << QStringLiteral("ChangeTime") << QStringLiteral("ChangeUser");
    QStringList quoted;
    for (const QString& name : names)
        quoted << q(name);
    const QString sql =
        QStringLiteral("insert into D01 (%1) values (%2)")
            .arg(quoted.join(u", "), QStringList(names.size(), QStringLiteral("?")).join(u", "));
    while (templates.next()) {
        // Positions 0 to 14: the keyboard's number, the template's key and
        // articles, then empty texts and zeros in turn.
        QVariantList row{0, keyboard, templates.value(1), templates.value(2), 0, templates.value(3)};
        // Positions 6 to 14 add nine values: 0 at even positions and an empty text at odd ones.
        for (int position = 6; position < KeyRowColumns; ++position)
            row << (position % 2 == 0 ? QVariant(0) : QVariant(QStringLiteral("")));
        row << stamp;
        if (!Sql::exec(master, sql, row, &error))
            return false;
    }
    return true;
}

} // namespace ruvo
