/*
 * Reads and writes the text format of a table's definition and data. parse takes UTF-8 text of
 * tab-separated lines: one @table, then @column and @index lines built into a TableDef through
 * parseColumn and parseIndex, an optional @clear, and @rows naming the columns, followed by one
 * line of values each, decoded by decodeValue. apply then creates the table if it has columns and
 * does not exist, empties it on @clear, and inserts the rows. encodeDefinition and encodeValue
 * write the same format back.
 */
#include "TableData.h"

#include "Sql.h"

#include <QHash>

namespace ruvo {

namespace {

const QHash<QString, FieldType>& typeNames()
{
    // The format's names of column types; each type has one name, so encodeDefinition can look a
    // name up by its type.
    static const QHash<QString, FieldType> names{
        {QStringLiteral("AutoIncrement"), FieldType::AutoIncrement},
        {QStringLiteral("Boolean"), FieldType::Boolean},
        {QStringLiteral("Byte"), FieldType::Byte},
        {QStringLiteral("Integer"), FieldType::Integer},
        {QStringLiteral("Long"), FieldType::Long},
        {QStringLiteral("Currency"), FieldType::Currency},
        {QStringLiteral("Single"), FieldType::Single},
        {QStringLiteral("Double"), FieldType::Double},
        {QStringLiteral("DateTime"), FieldType::DateTime},
        {QStringLiteral("Binary"), FieldType::Binary},
        {QStringLiteral("Text"), FieldType::Text},
        {QStringLiteral("LongBinary"), FieldType::LongBinary},
        {QStringLiteral("Memo"), FieldType::Memo},
        {QStringLiteral("FixedText"), FieldType::FixedText},
    };
    return names;
}

bool parseColumn(const QStringList& parts, TableDef& table, QString& error)
{
    if (parts.size() < 3 || !typeNames().contains(parts[2])) {
        error =
            QStringLiteral("@column needs a name and one of the types %1").arg(typeNames().keys().join(u' '));
        return false;
    }
    FieldDef field;
    field.name = parts[1];
    field.type = typeNames().value(parts[2]);
    qsizetype next = 3;
    // A size is recognised only by a leading digit right after the type: Name Text 50 required
    // gives size 50, while Name Text required has none.
    if (parts.size() > 3 && !parts[3].isEmpty() && parts[3][0].isDigit()) {
        field.size = parts[3].toInt();
        next = 4;
    }
    for (qsizetype i = next; i < parts.size(); ++i) {
        const QString& option = parts[i];
        // Options follow in any order; an empty one, as two tabs in a row give, is ignored, and
        // any other unknown one fails.
        if (option == QLatin1String("required"))
            field.required = true;
        else if (option == QLatin1String("nozerolength"))
            field.allowZeroLength = false;
        else if (option.startsWith(QLatin1String("default=")))
            field.defaultValue = option.mid(8);
        else if (!option.isEmpty()) {
            error = QStringLiteral("unknown column option \"%1\"").arg(option);
            return false;
        }
    }
    DbError failure;
    if (!table.addField(field, &failure)) {
        error = failure.description;
        return false;
    }
    return true;
}

bool parseIndex(const QStringList& parts, TableDef& table, QString& error)
{
    if (parts.size() < 3) {
        error = QStringLiteral("@index needs a name and its fields");
        return false;
    }
    // value(3) gives an empty kind when there is none, an ordinary index; a primary index is
    // unique as well, as any non-empty kind is.
    const QString kind = parts.value(3);
    if (!kind.isEmpty() && kind != QLatin1String("unique") && kind != QLatin1String("primary")) {
        error = QStringLiteral("unknown index kind \"%1\"").arg(kind);
        return false;
    }
    DbError failure;
    if (!table.AddIndex(parts[1], parts[2], kind == QLatin1String("primary"), kind != QString(), false, false,
                        &failure)) {
        error = failure.description;
        return false;
    }
    return true;
}

} // namespace

QVariant TableData::decodeValue(const QString& field)
{
    // \N is NULL, kept as a null QString so the value still has a type.
    if (field == QLatin1String("\\N"))
        return QVariant(QMetaType::fromType<QString>());
    // Encoded text never starts with backslash x, since encodeValue doubles backslashes: the text
    // \x is written \\x and reads back as text.
    if (field.startsWith(QLatin1String("\\x")))
        return QByteArray::fromHex(field.mid(2).toLatin1());
    if (!field.contains(u'\\'))
        return field;
    QString value;
    value.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        // A backslash at the very end is kept as it is.
        if (c != u'\\' || i + 1 >= field.size()) {
            value += c;
            continue;
        }
        const QChar escaped = field[++i];
        if (escaped == u't')
            value += u'\t';
        else if (escaped == u'n')
            value += u'\n';
        else if (escaped == u'r')
            value += u'\r';
        else
            value += escaped;
    }
    return value;
}

QString TableData::encodeValue(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("\\N");
    if (value.typeId() == QMetaType::QByteArray)
        return QStringLiteral("\\x") + QString::fromLatin1(value.toByteArray().toHex());
    QString text = value.toString();
    // Backslashes are doubled first, so the backslashes of the escapes added next are not doubled
    // again.
    text.replace(u'\\', QLatin1String("\\\\"));
    text.replace(u'\t', QLatin1String("\\t"));
    text.replace(u'\n', QLatin1String("\\n"));
    text.replace(u'\r', QLatin1String("\\r"));
    return text;
}

