/*
 * Reads and writes the STRINGS table through the Sql helpers on one connection, and each call
 * records its failure in m_error for lastError. Column names come only from column(), so a
 * language outside 1 .. 9 never reaches the SQL text. setText checks the language, then TextRules,
 * then that the row exists, before it updates. fillMissing and rebuild take their texts from the
 * built-in table, which keeps each language in a block of equal size.
 */
#include "StringsTable.h"

#include "TextRules.h"
#include "base/BuiltInTexts.h"
#include "base/TextOps.h"
#include "store/ResourceDatabase.h"
#include "store/Sql.h"
#include "store/Transaction.h"

#include <QSqlRecord>

namespace ruvo {

StringsTable::StringsTable(QSqlDatabase db) : m_db(std::move(db)) {}

QString StringsTable::column(int language)
{
    // Language 0 or 10 yields an empty name, and every caller takes that as no such language.
    if (language < 1 || language > Languages)
        return {};
    return QStringLiteral("L%1").arg(language);
}

bool StringsTable::contains(int id) const
{
    // The count is above 0 for any row with this ID, so more than one row also counts as
    // contained.
    return Sql::scalar(m_db, QStringLiteral("select count(*) from STRINGS where ID = ?"), {id}, &m_error)
               .toInt() > 0;
}

QString StringsTable::text(int id, int language) const
{
    const QString name = column(language);
    if (name.isEmpty())
        return {};
    return Sql::scalar(m_db, QStringLiteral("select %1 from STRINGS where ID = ?").arg(name), {id}, &m_error)
        .toString();
}

QList<StringsTable::Row> StringsTable::rows() const
{
    QStringList columns{QStringLiteral("ID")};
    for (int language = 1; language <= Languages; ++language)
        columns << column(language);
    // The list reads "ID, L1, ..., L9", so value(n) of a row is the text of language n.
    QSqlQuery query = Sql::select(
        m_db, QStringLiteral("select %1 from STRINGS order by ID").arg(columns.join(QLatin1String(", "))), {},
        &m_error);
    QList<Row> list;
    while (query.next()) {
        Row row;
        row.id = query.value(0).toInt();
        for (int language = 1; language <= Languages; ++language)
            row.texts << query.value(language).toString();
        list << row;
    }
    return list;
}

StringsTable::Outcome StringsTable::setText(int id, int language, const QString& text)
{
    const QString name = column(language);
    if (name.isEmpty())
        return Outcome::NoSuchLanguage;
    // The rules are checked before the database is asked, so a refused text never costs a query.
    switch (TextRules::check(text)) {
    case TextRules::Refusal::TooLong:
        return Outcome::TooLong;
    case TextRules::Refusal::ControlCharacter:
        return Outcome::ControlCharacter;
    case TextRules::Refusal::None:
        break;
    }
    // A failed count also yields false, and m_error tells a database failure apart from a number
    // with no row.
    if (!contains(id))
        return m_error.isError() ? Outcome::DatabaseError : Outcome::UnknownNumber;
    if (!Sql::exec(m_db, QStringLiteral("update STRINGS set %1 = ? where ID = ?").arg(name), {text, id},
                   &m_error))
        return Outcome::DatabaseError;
    return Outcome::Stored;
}

int StringsTable::fillMissing(const BuiltInTexts& builtIn, int language)
{
    const QString name = column(language);
    // The built-in table keeps the languages in blocks whose size stands at key 2. With a block of
    // 10000, text 5 in language 3 is key 20005.
    const int block = leadingInt(builtIn.value(2));
    if (name.isEmpty() || block <= 0)
        return 0;
    QSqlQuery query = Sql::select(
        m_db, QStringLiteral("select ID from STRINGS where %1 is null or %1 = ''").arg(name), {}, &m_error);
    QList<int> empty;
    while (query.next())
        empty << query.value(0).toInt();
    // The numbers are read to the end and the query is finished before the updates start, so no
    // read stays open on the table while it is written.
    query.finish();

    Transaction transaction(m_db);
    int filled = 0;
    for (const int id : empty) {
        const QString builtInText = builtIn.value(id + (language - 1) * block);
        // A built-in text the column could not hold stays out, like a failed lookup.
        if (builtInText.isEmpty() || TextRules::check(builtInText) != TextRules::Refusal::None)
            continue;
        // An update that fails is only left out of the count: it neither stops the loop nor sets
        // m_error.
        if (Sql::exec(m_db, QStringLiteral("update STRINGS set %1 = ? where ID = ?").arg(name),
                      {builtInText, id}))
            ++filled;
    }
    transaction.commit();
    return filled;
}

int StringsTable::rebuild(const BuiltInTexts& builtIn)
{
    Transaction transaction(m_db);
    // When the transaction cannot start, the table is untouched and the transaction's error
    // becomes lastError.
    if (!transaction.isActive()) {
        m_error = transaction.error();
        return -1;
    }
    if (!Sql::exec(m_db, QStringLiteral("delete from STRINGS"), {}, &m_error))
        return -1;
    // The count is the one AppendStrings reports, and it is returned only once the commit
    // succeeds.
    const int rows = ResourceDatabase::AppendStrings(m_db, builtIn);
    if (!transaction.commit()) {
        m_error = transaction.error();
        return -1;
    }
    return rows;
}

} // namespace ruvo
