/*
 * Hashes a table's rows so that an SQLite file and a server copy can be compared. compute reads
 * rowid and the given columns in rowid order through a RowCursor, turns every value into
 * canonical's text, and feeds tab-separated, newline-ended rows into one SHA-256 while counting
 * them.
 */
#include "TableChecksum.h"

#include "RowCursor.h"
#include "ServerSchema.h"
#include "Sql.h"
#include "TableData.h"

#include <QCryptographicHash>
#include <cmath>

namespace ruvo {

QString TableChecksum::canonical(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("\\N");
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // SQLite keeps 3.0 in a DOUBLE column as 3.0 and 3 in a NUMERIC one
        // as 3; the server's double gives 3 for both.
        const double number = value.toDouble();
        // Whole numbers below 9e15 in size print as integers: 3.0 gives 3, while 2.5 gives 2.5 and
        // 1e16 gives 1e+16 through the shortest form.
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.0e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return QString::number(value.toLongLong());
    default:
        return TableData::encodeValue(value);
    }
}

bool TableChecksum::compute(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                            Sum& out, DbError& error)
{
    // rowid goes unquoted so that it names SQLite's implicit row number and the server's lower
    // case column alike.
    QStringList selected{QLatin1String(ServerSchema::RowIdColumn)};
    for (const QString& column : columns)
        selected << Sql::quoteIdentifier(column);
    // A cursor, so a table of any size is read without being held whole.
    RowCursor query(db,
                    QStringLiteral("select %1 from %2 order by %3")
                        .arg(selected.join(QLatin1String(", ")), Sql::quoteIdentifier(table),
                             QLatin1String(ServerSchema::RowIdColumn)));
    if (query.error().isError()) {
        error = query.error();
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    out = {};
    const int count = int(selected.size());
    while (query.next()) {
        QString row;
        for (int i = 0; i < count; ++i) {
            row += canonical(query.value(i));
            // Row 1 with the values a and NULL hashes as the text 1, tab, a, tab, \N, newline.
            row += i + 1 < count ? u'\t' : u'\n';
        }
        hash.addData(row.toUtf8());
        ++out.rows;
    }
    // Checked again after the loop, since a cursor can also fail while it reads.
    if (query.error().isError()) {
        error = query.error();
        return false;
    }
    out.hash = hash.result().toHex();
    return true;
}

} // namespace ruvo
