#pragma once

#include "DbError.h"
#include "TableDef.h"

#include <QVariantList>

namespace ruvo {

// One table of the installation data: its definition (when the file defines
// it) and the rows to add.
struct TableData
{
    QString name;
    TableDef definition{QString()};
    bool hasDefinition = false;
    bool clear = false;
    QStringList rowColumns;
    QList<QVariantList> rows;

    // Parses one file. On malformed input returns false with a message naming
    // the line.
    static bool parse(const QByteArray& text, TableData& table, QString& error);

    // A value as written in a data line: \N is NULL, \t \n \r \\ escapes,
    // \x... binary data.
    static QVariant decodeValue(const QString& field);
    static QString encodeValue(const QVariant& value);

    // A table's definition in this format: its @table, @column and @index
    // lines, which parse gives back as the same definition.
    static QString encodeDefinition(const TableDef& table);

    // Creates the table when it is defined here and missing, empties it when
    // asked, and adds the rows; the caller owns the transaction.
    bool apply(const QSqlDatabase& db, DbError& error) const;
};

} // namespace ruvo
