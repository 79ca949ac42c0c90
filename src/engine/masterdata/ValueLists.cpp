/*
 * Builds the value and text pairs a grid column shows for a value table. Three tables get fixed
 * lists or a leading "?" entry, and every other table is read from the master database, ordered by
 * its value column. textOf turns a number into its text; without it the number itself is the text.
 */
#include "ValueLists.h"

#include "store/Sql.h"

#include <QSqlRecord>

namespace ruvo::ValueLists {

namespace {

void appendRows(QList<ValueText>& list, const QSqlDatabase& master, const QString& table,
                const char* valueColumn, const char* textColumn)
{
    QSqlQuery query = Sql::select(master, QStringLiteral("select * from %1 order by %2")
                                              .arg(Sql::quoteIdentifier(table), QLatin1String(valueColumn)));
    const QSqlRecord record = query.record();
    const int value = record.indexOf(QLatin1String(valueColumn));
    const int text = record.indexOf(QLatin1String(textColumn));
    // The columns are found by name after the select *, so a table that lacks either column adds
    // no rows instead of failing.
    if (value < 0 || text < 0)
        return;
    // A null text becomes an empty string, so each row still gets its entry.
    while (query.next())
        list << ValueText{query.value(value),
                          query.value(text).isNull() ? QString() : query.value(text).toString()};
}

} // namespace

QList<ValueText> valueList(const QString& valuetable, const QSqlDatabase& master,
                           const std::function<QString(int)>& textOf)
{
    // Trimmed and upper-cased, so " d13" and "D13" choose the same branch and the same table.
    const QString table = valuetable.trimmed().toUpper();
    const auto text = [&textOf](int number) { return textOf ? textOf(number) : QString::number(number); };
    QList<ValueText> list;
    if (table == QLatin1String("D16")) {
        // Each number from 4527 to 4620 is both the stored value and, through textOf, the source
        // of its text: 94 entries.
        for (int number = 4527; number <= 4620; ++number)
            list << ValueText{number, text(number)};
    } else if (table == QLatin1String("D17")) {
        list << ValueText{0, text(1420)} << ValueText{1, text(1419)};
    } else if (table == QLatin1String("D13") || table == QLatin1String("D15") ||
               table == QLatin1String("D12") || table == QLatin1String("D23")) {
        // Value 0 with "?" goes ahead of the table's rows for these four tables only.
        list << ValueText{0, QStringLiteral("?")};
        appendRows(list, master, table, "F1", "F2");
    } else if (table == QLatin1String("D051")) {
        appendRows(list, master, table, "F1", "F2"); // article types: 0 is a type, not "nothing"
    } else {
        appendRows(list, master, table, "Nr", "Text");
    }
    return list;
}

} // namespace ruvo::ValueLists
