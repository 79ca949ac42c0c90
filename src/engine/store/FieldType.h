#pragma once

#include <QString>

namespace ruvo {

// Column types by the codes that table definitions, the catalogue and data
// files use. The declared SQL type keeps the code readable in the file, so a
// column's kind survives a round trip through the database.
enum class FieldType : int
{
    AutoIncrement = -1, // 32-bit integer counting up by itself
    FixedText = -2,
    Boolean = 1,
    Byte = 2,
    Integer = 3, // 16 bit
    Long = 4,    // 32 bit
    Currency = 5,
    Single = 6,
    Double = 7,
    DateTime = 8,
    Binary = 9,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
};

bool isKnownFieldType(int code);
bool isTextType(FieldType type);

// "INTEGER", "VARCHAR(50)", "DOUBLE" ... for a column definition.
QString declaredType(FieldType type, int size);

// The type code of a declared SQL type; Memo for anything unknown.
FieldType fieldTypeFromDeclared(const QString& declared);

} // namespace ruvo
