/*
 * Reads keyboard types from the system table, turning each row into a type through typeOf. The
 * sizes are bounded so that a damaged row cannot build a huge key area.
 */
#include "KeyboardType.h"

#include "store/Sql.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace ruvo {

namespace {

// Columns 0 to 3 are the number, the description, R and C; the row layouts
// follow from column 4 on.
constexpr int FirstLayoutColumn = 4;

KeyboardType typeOf(const QSqlQuery& row)
{
    const QSqlRecord record = row.record();
    KeyboardType type;
    type.number = row.value(0).toInt();
    type.description = row.value(1).toString();
    // Negative sizes become 0, and a type with 0 rows gets no layouts.
    type.rows = std::clamp(row.value(2).toInt(), 0, KeyboardType::MaxRows);
    type.columns = std::clamp(row.value(3).toInt(), 0, KeyboardType::MaxColumns);
    for (int j = 0; j < type.rows; ++j) {
        const int column = FirstLayoutColumn + j;
        // A layout column the table lacks gives an empty row of gaps.
        type.rowLayouts << (column < record.count() ? row.value(column).toString() : QString());
    }
    const int layer = record.indexOf(QStringLiteral("Layer"));
    // Without a Layer column a type has one level. A stored 0 becomes 1 and a stored 9 becomes 5.
    type.layers = layer >= 0 ? std::clamp(row.value(layer).toInt(), 1, KeyboardType::MaxLayers) : 1;
    const int plu = record.indexOf(QStringLiteral("PLU"));
    // Only a value of exactly 1 marks article keys.
    type.plu = plu >= 0 && row.value(plu).toInt() == 1;
    return type;
}

} // namespace

bool KeyboardType::load(const QSqlDatabase& system, int number, KeyboardType& type, DbError& error)
{
    // Cleared first, so false with an empty error means there is no such type rather than a failed
    // query.
    error = {};
    QSqlQuery row =
        Sql::select(system, QStringLiteral("select * from keyboard where F0 = ?"), {number}, &error);
    if (error.isError() || !row.next())
        return false;
    type = typeOf(row);
    return true;
}

QList<KeyboardType> KeyboardType::LoadKBType(const QSqlDatabase& system, DbError& error)
{
    error = {};
    QList<KeyboardType> types;
    QSqlQuery rows = Sql::select(system, QStringLiteral("select * from keyboard order by F0"), {}, &error);
    // A failed select gives an empty list with error set.
    while (!error.isError() && rows.next())
        types << typeOf(rows);
    return types;
}

QString KeyboardType::choiceText() const
{
    return QString::number(number) + QStringLiteral("  ") + description;
}

} // namespace ruvo
