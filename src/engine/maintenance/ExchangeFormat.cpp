/*
 * Converts values between the database and the text parts of exchange lines, and lists the columns
 * a table exports. write() and read() choose the form by the column's FieldType, and read() parses
 * the forms write() produces: -1 or 0 for booleans, the local short date with a full year, "$$"
 * for CR LF and upper-case hex for binary.
 */
#include "ExchangeFormat.h"

#include "RecordFields.h"
#include "store/ServerSchema.h"
#include "store/Sql.h"

#include <QDate>
#include <QLocale>
#include <QSqlQuery>

namespace ruvo::ExchangeFormat {

namespace {

// The workstation's short date form, always with the whole year, so the
// century survives the trip.
QString dateFormat()
{
    QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    // "dd.MM.yy" becomes "dd.MM.yyyy"; a form that already has "yyyy" is left alone.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

const QString TimeFormat = QStringLiteral("HH:mm:ss");

bool isDate(const QString& text)
{
    // Text of ten characters with dashes at positions 4 and 7, the yyyy-MM-dd form, is taken for a
    // plain date; longer text, such as a date with a time, is written out unchanged.
    return text.size() == 10 && text[4] == u'-' && text[7] == u'-';
}

bool isNumberType(FieldType type)
{
    switch (type) {
    case FieldType::AutoIncrement:
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

QString header()
{
    return QStringLiteral("[RUVO]");
}

bool tableExists(const QSqlDatabase& db, const QString& table)
{
    // Sql::tableName gives the name as the database spells it; only an exact match counts, case
    // included, and an empty name never does.
    return !table.isEmpty() && Sql::tableName(db, table) == table;
}

QList<Column> exportedColumns(const QSqlDatabase& db, const QString& table)
{
    QList<Column> columns;
    if (!tableExists(db, table))
        return columns;
    // A server's column types do not tell the kinds apart; the table keeps its definition.
    if (Sql::isServer(db)) {
        TableDef definition(table);
        QString error;
        if (!ServerSchema::definition(db, table, definition, error))
            return columns;
        for (const FieldDef& field : definition.fields()) {
            if (field.name.compare(QLatin1String("ChangeDate"), Qt::CaseInsensitive) == 0)
                break;
            columns << Column{field.name, field.type, isTextType(field.type) ? field.size : 0};
        }
        return columns;
    }
    QSqlQuery query = Sql::select(db, QStringLiteral("select name, type from pragma_table_info(?)"), {table});
    while (query.next()) {
        const QString name = query.value(0).toString();
        if (name.compare(QLatin1String("ChangeDate"), Qt::CaseInsensitive) == 0)
            break;
        const QString declared = query.value(1).toString();
        const FieldType type = fieldTypeFromDeclared(declared);
        // "VARCHAR(30)": the length sits between the brackets.
        const int size = isTextType(type) ? declared.section(u'(', 1).section(u')', 0, 0).toInt() : 0;
        // A declared type without brackets, such as "TEXT", leaves size 0, meaning no length
        // limit.
        columns << Column{name, type, size};
    }
    return columns;
}

QString write(const QVariant& value, FieldType type)
{
    const bool empty = value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
    switch (type) {
    case FieldType::Boolean:
        return !empty && value.toInt() != 0 ? QStringLiteral("-1") : QStringLiteral("0");
    case FieldType::DateTime: {
        if (empty)
            return {};
        const QString text = value.toString();
        return isDate(text) ? QDate::fromString(text, Qt::ISODate).toString(dateFormat()) : text;
    }
    case FieldType::Text:
    case FieldType::FixedText:
    case FieldType::Memo:
        // CR LF inside a text becomes "$$", so the value cannot end the line, which ExchangeReader
        // ends only at CR LF.
        return empty ? QString() : value.toString().replace(QLatin1String("\r\n"), QLatin1String("$$"));
    case FieldType::Binary:
    case FieldType::LongBinary:
        return empty ? QString() : QString::fromLatin1(value.toByteArray().toHex().toUpper());
    default:
        // Numbers and the remaining kinds write an empty value as "0", which read() takes back as
        // zero rather than as null.
        return empty ? QStringLiteral("0") : value.toString();
    }
}

QVariant read(const QString& part, FieldType type, bool& ok)
{
    ok = true;
    switch (type) {
    case FieldType::Boolean:
        // An empty part reads as null, leaving the column unchanged; any other part must be an
        // integer and is passed on as its text.
        if (part.isEmpty())
            return {};
        part.toInt(&ok);
        return part;
    case FieldType::DateTime: {
        if (part.isEmpty())
            return {};
        const QDate date = QDate::fromString(part, dateFormat());
        // A part in the local short form becomes yyyy-MM-dd; a part in any other form, a time for
        // instance, is passed on unchanged and still counts as fitting.
        if (date.isValid())
            return date.toString(Qt::ISODate);
        return part;
    }
    case FieldType::Text:
    case FieldType::FixedText:
    case FieldType::Memo:
        return QString(part).replace(QLatin1String("$$"), QLatin1String("\r\n"));
    case FieldType::Binary:
    case FieldType::LongBinary: {
        QByteArray bytes;
        // An odd number of digits fails at once; otherwise each pair gives one byte, so "0AFF"
        // gives 0x0A 0xFF, and the first pair that is not hex ends the loop with ok false.
        ok = part.size() % 2 == 0;
        bytes.reserve(part.size() / 2);
        for (qsizetype i = 0; ok && i + 1 < part.size(); i += 2) {
            const int high = hexDigit(part[i]);
            const int low = hexDigit(part[i + 1]);
            ok = high >= 0 && low >= 0;
            bytes.append(char(high << 4 | low));
        }
        return ok ? QVariant(bytes) : QVariant();
    }
    default:
        if (isNumberType(type)) {
            if (part.isEmpty())
                return {};
            part.toDouble(&ok);
            return part;
        }
        return part;
    }
}

} // namespace ruvo::ExchangeFormat
