/*
 * Loads a report's column layout from the system table "report", turns each column's alignment
 * code into a CSS word, reads the shared style sheet from reportdefs, and ties each column to a
 * position in the data rows. load fills the columns in fieldnr order. resolve has to run after
 * load and before any row is rendered, because it sets each column's source from its flag.
 */
#include "ReportDefinition.h"

#include "store/Sql.h"

namespace ruvo {

QString ReportColumn::alignment() const
{
    switch (align) {
    case 0:
        return QStringLiteral("left");
    case 1:
        return QStringLiteral("center");
    case 2:
        return QStringLiteral("right");
    default:
        return {};
    }
}

ReportDefinition ReportDefinition::load(const QSqlDatabase& system, const QString& key, int version,
                                        DbError& error)
{
    ReportDefinition definition;
    // Only keys starting with "U" in either case use the requested version; "S001" asked for
    // version 7 still reads version 1.
    const int wanted = key.startsWith(u'U', Qt::CaseInsensitive) ? version : 1;
    // The column "table" is quoted because table is an SQL keyword; the version and the key go in
    // as bound parameters.
    QSqlQuery query = Sql::select(
        system,
        QStringLiteral("select fieldnr, Display, Width, Start, Align, Name, FieldType, Flag from report"
                       " where version = ? and %1 = ? order by fieldnr")
            .arg(Sql::quoteIdentifier(QStringLiteral("table"))),
        {wanted, key}, &error);
    // On a query error the definition comes back empty, so the caller must check error before
    // isEmpty.
    if (error.isError())
        return definition;
    while (query.next()) {
        ReportColumn column;
        column.fieldnr = query.value(0).toInt();
        column.display = query.value(1).toInt() != 0;
        column.width = query.value(2).toInt();
        column.start = query.value(3).toInt();
        column.align = query.value(4).toInt();
        column.nameText = query.value(5).toInt();
        column.fieldType = query.value(6).toInt();
        // The flag is trimmed so that " 3 " parses as a position and a name matches without
        // padding.
        column.flag = query.value(7).toString().trimmed();
        definition.m_columns.append(column);
    }
    return definition;
}

QString ReportDefinition::styleSheet(const QSqlDatabase& system)
{
    QString sheet = Sql::scalar(system, QStringLiteral("select F3 from reportdefs where F0 = 1")).toString();
    // The sheet goes between the style tags as it stands; a closing tag in it
    // would end the style block and let the rest through as markup.
    const qsizetype end = sheet.indexOf(QLatin1String("</"));
    if (end >= 0)
        sheet.truncate(end);
    return sheet;
}

void ReportDefinition::resolve(const QStringList& columnNames)
{
    for (ReportColumn& column : m_columns) {
        bool isNumber = false;
        // A flag that parses as an integer is only ever a position. With five names, "2" gives
        // source 2 and "7" gives -1, with no name search after it.
        const int position = column.flag.toInt(&isNumber);
        if (isNumber)
            column.source = position >= 0 && position < columnNames.size() ? position : -1;
        else {
            column.source = -1;
            // Otherwise the first name equal to the flag, ignoring case, wins and later duplicates
            // are never looked at. An empty flag matches only an empty name.
            for (int i = 0; i < columnNames.size() && column.source < 0; ++i)
                if (columnNames[i].compare(column.flag, Qt::CaseInsensitive) == 0)
                    column.source = i;
        }
    }
}

} // namespace ruvo
