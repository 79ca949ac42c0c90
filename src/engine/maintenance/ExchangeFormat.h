#pragma once

#include "store/FieldType.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace ruvo {

// The program's own data exchange file: a header line "[RUVO]" and one line
// per table row, its parts separated by the pilcrow: table name, database
// code, value count and the values of the row's first columns. Lines end
// with CR LF in the workstation's ANSI code page.
namespace ExchangeFormat {

inline constexpr char16_t Separator = 0xB6; // the pilcrow
QString header();

// A column as the exchange file writes and reads it.
struct Column
{
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // the declared length of a text column; 0 for none
};

// The columns of a table up to, not including, the first change stamp
// column ("ChangeDate" in any case). Empty when the table does not exist.
QList<Column> exportedColumns(const QSqlDatabase& db, const QString& table);
// Whether a database holds a table of that name (names read from files are
// checked here before they reach a statement).
bool tableExists(const QSqlDatabase& db, const QString& table);

// The value's form in the file.
QString write(const QVariant& value, FieldType type);

// The value a part of a line stands for; a null QVariant leaves the column
// unchanged. ok is false for a part that cannot be the column's value.
QVariant read(const QString& part, FieldType type, bool& ok);

} // namespace ExchangeFormat

} // namespace ruvo
