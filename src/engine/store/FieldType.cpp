/*
 * Translates column type codes to the SQL type names written into table definitions, and back
 * again, using one shared table of pairs. declaredType looks a code up in that table and
 * fieldTypeFromDeclared looks a name up. Every code listed there survives the round trip. The
 * auto-increment key is handled apart from the table in both directions. A text size appears only
 * in the declared name and is dropped on the way back.
 */
#include "FieldType.h"

#include <QHash>

namespace ruvo {

namespace {

struct TypeName
{
    FieldType type;
    const char* name;
};

// SQLite derives a column's storage from these names: BIT, TINYINT, SMALLINT,
// INTEGER give integers, FLOAT and DOUBLE reals, CURRENCY and DATETIME numeric
// affinity (ISO date texts stay texts), VARCHAR, CHAR and TEXT texts.
constexpr TypeName typeNames[] = {
    {FieldType::Boolean, "BIT"},    {FieldType::Byte, "TINYINT"},      {FieldType::Integer, "SMALLINT"},
    {FieldType::Long, "INTEGER"},   {FieldType::Currency, "CURRENCY"}, {FieldType::Single, "FLOAT"},
    {FieldType::Double, "DOUBLE"},  {FieldType::DateTime, "DATETIME"}, {FieldType::Binary, "BINARY"},
    {FieldType::Text, "VARCHAR"},   {FieldType::LongBinary, "BLOB"},   {FieldType::Memo, "TEXT"},
    {FieldType::FixedText, "CHAR"},
};

} // namespace

bool isKnownFieldType(int code)
{
    // Valid codes are 1 to 12 plus -1 and -2. Zero and anything below -2 are rejected.
    return (code >= 1 && code <= 12) || code == -1 || code == -2;
}

bool isTextType(FieldType type)
{
    return type == FieldType::Text || type == FieldType::Memo || type == FieldType::FixedText;
}

QString declaredType(FieldType type, int size)
{
    // AutoIncrement has no entry in the table, so it is handled before the lookup.
    if (type == FieldType::AutoIncrement)
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    for (const TypeName& entry : typeNames) {
        if (entry.type != type)
            continue;
        const QString name = QLatin1String(entry.name);
        // Only Text and FixedText carry a size: Text with size 50 gives "VARCHAR(50)", and with
        // size 0 plain "VARCHAR". Other types ignore the size.
        if ((type == FieldType::Text || type == FieldType::FixedText) && size > 0)
            return QStringLiteral("%1(%2)").arg(name).arg(size);
        return name;
    }
    // A code missing from the table becomes "TEXT", which reads back as Memo.
    return QStringLiteral("TEXT");
}

FieldType fieldTypeFromDeclared(const QString& declared)
{
    const QString upper = declared.trimmed().toUpper();
    // Checked before the lookup because no table entry matches this whole phrase. Without
    // AUTOINCREMENT it still yields AutoIncrement.
    if (upper.startsWith(QLatin1String("INTEGER PRIMARY KEY")))
        return FieldType::AutoIncrement;
    // Cuts off the size and surrounding space: " varchar(50) " becomes "VARCHAR".
    const QString name = upper.section(u'(', 0, 0).trimmed();
    for (const TypeName& entry : typeNames) {
        if (name == QLatin1String(entry.name))
            return entry.type;
    }
    return FieldType::Memo;
}

} // namespace ruvo