QString TableData::encodeDefinition(const TableDef& table)
{
    QStringList lines{QStringLiteral("@table\t") + table.name()};
    for (const FieldDef& field : table.fields()) {
        // Fields come out as parse reads them: a size only when above zero, then the flags and the
        // default, tab-separated.
        QStringList parts{QStringLiteral("@column"), field.name, typeNames().key(field.type)};
        if (field.size > 0)
            parts << QString::number(field.size);
        if (field.required)
            parts << QStringLiteral("required");
        if (!field.allowZeroLength)
            parts << QStringLiteral("nozerolength");
        if (!field.defaultValue.isEmpty())
            parts << QStringLiteral("default=") + field.defaultValue;
        lines << parts.join(u'\t');
    }
    for (const IndexDef& index : table.indexes()) {
        QStringList parts{QStringLiteral("@index"), index.name, index.fields.join(u';')};
        // A primary index is written only as primary, which parse reads back as unique too.
        if (index.primary)
            parts << QStringLiteral("primary");
        else if (index.unique)
            parts << QStringLiteral("unique");
        lines << parts.join(u'\t');
    }
    // The text ends with a newline; parse skips the empty last line that this gives.
    return lines.join(u'\n') + u'\n';
}

bool TableData::parse(const QByteArray& text, TableData& table, QString& error)
{
    // table is reset first, so a failed parse leaves it partly filled.
    table = TableData();
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    bool inRows = false;
    for (qsizetype number = 0; number < lines.size(); ++number) {
        QString line = lines[number];
        // Lines ending in CR LF read the same as those ending in LF.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const auto fail = [&](const QString& message) {
            error = QStringLiteral("line %1: %2").arg(number + 1).arg(message);
            return false;
        };
        const QStringList parts = line.split(u'\t');
        // After @rows, every line not starting with @ is a row with exactly one value per named
        // column; a line starting with @ is still a directive.
        if (inRows && !line.startsWith(u'@')) {
            if (parts.size() != table.rowColumns.size())
                return fail(QStringLiteral("%1 values for %2 columns")
                                .arg(parts.size())
                                .arg(table.rowColumns.size()));
            QVariantList row;
            row.reserve(parts.size());
            for (const QString& field : parts)
                row << decodeValue(field);
            table.rows << row;
            continue;
        }
        const QString& directive = parts[0];
        // Any directive before @table fails, and so does a second @table.
        if (table.name.isEmpty() && directive != QLatin1String("@table"))
            return fail(QStringLiteral("the file must start with @table"));
        if (directive == QLatin1String("@table")) {
            if (!table.name.isEmpty() || parts.size() != 2 || parts[1].isEmpty())
                return fail(QStringLiteral("one @table with a name"));
            table.name = parts[1];
            table.definition = TableDef(table.name);
        } else if (directive == QLatin1String("@column")) {
            if (inRows)
                return fail(QStringLiteral("@column after @rows"));
            QString message;
            if (!parseColumn(parts, table.definition, message))
                return fail(message);
            table.hasDefinition = true;
        } else if (directive == QLatin1String("@index")) {
            QString message;
            if (!parseIndex(parts, table.definition, message))
                return fail(message);
        } else if (directive == QLatin1String("@clear")) {
            table.clear = true;
        } else if (directive == QLatin1String("@rows")) {
            // @rows comes once and needs at least one column.
            if (inRows || parts.size() < 2)
                return fail(QStringLiteral("one @rows with its columns"));
            table.rowColumns = parts.mid(1);
            inRows = true;
        } else {
            return fail(QStringLiteral("unknown directive \"%1\"").arg(directive));
        }
    }
    if (table.name.isEmpty()) {
        error = QStringLiteral("no @table");
        return false;
    }
    return true;
}

bool TableData::apply(const QSqlDatabase& db, DbError& error) const
{
    // The table is created only when the text had @column lines and the table is missing; an
    // existing table keeps its own layout.
    if (hasDefinition && !Sql::tableExists(db, name) && !definition.create(db, &error))
        return false;
    const QString table = Sql::quoteIdentifier(name);
    // @clear deletes every row before the new rows go in.
    if (clear && !Sql::exec(db, QStringLiteral("delete from ") + table, {}, &error))
        return false;
    // Without rows the work ends here, after any creating and clearing.
    if (rows.isEmpty())
        return true;
    QStringList columns;
    QStringList marks;
    for (const QString& column : rowColumns) {
        columns << Sql::quoteIdentifier(column);
        marks << QStringLiteral("?");
    }
    QSqlQuery insert(db);
    if (!insert.prepare(
            QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(table, columns.join(QLatin1String(", ")), marks.join(QLatin1String(", "))))) {
        error = DbError::fromSql(insert.lastError());
        return false;
    }
    for (const QVariantList& row : rows) {
        // Values bind by position to the column list of @rows; parse has already checked each
        // row's count.
        for (qsizetype i = 0; i < row.size(); ++i)
            insert.bindValue(int(i), row[i]);
        if (!insert.exec()) {
            error = DbError::fromSql(insert.lastError());
            // The table's name leads the message, so the failing row's table is known.
            error.description = QStringLiteral("%1: %2").arg(name, error.description);
            return false;
        }
    }
    return true;
}

} // namespace ruvo
