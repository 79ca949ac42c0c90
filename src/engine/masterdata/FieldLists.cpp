/*
 * Builds the entries of the record editor's list fields from the parameters in a field's flag and
 * finds the entry that matches a stored value. Fixed lists and fixed check lists come from the
 * flag text alone; table lists, table check lists and VAT check lists read rows from the master
 * database, or for D16X the system database. Check list entries carry the bit values 1, 2, 4 and
 * so on by their position, while drop-down entries carry the value to store. Positive whole
 * numbers in flag texts are turned into texts through textOf when one is given.
 */
#include "FieldLists.h"

#include "base/NumberFormat.h"
#include "base/TextOps.h"
#include "store/QueryRunner.h"
#include "store/Sql.h"

#include <QSqlRecord>
#include <cmath>

namespace ruvo::FieldLists {

namespace {

const QString Semicolon = QStringLiteral(";");

// A text that is a positive number is the number of a text.
QString resolveText(const QString& text, const TextOf& textOf)
{
    bool ok = false;
    // With textOf, "12" gives textOf(12); "0", "-3", "abc" or a missing textOf leave the text as
    // it is.
    const int number = text.trimmed().toInt(&ok);
    return ok && number > 0 && textOf ? textOf(number) : text;
}

// Tables whose list rows come sorted by their key.
bool sortedByKey(const QString& table)
{
    static const QStringList sorted{QStringLiteral("D02"), QStringLiteral("D10"), QStringLiteral("D91"),
                                    QStringLiteral("D92"), QStringLiteral("D93")};
    // Only these tables and D16X are ordered by F1 in tableEntries; the others come in the order
    // the database returns them.
    return sorted.contains(table, Qt::CaseInsensitive);
}

} // namespace

QList<ListEntry> fixedPairs(const FieldInfo& field, const TextOf& textOf)
{
    const QStringList parts = field.flag.split(u';');
    QList<ListEntry> entries;
    // Pairs stop at length or at the last complete pair: flag "1;One;2;Two;3" with length 3 gives
    // two entries and drops "3".
    for (int i = 0; i < field.length && 2 * i + 1 < parts.size(); ++i) {
        const QString& value = parts[2 * i];
        // The shown text is the value, two blanks and its resolved text, as "1  One"; the stored
        // value is the value's leading number.
        entries << ListEntry{value + QStringLiteral("  ") + resolveText(parts[2 * i + 1], textOf),
                             leadingNumber(value)};
    }
    return entries;
}

int selectFixedPair(const QList<ListEntry>& entries, double value)
{
    for (int i = 0; i < entries.size(); ++i) {
        // Values compare as doubles, so 2 finds an entry whose value is 2.0.
        if (entries[i].value.toDouble() == value)
            return i;
    }
    // No match falls back to the first entry; -1 only for an empty list.
    return entries.isEmpty() ? -1 : 0;
}

TableListParams parseTableList(const QString& flag)
{
    // Flag "D10;2;1;1" gives table D10, text column 2, key column 1 and an empty entry; only a
    // fourth part reading as 1 turns the empty entry on.
    return {GetField(flag, Semicolon, 1).trimmed(), leadingInt(GetField(flag, Semicolon, 2)),
            leadingInt(GetField(flag, Semicolon, 3)), leadingInt(GetField(flag, Semicolon, 4)) == 1};
}

QList<ListEntry> tableEntries(const FieldInfo& field, const QSqlDatabase& master, const QSqlDatabase& system,
                              const TextOf& textOf)
{
    const TableListParams params = parseTableList(field.flag);
    // Type 15 stores the leading number of an entry's text; the other types store the text itself.
    const bool numeric = field.type == 15;
    QList<ListEntry> entries;
    if (params.emptyEntry) {
        // The empty entry's text is text 1605, or "00" without textOf.
        const QString empty = textOf ? textOf(1605) : QStringLiteral("00");
        entries << ListEntry{empty, numeric ? QVariant(leadingNumber(empty)) : QVariant(empty)};
    }
    if (params.table.isEmpty())
        return entries;

    const bool systemTable = params.table.compare(QLatin1String("D16X"), Qt::CaseInsensitive) == 0;
    QString sql = QStringLiteral("select * from ") + Sql::quoteIdentifier(params.table);
    // D16X is read from the system database; it and the key-sorted tables are ordered by F1.
    if (systemTable || sortedByKey(params.table))
        sql += QStringLiteral(" order by F1");
    QSqlQuery query = Sql::select(systemTable ? system : master, sql);
    QString key;
    while (query.next()) {
        const QVariant keyValue = query.value(params.keyColumn);
        // A null key keeps the key of the row before, so such a row repeats the previous number;
        // rows before the first key get "".
        if (!keyValue.isNull())
            key = formatNumber(keyValue.toDouble(), QStringLiteral("00"));
        QString text = key;
        // With text column 0 the entry is the key alone; otherwise "key : text", where D94 shows
        // the text its number names and D12 its value with two decimals.
        if (params.textColumn > 0) {
            const QVariant value = query.value(params.textColumn);
            QString shown = value.toString();
            if (params.table.compare(QLatin1String("D94"), Qt::CaseInsensitive) == 0 && textOf)
                shown = textOf(value.toInt());
            else if (params.table.compare(QLatin1String("D12"), Qt::CaseInsensitive) == 0)
                shown = formatNumber(value.toDouble(), QStringLiteral("0.00"));
            text += QStringLiteral(" : ") + shown;
        }
        entries << ListEntry{text, numeric ? QVariant(leadingNumber(text)) : QVariant(text)};
    }
    return entries;
}

int selectTableEntry(const QList<ListEntry>& entries, const TableListParams& params, const QString& value)
{
    for (int i = 0; i < entries.size(); ++i) {
        // The empty entry is skipped here, so it is chosen only as the fallback.
        if (params.emptyEntry && i == 0)
            continue;
        // Text column 0 compares whole texts; otherwise the leading numbers, so "5" finds "05 :
        // …".
        const bool match = params.textColumn == 0 ? entries[i].text == value
                                                  : leadingNumber(entries[i].text) == leadingNumber(value);
        if (match)
            return i;
    }
    return params.emptyEntry ? 0 : -1;
}

QList<ListEntry> fixedChecks(const FieldInfo& field, const TextOf& textOf)
{
    const QStringList parts = field.flag.split(u';');
    QList<ListEntry> entries;
    for (int i = 0; i < field.length && i < parts.size(); ++i) {
        const QString text = resolveText(parts[i], textOf);
        // Each entry's value is the bit of its position, 1, 2, 4 and so on; a part that is just
        // "." is shown but cannot be checked.
        entries << ListEntry{text, qlonglong(1) << i, parts[i] != QLatin1String(".")};
    }
    return entries;
}

QList<ListEntry> tableChecks(const FieldInfo& field, const QSqlDatabase& master)
{
    // Parts 1 to 3 are joined without separator into the table after "select * from".
    const QString source = GetField(field.flag, Semicolon, 1) + GetField(field.flag, Semicolon, 2) +
                           GetField(field.flag, Semicolon, 3);
    const int column = leadingInt(GetField(field.flag, Semicolon, 4));
    const QString pattern = GetField(field.flag, Semicolon, 5);
    const double divisor = leadingNumber(GetField(field.flag, Semicolon, 6));
    QList<ListEntry> entries;
    QStringList columns;
    DbError error;
    // The statement comes from the catalogue; it may only read.
    QueryRunner::runReadOnly(
        master, QStringLiteral("select * from ") + source, columns,
        [&](const QVariantList& row) {
            // Row columns count from 0; with divisor 0 the cell's text is shown unchanged,
            // otherwise the value is divided and rounded: 1950 with divisor 100 gives 20, as 19.5
            // rounds away from zero.
            const QVariant value = row.value(column);
            QString text = value.toString();
            if (divisor != 0) {
                const double scaled = std::round(value.toDouble() / divisor);
                text = pattern.isEmpty() ? QString::number(scaled, 'f', 0) : formatNumber(scaled, pattern);
            }
            // Values follow the row order: the row at position n, counting from 0, gets bit n.
            entries << ListEntry{text, qlonglong(1) << entries.size()};
        },
        error);
    // Errors stay in the local error and are not returned; the result holds whatever entries the
    // callback added.
    return entries;
}

QList<ListEntry> vatChecks(const FieldInfo& field, const QSqlDatabase& master, QChar decimal)
{
    QList<ListEntry> entries;
    // Only a flag of D12, in any case and with blanks around it aside, gives rates; any other flag
    // gives an empty list, as does a missing row with F0 1.
    if (field.flag.trimmed().compare(QLatin1String("D12"), Qt::CaseInsensitive) != 0)
        return entries;
    QSqlQuery query = Sql::select(master, QStringLiteral("select * from D12 where F0 = ?"), {1});
    if (!query.next())
        return entries;
    // Columns 3 to 10 hold the eight rates in hundredths: a stored 1900 becomes 19 before
    // formatting, and bits follow the column order.
    for (int position = 3; position <= 10; ++position) {
        const double rate = query.value(position).toDouble() / 100;
        entries << ListEntry{u' ' + formatNumber(rate, QStringLiteral("00.00"), decimal) +
                                 QStringLiteral(" %"),
                             qlonglong(1) << entries.size()};
    }
    return entries;
}

} // namespace ruvo::FieldLists
